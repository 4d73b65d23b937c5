#include "workspace/find_replace_dialog.h"

#include "core/texts/text_names.h"
#include "frame/system_menu.h"

namespace tav {
namespace {

constexpr int kFindEdit = 100;
constexpr int kMatchCaseBox = 101;
constexpr int kReplaceEdit = 102;
constexpr int kReplaceAllBox = 103;
constexpr int kAskEachTimeBox = 104;
constexpr int kFindLabel = 205;
constexpr int kReplaceLabel = 206;

const char* TemplateOf(bool replace) { return replace ? "32529" : "32528"; }

}  // namespace

FindReplaceDialog::FindReplaceDialog(LogoWindow* parent, bool replace, SearchRecord* record)
    : LogoDialog(parent, TemplateOf(replace)), replace_(replace), record_(record) {}

void FindReplaceDialog::SetupWindow() {
  LogoDialog::SetupWindow();
  BuildDialogSysMenu(SysMenu());
  platform::DialogView* view = View();
  SetCaptionId(replace_ ? kTextReplaceTitle : kTextFindTitle);
  SetItemTextId(kFindLabel, replace_ ? kTextReplaceWhatLabel : kTextFindWhatLabel);
  SetItemTextId(kMatchCaseBox, kTextMatchCase);
  SetItemTextId(kIdOk, kTextOk);
  SetItemTextId(kIdCancel, kTextCancel);
  view->LimitText(kFindEdit, static_cast<int>(kSearchTextLimit));
  SetItemText(kFindEdit, record_->findText.substr(0, kSearchTextLimit));
  view->CheckControl(kMatchCaseBox, record_->matchCase);
  if (replace_) {
    SetItemTextId(kReplaceLabel, kTextReplaceWithLabel);
    SetItemTextId(kReplaceAllBox, kTextReplaceAllButton);
    SetItemTextId(kAskEachTimeBox, kTextAskEachTime);
    view->LimitText(kReplaceEdit, static_cast<int>(kSearchTextLimit));
    SetItemText(kReplaceEdit, record_->replacement.substr(0, kSearchTextLimit));
    view->CheckControl(kReplaceAllBox, record_->replaceAll);
    view->CheckControl(kAskEachTimeBox, record_->askEachTime);
  }
  view->FocusControl(kFindEdit);
  view->SelectText(kFindEdit, 0, -1);
}

bool FindReplaceDialog::CanClose() {
  platform::DialogView* view = View();
  record_->findText = ItemText(kFindEdit, kSearchTextLimit);
  record_->matchCase = view->IsChecked(kMatchCaseBox);
  if (replace_) {
    record_->replacement = ItemText(kReplaceEdit, kSearchTextLimit);
    record_->replaceAll = view->IsChecked(kReplaceAllBox);
    record_->askEachTime = view->IsChecked(kAskEachTimeBox);
  }
  return true;
}

bool RunFindReplaceDialog(LogoWindow* owner, bool replace, SearchRecord& record) {
  SearchRecord answer = record;
  if (ExecDialog(new FindReplaceDialog(owner, replace, &answer)) != kIdOk) return false;
  record = answer;
  return true;
}

}  // namespace tav
