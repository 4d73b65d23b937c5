#pragma once
// The find dialog (resource 32528) and the replace dialog (32529) of the editors. The
// editor's SearchRecord is their transfer buffer: the controls are filled from it when
// the dialog opens and written back only on OK.
//
// Controls by number: edit 100 the text to find (at most 80 characters), check box 101
// match case; the replace dialog adds edit 102 the replacement (at most 80 characters),
// check boxes 103 replace all and 104 ask each time; statics 205 and 206 label the edits;
// buttons 1 OK and 2 Cancel. Every text is a numbered text: captions 144 (find) and 147
// (replace), labels 145, 148 and 149, check boxes 146, 150 and 151, buttons 1 and 2.
//
// FIXME: built in code until the dialog engine's templates exist; then the two
// templates go to resources/ and this unit only transfers the record.

#include "workspace/find_replace.h"

class QDialog;

namespace tav {

class LogoWindow;

// Makes the dialog (not shown), filled from the record.
QDialog* MakeFindReplaceDialog(LogoWindow* owner, bool replace, const SearchRecord& record);
// Writes the dialog's controls back into the record.
void ReadFindReplaceDialog(const QDialog& dialog, SearchRecord& record);
// Runs the dialog modally over the editor; true when OK wrote the record.
bool RunFindReplaceDialog(LogoWindow* owner, bool replace, SearchRecord& record);

}  // namespace tav
