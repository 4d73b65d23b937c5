#pragma once
// The find dialog (template 32528) and the replace dialog (32529) of the editors. The
// editor's SearchRecord is their transfer buffer: the controls are filled from it when
// the dialog opens and written back only on OK, so Cancel leaves the record as it was.
//
// Controls by number: edit 100 the text to find (at most 80 characters), check box 101
// match case; the replace dialog adds edit 102 the replacement (at most 80 characters),
// check boxes 103 replace all and 104 ask each time; statics 205 and 206 label the edits;
// buttons 1 OK and 2 Cancel. Every text is a numbered text: captions 144 (find) and 147
// (replace), labels 145, 148 and 149, check boxes 146, 150 and 151, buttons 1 and 2.

#include "frame/logo_dialog.h"
#include "workspace/find_replace.h"

namespace tav {

class FindReplaceDialog : public LogoDialog {
 public:
  FindReplaceDialog(LogoWindow* parent, bool replace, SearchRecord* record);

 protected:
  void SetupWindow() override;
  bool CanClose() override;

 private:
  bool replace_;
  SearchRecord* record_;
};

// Runs the dialog modally over the editor; true when OK wrote the record.
bool RunFindReplaceDialog(LogoWindow* owner, bool replace, SearchRecord& record);

}  // namespace tav
