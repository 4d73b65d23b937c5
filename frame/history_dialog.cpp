#include "frame/history_dialog.h"

#include "core/services/console.h"
#include "core/texts/text_names.h"
#include "frame/frame_options.h"
#include "frame/menu_commands.h"
#include "frame/recent_lines.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

constexpr int kLines = 100;
constexpr int kCopyButton = 101;
constexpr int kDeleteButton = 102;
constexpr int kInsertButton = 103;
// A command of an accelerator carries 1 with it.
constexpr intptr_t kFromAccelerator = 1;

}  // namespace

HistoryDialog::HistoryDialog(LogoWindow* parent) : LogoDialog(parent, "BufDialog") {}

void HistoryDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  SetCaptionId(kTextHistoryTitle);
  SetItemTextId(kIdOk, kTextOk);
  SetItemTextId(kIdCancel, kTextCancel);
  SetItemTextId(kCopyButton, kTextCopyButton);
  SetItemTextId(kInsertButton, kTextPasteButton);
  SetItemTextId(kDeleteButton, kTextEraseButton);
  BuildDialogSysMenu(SysMenu());
  View()->LimitText(kLines, static_cast<int>(kRecentLinesSize));
  SetItemText(kLines, RecentLines());
  View()->SelectText(kLines, 0, 0);
}

bool HistoryDialog::CopySelection() {
  platform::DialogView* view = View();
  if (view->SelectionEmpty(kLines)) view->SelectText(kLines, 0, -1);
  if (view->SelectionEmpty(kLines)) return false;
  PutClipboardText(view->SelectedText(kLines));
  return true;
}

void HistoryDialog::OnControl(int id, int notification) {
  if (notification != platform::kBnClicked) return;
  switch (id) {
    case kCopyButton:
      if (CopySelection()) Ok();
      else Beep();
      return;
    case kInsertButton:
      if (Parent() == nullptr) return;
      if (!CopySelection()) {
        Beep();
        return;
      }
      platform::SendMessage(Parent(), platform::kWmCommand, kCmdPaste, kFromAccelerator);
      Ok();
      return;
    case kDeleteButton:
      if (View()->SelectionEmpty(kLines)) View()->SelectText(kLines, 0, -1);
      View()->ReplaceSelection(kLines, ByteString());
      return;
    default: LogoDialog::OnControl(id, notification);
  }
}

bool HistoryDialog::CanClose() {
  if (View()->Modified(kLines)) SetRecentLines(ItemText(kLines, kRecentLinesSize));
  return true;
}

void ShowHistoryDialog(LogoWindow* parent) { ExecDialog(new HistoryDialog(parent)); }

}  // namespace tav
