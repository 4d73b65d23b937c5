#pragma once
// The commands of the editor control: cut, copy, paste and delete through the clipboard,
// the one-step undo (a second undo is the redo), the two option toggles, and the word
// before the caret with the insertion of a chooser's text after it. The command numbers
// are those of every editor window's menu and accelerator table. Find and replace are in
// find_replace.h; the window dispatches all of them.
//
// Undo exchanges the text with the snapshot taken when the current undo group began and
// puts the caret at the group's undo mark; the mark then becomes the caret's old place,
// so a second undo exchanges back and returns the caret there. The modified flag stays.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class EditorModel;

inline constexpr int kCmEditCut = 24320;
inline constexpr int kCmEditCopy = 24321;
inline constexpr int kCmEditPaste = 24322;
inline constexpr int kCmEditDelete = 24323;
inline constexpr int kCmEditUndo = 24325;
inline constexpr int kCmFind = 24326;
inline constexpr int kCmReplace = 24327;
inline constexpr int kCmFindNext = 24328;
inline constexpr int kCmToggleHighlight = 409;
inline constexpr int kCmToggleIndent = 410;
inline constexpr int kCmChooseForWord = 996;
inline constexpr int kCmChooserMenu = 504;
inline constexpr int kCmMainWindowKey = 997;
inline constexpr int kCmHistory = 309;

void UndoEdit(EditorModel& e);
// The selection to the clipboard (nothing without one); with `cut` it is then deleted
// as the Delete key does.
void CutOrCopy(EditorModel& e, bool cut);
// The clipboard's text replaces the selection; the caret goes after it.
void Paste(EditorModel& e);
void ToggleHighlight(EditorModel& e);
void ToggleIndent(EditorModel& e);

// The word that ends at the caret at the latest: its first column and its text.
struct CaretWord {
  int start = 0;
  ByteString text;
};
// False when the current line could not be stored.
bool WordBeforeCaret(EditorModel& e, CaretWord* word);
// Inserts a chooser's text into the caret's line after the word at (start, length), with
// a blank before it unless one is there and a blank after it when the line goes on; the
// caret goes after it. No undo group starts or ends.
void InsertChooserText(EditorModel& e, int start, int length, const ByteString& text);

// How the editing entries of the window's menu look when it opens.
struct EditMenuState {
  bool undo = false;
  bool paste = false;
  bool cutCopy = false;
  bool highlightChecked = false;
  bool indentChecked = false;
};
EditMenuState EditMenuStateOf(const EditorModel& e);

}  // namespace tav
