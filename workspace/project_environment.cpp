/*
 * Passes single settings of a project between the project code and the main window, and the
 * buttons window's state through the file primitives. The functions that use the main window test
 * it for null first and then do nothing or give a default, so they can be called before it exists.
 * The buttons functions dispatch a primitive by its code, with any argument put on the operand
 * stack beforehand, and clear whatever error it left.
 */
#include "workspace/project_environment.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "core/codes/primitive_codes.h"
#include "core/eval/error_report.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/primitives/file_primitives.h"
#include "core/services/environment_services.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/main_window.h"
#include "frame/message_boxes.h"
#include "frame/text_window.h"

namespace tav {
namespace {

constexpr int kStartCommandLines = 6;

}  // namespace

int ProjectCommandLines() {
  if (MainWindow == nullptr || MainWindow->TextWindow() == nullptr) return kStartCommandLines;
  return MainWindow->TextWindow()->GetTextWindowLines();
}

void SetProjectCommandLines(int lines) { Environment().SetCommandLines(lines); }

uint8_t ProjectScreenLayout() { return MainWindow != nullptr ? MainWindow->ScreenLayout() : kSplitLayout; }

void SetProjectScreenLayout(uint8_t layout) {
  if (MainWindow == nullptr) return;
  switch (layout) {
    case kTextLayout: MainWindow->TextLayout(); break;
    case kGraphicsLayout: MainWindow->GraphicsLayout(); break;
    default: MainWindow->SplitLayout(); break;
  }
}

bool ProjectSpeedBarHidden() { return MainWindow != nullptr && MainWindow->IsSpeedBarHidden(); }

void ShowProjectSpeedBar(bool show) {
  if (MainWindow != nullptr) MainWindow->ShowSpeedBar(show);
}

void SetProjectWindowIcon(const Bitmap* colour, const Bitmap* mask) {
  if (MainWindow == nullptr || colour == nullptr) return;
  // ARGB32 gives each pixel an alpha byte, so writing 0 below makes a pixel fully transparent.
  // Where the mask is smaller than the picture, the part beyond it stays as it was.
  QImage icon = colour->image().convertToFormat(QImage::Format_ARGB32);
  if (mask != nullptr) {
    for (int y = 0; y < icon.height() && y < mask->height(); ++y)
      for (int x = 0; x < icon.width() && x < mask->width(); ++x)
        if (mask->PixelIndex(x, y) == 1) icon.setPixel(x, y, 0);
  }
  MainWindow->SetMainWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

Value ProjectButtonsPlace() {
  Value place = DispatchFilePrimitive(kCodeButtonsSize, 0);
  ClearError();
  return place;
}

void SetProjectButtonsPlace(Value place) {
  PushOperand(place);
  DispatchFilePrimitive(kCodeSetButtonsSize, 1);
  ClearError();
}

void SetProjectButtons(Value list) {
  PushOperand(list);
  DispatchFilePrimitive(kCodeSetButtons, 1);
  ClearError();
}

void ShowLanguageRefusal() {
  if (MainWindow == nullptr) return;
  ShowNotice(MainWindow, CopyMessageText(kMessageLanguageMismatch), CopyMessageText(kMessageAttention));
}

// Clearing matters as much as reporting: the project load calls this after each section, and an
// error left standing would be taken for one of the next section.
void ReportSectionError() {
  if (!ErrorState.ErrorCode) return;
  ReportErrorToMainWindow(0, 0, 0);
  ClearError();
}

}  // namespace tav
