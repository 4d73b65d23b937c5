/*
 * Changes an editor model's text for the undo, clipboard and chooser commands. The model keeps the
 * caret's line in a field apart from the buffer, so commands that work on buffer positions store
 * that line first and read it again once the buffer has changed. The clipboard is reached through
 * the editor environment.
 */
#include "workspace/editor_commands.h"

#include "workspace/editor_environment.h"
#include "workspace/editor_model.h"
#include "workspace/editor_words.h"

namespace tav {

void UndoEdit(EditorModel& e) {
  if (!e.HasText() || !e.undoCopy.Exists()) return;
  if (!e.StoreCurrentLine()) return;
  const TextPos before = e.CaretPosition();
  if (!e.Buffer().SwapWithCopy(e.undoCopy)) {
    e.ReportError(kErrorNoMemoryForEditor);
    return;
  }
  e.hasSelection = false;
  // Nothing may be stored before this selection: the line field still holds a line from before the
  // exchange and would overwrite one of the text just swapped in.
  e.SelectRange(e.undoMark, e.undoMark, false);
  e.undoMark = before;
  e.undoGroup = kNoUndoGroup;
}

void CutOrCopy(EditorModel& e, bool cut) {
  if (!e.HasText() || !e.hasSelection) return;
  TextPos from = 0, to = 0;
  if (!e.GetSelectionPositions(from, to)) return;
  // When the clipboard does not take the text, the command ends here, so a cut never deletes what
  // was not copied.
  if (!TheEditorEnvironment().putClipboardText(e.Buffer().Range(from, to))) return;
  if (cut) e.DeleteKey();
  e.rememberedColumn = e.caretColumn;
}

void Paste(EditorModel& e) {
  if (!e.HasText() || !e.StoreCurrentLine()) return;
  ByteString text;
  if (!TheEditorEnvironment().getClipboardText(&text) || text.empty()) return;
  // Deleting the selection leaves the deleting group running, so BeginInserting takes no second
  // snapshot and one undo brings the replaced text back.
  if (e.hasSelection) e.DeleteKey();
  e.BeginInserting();
  if (!e.StoreCurrentLine()) return;
  const TextPos at = e.CaretPosition();
  if (!e.Buffer().InsertText(at, text)) {
    e.ReportError(kErrorNoMemoryForEditor);
    return;
  }
  const TextPos last = at + static_cast<TextPos>(text.size()) - 1;
  e.linePos = e.Buffer().LineStartOf(last);
  // Three characters pasted at position 5 end at position 7; in a line that starts at 1 the column
  // becomes 7 - 1 + 1 = 7, just behind them.
  e.caretColumn = static_cast<int>(last - e.linePos) + 1;
  e.caretLine = e.Buffer().LineIndexOf(e.linePos);
  e.LoadCurrentLine();
  e.RefreshAll();
  e.ScrollToCaret();
  e.modified = true;
  e.rememberedColumn = e.caretColumn;
}

void ToggleHighlight(EditorModel& e) {
  e.highlight = !e.highlight;
  e.RefreshAll();
}

void ToggleIndent(EditorModel& e) { e.autoIndent = !e.autoIndent; }

bool WordBeforeCaret(EditorModel& e, CaretWord* word) {
  if (!e.StoreCurrentLine()) return false;
  const ByteString& line = e.currentLine;
  const int caret = e.caretColumn;
  // With "print foo" and the caret at 9, the first loop steps back to the last 'o' at 8, the
  // second to the blank at 5, and the start becomes 6. Blanks between the word and the caret are
  // skipped, so the word may end left of the caret.
  int i = caret;
  while (i > 0 && (CharAt(line, i) == 0 || CharAt(line, i) == ' ')) --i;
  while (i > 0 && !IsWordDelimiter(CharAt(line, i))) --i;
  if (IsWordDelimiter(CharAt(line, i)) && i < caret) ++i;
  const int start = i;
  if (!IsWordDelimiter(CharAt(line, i)) && i < caret) {
    while (i < caret && !IsWordDelimiter(CharAt(line, i))) ++i;
  }
  word->start = start;
  word->text = line.substr(static_cast<size_t>(start), static_cast<size_t>(i - start));
  return true;
}

void InsertChooserText(EditorModel& e, int start, int length, const ByteString& text) {
  if (!e.HasText()) return;
  const ByteString& line = e.currentLine;
  // The line may be shorter than the word's end by now, so the place is capped at its length. For
  // "fd x", a word at (0, 2) and the text "100", p is 2, the line becomes "fd 100  x" and the
  // caret goes to 2 + 5 = 7.
  const int p = std::min(start + length, static_cast<int>(line.size()));
  ByteString inserted;
  if (p > 0 && CharAt(line, p - 1) != ' ') inserted.push_back(' ');
  // A chooser's text is one line of Logo.
  for (size_t i = 0; i < text.size() && text[i] != 0; ++i) inserted.push_back(text[i] == 13 || text[i] == 10 ? ' ' : text[i]);
  if (CharAt(line, p) != 0) inserted.push_back(' ');
  if (!e.LineHasRoom(inserted.size())) {
    e.ReportError(kErrorNoMemoryForEditor);
    return;
  }
  ByteString changed = line.substr(0, static_cast<size_t>(p));
  changed.append(inserted);
  changed.append(line.substr(static_cast<size_t>(p)));
  e.currentLine = changed;
  e.caretColumn = p + static_cast<int>(inserted.size());
  e.StoreCurrentLine();
  e.modified = true;
  e.ScrollToCaret();
  e.RepaintFromCaret(1);
}

EditMenuState EditMenuStateOf(const EditorModel& e) {
  EditMenuState state;
  state.undo = e.undoCopy.Exists();
  state.paste = TheEditorEnvironment().clipboardHasText();
  state.cutCopy = e.hasSelection;
  state.highlightChecked = e.highlight;
  state.indentChecked = e.autoIndent;
  return state;
}

}  // namespace tav
