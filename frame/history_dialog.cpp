/*
 * Shows the recent command lines in a box where they can be edited, copied, pasted into the
 * command line or erased. SetupWindow fills the box from RecentLines(), the buttons work on its
 * selection, and CanClose stores the text again if it was changed. Copy and insert share
 * CopySelection, so both overwrite the clipboard.
 */
#include "frame/history_dialog.h"

#include "core/services/console.h"
#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/frame_options.h"
#include "frame/menu_commands.h"
#include "frame/recent_lines.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

// A command of an accelerator carries 1 with it.
constexpr intptr_t kFromAccelerator = 1;

}  // namespace

HistoryDialog::HistoryDialog(LogoWindow* parent) : LogoDialog(parent, "BufDialog") {}

void HistoryDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  SetCaptionId(kTextHistoryTitle);
  SetItemTextId(kIdOk, kTextOk);
  SetItemTextId(kIdCancel, kTextCancel);
  SetItemTextId(kIdHistoryCopy, kTextCopyButton);
  SetItemTextId(kIdHistoryInsert, kTextPasteButton);
  SetItemTextId(kIdHistoryDelete, kTextEraseButton);
  BuildDialogSysMenu(SysMenu());
  // The size that CanClose reads back with, so the two must change together.
  View()->LimitText(kIdHistoryLines, static_cast<int>(kRecentLinesSize));
  SetItemText(kIdHistoryLines, RecentLines());
  // Starts with nothing selected, which the buttons take to mean the whole text.
  View()->SelectText(kIdHistoryLines, 0, 0);
}

bool HistoryDialog::CopySelection() {
  platform::DialogView* view = View();
  if (view->SelectionEmpty(kIdHistoryLines)) view->SelectText(kIdHistoryLines, 0, -1);
  // Still empty after selecting everything means that the box has no text; the clipboard then
  // keeps its contents.
  if (view->SelectionEmpty(kIdHistoryLines)) return false;
  PutClipboardText(view->SelectedText(kIdHistoryLines));
  return true;
}

void HistoryDialog::OnControl(int id, int notification) {
  if (notification != platform::kBnClicked) return;
  switch (id) {
    case kIdHistoryCopy:
      if (CopySelection()) Ok();
      else Beep();
      return;
    case kIdHistoryInsert:
      // Tested before CopySelection, so that without a window to paste into the clipboard is not
      // touched.
      if (Parent() == nullptr) return;
      if (!CopySelection()) {
        Beep();
        return;
      }
      // Sent rather than posted, so the paste has been handled before Ok ends the dialog.
      platform::SendMessage(Parent(), platform::kWmCommand, kCmdPaste, kFromAccelerator);
      Ok();
      return;
    case kIdHistoryDelete:
      // Erasing leaves the dialog open and changes only the box; the stored lines follow in
      // CanClose.
      if (View()->SelectionEmpty(kIdHistoryLines)) View()->SelectText(kIdHistoryLines, 0, -1);
      View()->ReplaceSelection(kIdHistoryLines, ByteString());
      return;
    default: LogoDialog::OnControl(id, notification);
  }
}

bool HistoryDialog::CanClose() {
  // An unedited box leaves the stored lines alone. The method returns true in either case, so it
  // never keeps the dialog open.
  if (View()->Modified(kIdHistoryLines)) SetRecentLines(ItemText(kIdHistoryLines, kRecentLinesSize));
  return true;
}

void ShowHistoryDialog(LogoWindow* parent) { ExecDialog(new HistoryDialog(parent)); }

}  // namespace tav
