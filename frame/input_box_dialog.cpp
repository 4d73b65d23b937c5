/*
 * Shows a box with a prompt, OK and, when there is an answer buffer, an edit line, placed by code
 * rather than by the template alone. SetupWindow fills the controls and then calls Layout, which
 * picks the frame, sizes the window and stacks the controls from the bottom up. A null answer
 * pointer leaves out the edit line in each of these steps. CanClose writes the typed line through
 * that pointer, so the caller's buffer must outlive the dialog.
 */
#include "frame/input_box_dialog.h"

#include <QFontMetrics>
#include <algorithm>

#include "core/heap/error_state.h"
#include "core/syntax/reader.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "platform/metrics.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr int kEditLimit = 254;
constexpr int kOutOfSight = 32767;

}  // namespace

InputBoxDialog::InputBoxDialog(LogoWindow* parent, std::string_view templateName, const ByteString& caption,
                               const ByteString& prompt, ByteString* answer, uint16_t maximum,
                               const InputBoxLayout& layout)
    : LogoDialog(parent, templateName), prompt_(prompt), caption_(caption), answer_(answer), maximum_(maximum),
      layout_(layout), noCaption_(caption.empty()) {}

void InputBoxDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  SetCaptionText(caption_);
  SetItemTextId(kIdOk, kTextOk);
  SetItemText(kIdInputPrompt, prompt_);
  if (answer_ != nullptr) {
    SetItemText(kIdInputAnswer, *answer_);
    View()->LimitText(kIdInputAnswer, kEditLimit);
  }
  View()->SetColours(layout_.background, layout_.text, layout_.editBackground, layout_.editText);
  Layout();
}

void InputBoxDialog::Layout() {
  using namespace platform::metrics;
  platform::DialogView* view = View();
  // The place and size the template gave, before the frame changes.
  const QRect made = view->WindowRect();
  // Style 2 drops the caption even when the caller gave a text for it.
  const bool caption = !noCaption_ && layout_.frameStyle != 2;
  platform::DialogFrame frame;
  if (layout_.frameStyle == 2) frame = platform::DialogFrame::kNone;
  else if (layout_.frameStyle == 1) frame = caption ? platform::DialogFrame::kCaptionBorder : platform::DialogFrame::kThinBorder;
  else frame = caption ? platform::DialogFrame::kCaption : platform::DialogFrame::kDialogFrame;
  view->SetFrame(frame);

  const int editHeight = answer_ != nullptr ? view->ControlRect(kIdInputAnswer).height() : 0;
  int left = layout_.left == kFromTemplate ? made.left() : layout_.left;
  int top = layout_.top == kFromTemplate ? made.top() : layout_.top;
  int width = layout_.width == kFromTemplate ? made.width() : layout_.width;
  int height = layout_.height == kFromTemplate ? made.height() : layout_.height;
  // The requested height of 0 is replaced by one computed from the edit line. With an edit 20
  // high, style 1 and a caption, it is 19 + 2 * kBorderHeight + kCaptionHeight - kBorderHeight.
  if (Compact()) {
    height = answer_ != nullptr ? editHeight - 1 : 0;
    if (layout_.frameStyle == 0) height += 2 * kDialogFrameHeight;
    else if (layout_.frameStyle == 1) height += 2 * kBorderHeight;
    if (caption) height += kCaptionHeight - kBorderHeight;
  }
  view->SetWindowRect(QRect(left, top, width, height));

  // The client size depends on the frame and the window size, so it is read only after both are
  // set.
  const int cw = view->Client()->width();
  const int ch = view->Client()->height();
  const QRect ok = view->ControlRect(kIdOk);
  const int bw = ok.width(), bh = ok.height();
  int room;  // the lowest line the controls above OK may use
  // With OK 24 high, a client height of 71 moves it out of sight, while 72 puts it at y = 72 - 30
  // = 42 and leaves room = 34.
  if (Compact() || ch < 3 * bh) {
    view->MoveControl(kIdOk, QRect(kOutOfSight, ok.top(), bw, bh));
    room = ch - 8;
  } else {
    const int y = ch - (5 * bh) / 4;
    view->MoveControl(kIdOk, QRect((cw - bw) / 2, y, bw, bh));
    room = y - 8;
  }
  if (answer_ != nullptr) {
    if (Compact()) {
      // The edit's border disappears under the window's edge.
      view->MoveControl(kIdInputAnswer, QRect(-1, -1, view->WindowRect().width() + 2, editHeight + 1));
    } else {
      const int y = std::max(0, room - editHeight);
      view->MoveControl(kIdInputAnswer, QRect(8, y, cw - 16, editHeight));
      room = y - 4;
    }
  }
  const QFontMetrics font(view->font());
  const int lineHeight = std::max(1, font.height() + font.leading());
  // Whole lines only; truncated towards zero as the integer division of the layout.
  const int promptHeight = ((room - 8) / lineHeight) * lineHeight;
  view->MoveControl(kIdInputPrompt, QRect(8, 8, cw - 16, promptHeight));
  view->ShowControl(kIdInputPrompt, !Compact() && promptHeight >= lineHeight);
}

// The buffer is written before the check, so it also holds a refused line while the dialog stays
// open.
bool InputBoxDialog::CanClose() {
  if (answer_ == nullptr) return true;
  // The test keeps a maximum of 0 from wrapping round to a huge unsigned limit.
  const ByteString typed = ItemText(kIdInputAnswer, maximum_ > 0 ? maximum_ - 1u : 0u);
  *answer_ = typed;
  return FieldReads(kIdInputAnswer, typed);
}

void InputBoxDialog::OnSysCommand(int command) {
  // Without caption and border there is no system menu to open.
  if ((command & 0xFFF0) == platform::kScKeyMenu && View()->Frame() == platform::DialogFrame::kNone) return;
  LogoDialog::OnSysCommand(command);
}

}  // namespace tav
