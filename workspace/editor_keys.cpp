/*
 * Turns key-downs and typed characters into caret moves and edits of an editor model. The move
 * functions set the caret, and HandleEditorKey then settles the undo group, the selection, the
 * scroll position and the remembered column in one place. A move across a line end calls
 * HandleEditorKey again with internal keys, which leave the selection to the outer call. Typing
 * within a line changes only the model's line field, which reaches the buffer when a later step
 * stores it.
 */
#include "workspace/editor_keys.h"

#include <algorithm>

#include "platform/key_translation.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "workspace/editor_model.h"
#include "workspace/editor_words.h"

namespace tav {
namespace {

using platform::kVkDelete;
using platform::kVkDown;
using platform::kVkEnd;
using platform::kVkHome;
using platform::kVkLeft;
using platform::kVkNext;
using platform::kVkPrior;
using platform::kVkRight;
using platform::kVkUp;

int LineLength(const EditorModel& e) { return static_cast<int>(e.currentLine.size()); }
bool HasNextLine(EditorModel& e) { return e.caretLine + 1 < e.LineCount(); }
// The text editors put a tab stop every eighth column.
constexpr int kTabStopEvery = 8;
// The result is always right of the column: 3 gives 8, and 8 gives 16.
int NextTabStop(int column) { return (column / kTabStopEvery + 1) * kTabStopEvery; }

int TrimmedLength(const ByteString& line) {
  int n = static_cast<int>(line.size());
  while (n > 0 && line[static_cast<size_t>(n - 1)] == ' ') --n;
  return n;
}

// ---- Caret movement -------------------------------------------------------------------

void PageMove(EditorModel& e, bool down) {
  if (!e.StoreCurrentLine()) return;
  const int row = std::max(e.caretLine - e.firstLine, 0);
  e.ScrollBy(true, down ? platform::kSbPageDown : platform::kSbPageUp, 0);
  if (!e.GoToLine(e.firstLine + row)) return;
  e.caretColumn = std::min(e.rememberedColumn, LineLength(e));
}

void PlainLeft(EditorModel& e, bool shift) {
  if (e.caretColumn > 0) {
    e.MoveCaretTo(e.caretColumn - 1, shift);
  } else if (e.caretLine > 0) {
    // Up may put the caret at any column of the line above, so End must follow it to reach the
    // place just before the line break.
    HandleEditorKey(e, kVkUp, false, shift, false);
    HandleEditorKey(e, kVkEnd, false, shift, false);
  }
}

void PlainRight(EditorModel& e, bool shift) {
  if (e.caretColumn < LineLength(e)) {
    e.MoveCaretTo(e.caretColumn + 1, shift);
  } else if (HasNextLine(e)) {
    HandleEditorKey(e, kVkDown, false, shift, false);
    HandleEditorKey(e, kVkHome, false, shift, false);
  }
}

void WordLeft(EditorModel& e, bool shift) {
  // The group is ended before the caret is touched, since the nested keys compare only with the
  // place they start from.
  if (!shift && (e.caretLine != 0 || e.caretColumn != 0)) e.undoGroup = kNoUndoGroup;
  int c = e.caretColumn;
  if (c > 0) {
    do {
      --c;
    } while (c > 0 && IsWordDelimiter(CharAt(e.currentLine, c)));
  }
  if (c == 0) {
    e.caretColumn = 0;
    PlainLeft(e, shift);
    return;
  }
  while (c > 0 && !IsWordDelimiter(CharAt(e.currentLine, c))) --c;
  if (IsVisibleDelimiter(CharAt(e.currentLine, c))) ++c;
  e.caretColumn = c;
}

void WordRight(EditorModel& e, bool shift) {
  if (!shift && (HasNextLine(e) || e.caretColumn < LineLength(e))) e.undoGroup = kNoUndoGroup;
  if (e.caretColumn < LineLength(e)) {
    // The scan has no length check; it relies on the end of the line counting as a word delimiter.
    int c = e.caretColumn;
    while (!IsWordDelimiter(CharAt(e.currentLine, c))) ++c;
    e.caretColumn = c;
  } else {
    PlainRight(e, shift);
  }
  // After a step onto the next line this skips the delimiters it begins with, so the caret lands
  // on its first word.
  int c = e.caretColumn;
  if (CharAt(e.currentLine, c) != 0) {
    while (IsVisibleDelimiter(CharAt(e.currentLine, c))) ++c;
  }
  e.caretColumn = c;
}

// ---- Typing -------------------------------------------------------------------------

void Enter(EditorModel& e) {
  if (e.hasSelection) e.DeleteKey();
  if (!e.StoreCurrentLine()) return;
  e.BeginInserting();
  // The indentation is measured before the line is split and only up to the caret: with four
  // leading blanks and the caret at column 2, the new line gets two.
  int indent = e.autoIndent ? LeadingBlanks(e.currentLine, e.caretColumn) : 0;
  if (!e.Buffer().InsertLine(e.CaretPosition(), ByteString())) {
    e.ReportError(kErrorNoMemoryForEditor);
    e.rememberedColumn = e.caretColumn;
    return;
  }
  // The new line starts behind the CR LF just inserted, hence the 2.
  const TextPos next = e.CaretPosition() + 2;
  // The line field still holds the whole line from before the split; it is read again so that the
  // repaint below shows only the part left of the caret.
  e.LoadCurrentLine();
  e.Display().RepaintRows(e.RowOf(e.caretLine), 1);
  e.linePos = next;
  e.caretLine += 1;
  e.caretColumn = 0;
  e.LoadCurrentLine();
  // Without room for the blanks the line break stays and only the indentation is given up.
  if (indent > 0 && !e.LineHasRoom(static_cast<size_t>(indent))) indent = 0;
  if (indent > 0) e.currentLine = ByteString(std::string(static_cast<size_t>(indent), ' ')) + e.currentLine;
  e.caretColumn = indent;
  e.UpdateScrollLimits();
  e.Display().ShiftRows(e.RowOf(e.caretLine), true);
  e.ScrollToCaret();
  e.modified = true;
  e.rememberedColumn = e.caretColumn;
}

bool CaretInIndent(const EditorModel& e) {
  if (e.caretColumn <= 0) return false;
  // The count stops at the caret, so it equals the column when nothing but blanks lies to the
  // left. In a line of blanks only, every column above 0 counts as indentation.
  return LeadingBlanks(e.currentLine, e.caretColumn) == e.caretColumn || OnlyBlanks(e.currentLine);
}

void Unindent(EditorModel& e) {
  // The undo group begins before the line changes, because its snapshot must hold the old
  // indentation.
  e.BeginDeleting();
  // The nearest line above, blank lines skipped, whose indentation lies left of the caret.
  int target = 0;
  TextPos p = e.linePos;
  while (e.Buffer().PrevLine(p)) {
    ByteString above = e.Buffer().LineText(p);
    if (OnlyBlanks(above)) continue;
    int indent = LeadingBlanks(above, static_cast<int>(above.size()));
    // With the caret at 6 and indentations of 8 and 4 going upwards, the 8 is passed over and the
    // target is 4. If no line qualifies the target stays 0.
    if (indent < e.caretColumn) {
      target = indent;
      break;
    }
  }
  ByteString line = e.currentLine.substr(0, static_cast<size_t>(target));
  line.append(e.currentLine.substr(static_cast<size_t>(e.caretColumn)));
  e.currentLine = line;
  e.caretColumn = target;
  // The target is never beyond the line's length here, so this only cuts off blanks that stood
  // right of the caret.
  if (OnlyBlanks(e.currentLine)) e.currentLine.resize(static_cast<size_t>(target));
  e.ScrollToCaret();
  e.RepaintFromCaret(1);
}

void Backspace(EditorModel& e) {
  if (e.caretColumn == 0 && e.caretLine == 0) return;
  if (e.autoIndent && !e.hasSelection && CaretInIndent(e)) {
    Unindent(e);
  } else {
    if (!e.hasSelection) {
      // The internal Left key ends the undo group because it moves the caret. Putting the group
      // back keeps a run of Backspaces in one undo step.
      const uint8_t group = e.undoGroup;
      HandleEditorKey(e, kVkLeft, false, false, false);
      e.undoGroup = group;
    }
    e.DeleteKey();
  }
  e.modified = true;
  e.rememberedColumn = e.caretColumn;
}

// The column a Tab goes to: the start of the next word of the nearest line above that is
// not blank, else the next multiple of 8.
int TabTarget(EditorModel& e) {
  const int column = e.caretColumn;
  TextPos p = e.linePos;
  ByteString above;
  bool found = false;
  while (e.Buffer().PrevLine(p)) {
    above = e.Buffer().LineText(p);
    if (!OnlyBlanks(above)) {
      found = true;
      break;
    }
  }
  const int length = static_cast<int>(above.size());
  // A line above that does not reach past the caret gives nothing to align with.
  if (!found || column >= length) return NextTabStop(column);
  // Under "fd 10 rt" a Tab at column 0 goes to 3 and at column 3 to 6. At column 6 no word
  // follows, so the end of the text, 8, is the target.
  int i = column;
  while (i < length && above[static_cast<size_t>(i)] != ' ') ++i;
  while (i < length && above[static_cast<size_t>(i)] == ' ') ++i;
  if (i < length) return i;
  int target = TrimmedLength(above);
  return target > column ? target : NextTabStop(column);
}

void Tab(EditorModel& e) {
  const int target = TabTarget(e);
  // Every target lies right of the caret, so the gap is at least 1.
  const int gap = target - e.caretColumn;
  if (!e.LineHasRoom(static_cast<size_t>(gap))) {
    e.Display().Beep();
    return;
  }
  e.BeginInserting();
  ByteString line = e.currentLine.substr(0, static_cast<size_t>(e.caretColumn));
  line.append(ByteString(std::string(static_cast<size_t>(gap), ' ')));
  line.append(e.currentLine.substr(static_cast<size_t>(e.caretColumn)));
  e.currentLine = line;
  e.caretColumn = target;
  e.ScrollToCaret();
  e.RepaintFromCaret(1);
  e.modified = true;
  e.rememberedColumn = e.caretColumn;
}

void InsertCharacter(EditorModel& e, uint8_t c) {
  if (e.hasSelection) e.DeleteKey();
  // Room is checked before BeginInserting, so a refused character does not begin an inserting
  // group.
  if (!e.LineHasRoom(1)) {
    e.ReportError(kErrorNoMemoryForEditor);
    return;
  }
  e.BeginInserting();
  ByteString line = e.currentLine.substr(0, static_cast<size_t>(e.caretColumn));
  line.push_back(c);
  line.append(e.currentLine.substr(static_cast<size_t>(e.caretColumn)));
  e.currentLine = line;
  e.caretColumn += 1;
  e.RepaintFromCaret(1);
  e.modified = true;
  e.rememberedColumn = e.caretColumn;
}

}  // namespace

void HandleEditorKey(EditorModel& e, uint8_t key, bool control, bool shift, bool realKey) {
  if (!e.HasText()) return;
  if (key == platform::kVkControl) {
    // Pressing Control during a drag turns the move into a copy; otherwise the key alone has no
    // effect.
    if (e.dragging) e.dragCopies = true;
    return;
  }
  if (realKey) e.caretBeforeMove = e.Caret();
  const EditorPlace before = e.Caret();
  bool remember = true;
  switch (key) {
    case kVkPrior:
    case kVkNext:
      PageMove(e, key == kVkNext);
      // Vertical moves leave the remembered column alone: from column 10 through a line of 3
      // characters to one of 12, the caret goes to 3 and then back to 10.
      remember = false;
      break;
    case kVkEnd:
      if (control && !e.GoToLine(e.LineCount() - 1)) return;
      e.caretColumn = LineLength(e);
      break;
    case kVkHome:
      if (control && !e.GoToLine(0)) return;
      e.caretColumn = 0;
      break;
    case kVkLeft:
      if (control) {
        WordLeft(e, shift);
      } else {
        PlainLeft(e, shift);
      }
      break;
    case kVkRight:
      if (control) {
        WordRight(e, shift);
      } else {
        PlainRight(e, shift);
      }
      break;
    case kVkUp:
      if (control) return;
      if (e.caretLine > 0) {
        if (!shift) e.undoGroup = kNoUndoGroup;
        if (!e.GoToLine(e.caretLine - 1)) return;
        e.caretColumn = std::min(e.rememberedColumn, LineLength(e));
      }
      remember = false;
      break;
    case kVkDown:
      if (control) return;
      if (!e.StoreCurrentLine()) return;
      if (HasNextLine(e)) {
        if (!shift) e.undoGroup = kNoUndoGroup;
        if (!e.GoToLine(e.caretLine + 1)) return;
      }
      e.caretColumn = std::min(e.rememberedColumn, LineLength(e));
      remember = false;
      break;
    case kVkDelete:
      if (!control) e.DeleteKey();
      // DeleteKey settles the undo group, selection and remembered column itself, so the steps
      // after the switch are skipped.
      return;
    default:
      return;
  }
  // This also ends the group for keys that set the caret directly, such as Home and End. A move
  // with Shift keeps it running.
  if (!shift && e.Caret() != before) e.undoGroup = kNoUndoGroup;
  if (realKey) e.UpdateSelection(shift);
  e.ScrollToCaret();
  if (remember) e.rememberedColumn = e.caretColumn;
}

void TypeEditorCharacter(EditorModel& e, uint8_t c) {
  if (!e.HasText()) return;
  switch (c) {
    case platform::kCharEnter: Enter(e); break;
    case platform::kCharBackspace: Backspace(e); break;
    case platform::kCharTab: Tab(e); break;
    default:
      if (c >= platform::kCharBlank) InsertCharacter(e, c);
      break;
  }
}

}  // namespace tav
