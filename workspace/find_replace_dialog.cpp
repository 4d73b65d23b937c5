/*
 * Shows the find or replace dialog over a search record and reads the controls back when it closes
 * with OK. RunFindReplaceDialog gives the dialog a copy of the caller's record, SetupWindow fills
 * the controls from that copy and CanClose writes it, and the caller's record changes only after
 * the dialog has ended with OK. The replace controls are touched in replace mode only.
 */
#include "workspace/find_replace_dialog.h"

#include "core/texts/text_names.h"
#include "frame/dialog_control_ids.h"
#include "frame/system_menu.h"

namespace tav {
namespace {

const char* TemplateOf(bool replace) { return replace ? "32529" : "32528"; }

}  // namespace

FindReplaceDialog::FindReplaceDialog(LogoWindow* parent, bool replace, SearchRecord* record)
    : LogoDialog(parent, TemplateOf(replace)), replace_(replace), record_(record) {}

void FindReplaceDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  platform::DialogView* view = View();
  SetCaptionId(replace_ ? kTextReplaceTitle : kTextFindTitle);
  SetItemTextId(kIdFindLabel, replace_ ? kTextReplaceWhatLabel : kTextFindWhatLabel);
  SetItemTextId(kIdFindMatchCase, kTextMatchCase);
  SetItemTextId(kIdOk, kTextOk);
  SetItemTextId(kIdCancel, kTextCancel);
  view->LimitText(kIdFindText, static_cast<int>(kSearchTextLimit));
  // The record's text is cut as well, so a longer one appears as its first 80 characters.
  SetItemText(kIdFindText, record_->findText.substr(0, kSearchTextLimit));
  view->CheckControl(kIdFindMatchCase, record_->matchCase);
  if (replace_) {
    SetItemTextId(kIdReplaceLabel, kTextReplaceWithLabel);
    SetItemTextId(kIdReplaceAll, kTextReplaceAllButton);
    SetItemTextId(kIdReplaceAskEachTime, kTextAskEachTime);
    view->LimitText(kIdReplaceText, static_cast<int>(kSearchTextLimit));
    SetItemText(kIdReplaceText, record_->replacement.substr(0, kSearchTextLimit));
    view->CheckControl(kIdReplaceAll, record_->replaceAll);
    view->CheckControl(kIdReplaceAskEachTime, record_->askEachTime);
  }
  view->FocusControl(kIdFindText);
  view->SelectText(kIdFindText, 0, -1);
}

// Nothing is refused here: an empty search text is written as it is.
bool FindReplaceDialog::CanClose() {
  platform::DialogView* view = View();
  record_->findText = ItemText(kIdFindText, kSearchTextLimit);
  record_->matchCase = view->IsChecked(kIdFindMatchCase);
  if (replace_) {
    record_->replacement = ItemText(kIdReplaceText, kSearchTextLimit);
    record_->replaceAll = view->IsChecked(kIdReplaceAll);
    record_->askEachTime = view->IsChecked(kIdReplaceAskEachTime);
  }
  return true;
}

bool RunFindReplaceDialog(LogoWindow* owner, bool replace, SearchRecord& record) {
  // The dialog holds a pointer to this copy, which lives until the modal run is over. Its mode
  // passes through unchanged, so setting that stays with the caller.
  SearchRecord answer = record;
  if (ExecDialog(new FindReplaceDialog(owner, replace, &answer)) != kIdOk) return false;
  record = answer;
  return true;
}

}  // namespace tav
