/*
 * Shows a bare edit line around a given point and hands the typed text back once it reads as Logo.
 * SetupWindow gives the window and the edit the same size, and CanClose decides whether Enter may
 * end the dialog. RunInputTurtleDialog ties both together and reduces the dialog's answer to true
 * or false.
 */
#include "frame/input_turtle_dialog.h"

#include <QFontMetrics>
#include <QWidget>

#include "core/heap/error_state.h"
#include "core/syntax/reader.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/main_window_handle.h"
#include "platform/metrics.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr int kShownLimit = 254;
constexpr size_t kLineLimit = 255;

}  // namespace

InputTurtleDialog::InputTurtleDialog(LogoWindow* parent, const InputTurtleRequest& request, ByteString* line)
    : LogoDialog(parent, "INPUTTURTLE"), request_(request), line_(line) {}

void InputTurtleDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  platform::DialogView* view = View();
  QWidget* edit = view->Control(kIdInputTurtleLine);
  if (request_.font) edit->setFont(*request_.font);
  SetItemText(kIdInputTurtleLine, request_.text.substr(0, kShownLimit));
  view->LimitText(kIdInputTurtleLine, static_cast<int>(kLineLimit));
  view->SetColours(request_.background, request_.textColour, request_.background, request_.textColour);
  // Measured from the edit's own font, so the font must be set before this. A font 16 high with a
  // border of 1 gives 16 + 2 + 7 = 25.
  const int height = QFontMetrics(edit->font()).height() + 2 * platform::metrics::kBorderHeight + 7;
  const int width = request_.width;
  view->MoveControl(kIdInputTurtleLine, QRect(0, 0, width, height));
  // The halves are whole numbers: a width of 51 centred on x = 100 starts at 75.
  view->SetWindowRect(QRect(request_.centre.x() - width / 2, request_.centre.y() - height / 2, width, height));
  view->FocusControl(kIdInputTurtleLine);
}

bool InputTurtleDialog::CanClose() {
  const ByteString typed = ItemText(kIdInputTurtleLine, kLineLimit);
  // A refused line returns here, so the caller's line changes only on success.
  if (!FieldReads(kIdInputTurtleLine, typed)) return false;
  *line_ = typed;
  return true;
}

void InputTurtleDialog::OnSysCommand(int command) {
  if ((command & 0xFFF0) == platform::kScKeyMenu) return;
  LogoDialog::OnSysCommand(command);
}

bool RunInputTurtleDialog(const InputTurtleRequest& request, ByteString* line) {
  return ExecDialog(new InputTurtleDialog(MainWindowBase(), request, line)) == kIdOk;
}

}  // namespace tav
