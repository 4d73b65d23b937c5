#pragma once
// EditorModel: the state of one editor control and the operations every part of it
// builds on: the current-line model, the caret and the selection, scrolling, the undo
// group, and the text operations the windows built on the editor call. It draws nothing
// itself: it tells its EditorDisplay which rows to paint, when the text rectangle scrolls
// and where the caret went, so the same model runs in the window and in tests.
//
// Places. A text position is a byte position in the TextBuffer, from 1. A line is named
// by its index (0 = first line) or by its line position (the position of its first
// character); a column is a character index in a line, from 0; a row is a line's place on
// the screen, row 0 showing line `firstLine`.
//
// The current-line model. The caret's line lives in `currentLine`, not in the buffer:
// typing, deleting inside the line, Tab and Backspace change only the field.
// StoreCurrentLine writes it back over the line at `linePos`; it runs before every
// operation that reads or changes another line or the text as a whole. LoadCurrentLine
// reads the line at `linePos` into the field; it runs whenever `linePos` changes or the
// buffer changed around the caret. The field holds the whole line, however long.
//
// Invariants, between operations:
//   - buffer is null only after a failed ClearText (every operation then does nothing);
//   - linePos == buffer->LineStart(caretLine), or buffer->End() when the caret's line is
//     the one line past the stored text (an empty text, or the line an Enter opened at the
//     end of a text without a final line break): StoreCurrentLine writes it as a new line;
//   - 0 <= caretColumn <= currentLine.size(); 0 <= caretLine < LineCount();
//   - with hasSelection, selection start is before its end, and the caret is at one of
//     the two ends, the anchor at the other;
//   - 0 <= firstColumn <= lastFirstColumn and 0 <= firstLine <= lastFirstLine once the
//     window has its size;
//   - undoGroup is 0 (none), 1 (inserting) or 2 (deleting); while it is not 0 an undo copy
//     was taken when the group started (unless taking it failed: error 47).
//
// Failures: a buffer change that fails for lack of room reports editor error 46 (47 for
// the undo copy) through the display and leaves the text as it was before the failing
// step; the operation that needed it does nothing further.

#include <cstdint>
#include <memory>

#include "core/codes/error_numbers.h"
#include "platform/byte_string.h"
#include "workspace/text_buffer.h"

namespace tav {

enum EditorUndoGroup : uint8_t { kNoUndoGroup = 0, kInsertingGroup = 1, kDeletingGroup = 2 };

struct EditorPlace {
  int line = 0;
  int column = 0;
  friend bool operator==(const EditorPlace&, const EditorPlace&) = default;
  friend auto operator<=>(const EditorPlace&, const EditorPlace&) = default;
};

struct EditorSelection {
  EditorPlace start, end, anchor;
};

// A rectangle of client pixels; right and bottom exclusive.
struct EditorRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// What the model asks of the window that shows it. Rows are screen rows.
class EditorDisplay {
 public:
  virtual ~EditorDisplay() = default;
  // The first visible column or line changed from (oldColumn, oldLine): the text
  // rectangle's pixels move and the uncovered strip is painted, at once.
  virtual void Scrolled(int oldColumn, int oldLine) = 0;
  // The scroll limits or the scroll position changed: the scroll bars follow.
  virtual void ScrollBarsChanged() = 0;
  // Paints `count` rows from `row` at once (rows outside the window are left alone).
  virtual void RepaintRows(int row, int count) = 0;
  // Paints the whole client area at once.
  virtual void RepaintAll() = 0;
  // Moves the rows from `row` down (or up) by one line and paints the uncovered row.
  virtual void ShiftRows(int row, bool down) = 0;
  // The caret's place changed (or must be shown again).
  virtual void CaretMoved() = 0;
  // Inverts the drop mark's bar at (column, line); inverting twice restores the pixels.
  virtual void InvertDropMark(int column, int line) = 0;
  virtual void ReportEditorError(uint16_t error) = 0;
  virtual void Beep() = 0;
};

class EditorModel {
 public:
  explicit EditorModel(EditorDisplay& display);
  ~EditorModel();
  EditorModel(const EditorModel&) = delete;
  EditorModel& operator=(const EditorModel&) = delete;

  // Makes the buffer; false when memory is short.
  bool Init();
  bool HasText() const { return buffer_ != nullptr; }
  TextBuffer& Buffer() { return *buffer_; }
  const TextBuffer& Buffer() const { return *buffer_; }
  EditorDisplay& Display() { return display_; }

  // ---- Settings ----
  bool hasScrollBars = true;
  uint8_t boxKind = 0;
  bool autoIndent = true;
  bool highlight = true;
  int firstLineToShow = 0;
  bool scrollingAllowed = true;

  // ---- Geometry and scrolling ----
  int charWidth = 8;
  int lineHeight = 15;
  int leftMargin = 3;
  int topMargin = 3;
  int visibleColumns = 0;
  int visibleLines = 0;
  int firstColumn = 0;
  int firstLine = 0;
  int lastFirstColumn = 0;
  int lastFirstLine = 0;
  EditorRect textRect;
  EditorRect clientRect;

  // ---- Caret and text ----
  TextPos linePos = 1;
  int caretColumn = 0;
  int rememberedColumn = 0;
  int caretLine = 0;
  ByteString currentLine;
  bool modified = false;
  EditorSelection selection;
  bool hasSelection = false;
  EditorPlace caretBeforeMove;

  // ---- Mouse ----
  bool dragCopies = false;
  bool dragging = false;
  EditorPlace dropMark;
  bool wordMode = false;
  bool endCapture = false;

  // ---- Undo ----
  uint8_t undoGroup = kNoUndoGroup;
  TextPos undoMark = 0;
  EditorUndoCopy undoCopy;

  // ---- The current line ----
  // Writes the field back; reports error 46 and answers false when the text has no room.
  bool StoreCurrentLine();
  void LoadCurrentLine();
  // Whether the field may grow by `extra` bytes and still be stored.
  bool LineHasRoom(size_t extra) const;
  // At least one more than the caret's line.
  int LineCount();
  // The line position of a line, walked from whichever is nearer, the start of the text
  // or the caret's line.
  TextPos LinePosition(int line) const;
  int LineLengthOf(int line);
  // The text of a line as the window shows it: the field for the caret's line.
  ByteString DisplayLine(int line, TextPos position) const;
  // Stores the current line and puts the caret's line at `line` (clamped to the lines
  // that exist); the column is left to the caller. False when storing failed.
  bool GoToLine(int line);
  TextPos CaretPosition() const { return linePos + static_cast<TextPos>(caretColumn); }
  EditorPlace Caret() const { return {caretLine, caretColumn}; }
  // Puts the caret at a text position of the stored text and loads its line.
  void PlaceCaretAt(TextPos p);
  // Sets the caret's column in its line; ends the undo group when the place changes,
  // unless `shift`.
  void MoveCaretTo(int column, bool shift);

  // ---- Scrolling ----
  void SetClientSize(int width, int height);
  // Recomputes the scroll limits; the scroll bars follow a change. True when they changed.
  bool UpdateScrollLimits();
  void ScrollTo(int column, int line);
  // A scroll-bar code of the horizontal or vertical bar.
  void ScrollBy(bool vertical, int code, int thumb);
  int VerticalPage() const { return visibleLines - 1 > 1 ? visibleLines - 1 : 1; }
  void ScrollToCaret();
  int RowOf(int line) const { return line - firstLine; }

  // ---- Repainting ----
  // Scroll limits, then `rows` rows from the caret's row, then the caret into view.
  void RepaintFromCaret(int rows);
  // Scroll limits and the whole window.
  void RefreshAll();
  // The rows that show lines first .. last.
  void RepaintLines(int first, int last);

  // ---- Selection ----
  // Anchor at `from`, caret at `to` (positions of the stored text); scrolls the caret
  // into view and repaints everything. A current line that differs from its stored copy
  // is stored first; with `storeFirst` false the field is dropped instead (the text under
  // it was exchanged).
  void SelectRange(TextPos from, TextPos to, bool storeFirst = true);
  // The selection's two text positions, or the caret's twice; false (and the selection
  // cleared) when storing the line failed.
  bool GetSelectionPositions(TextPos& from, TextPos& to);
  // Without `extend` the selection goes; with it, it runs from the anchor (the caret
  // before the move when there was none) to the caret. Repaints what changed.
  void UpdateSelection(bool extend);
  TextPos PositionOf(EditorPlace place) const;

  // ---- Undo groups ----
  // Stores the line, snapshots the text (error 47 when that fails) and puts the undo mark
  // at the caret.
  void StartUndoGroup();
  void LowerUndoMark();
  // The start of an inserting edit: a snapshot only when no group runs.
  void BeginInserting();
  // The start of a deleting edit: a snapshot unless deleting already.
  void BeginDeleting();

  // ---- Editing ----
  // The Delete key: the selection, the character after the caret, or the line break at
  // the end of a line.
  void DeleteKey();

  // ---- Text operations of the windows built on the editor ----
  bool ClearText();
  bool AppendText(const ByteString& text);
  bool FinishText(bool addBlankLine);
  void ResetCaret(bool skipToBody);
  // Positions counted from 0.
  void GetSelectionRange(TextPos& from, TextPos& to);
  ByteString GetTextRange(TextPos from, TextPos to);
  TextPos GetTextEnd();
  int GetLineCount();
  TextPos GetLineStart(int line);
  int GetLineLength(int line);
  // The word at or before the selection's start, at most `maximum` characters.
  ByteString GetWordAtSelection(size_t maximum);
  // Replaces the selection (if any) by `text` at the caret; false after error 46.
  bool InsertAtCaret(const ByteString& text);

 // Reports an editor error through the display; a mouse capture ends with it.
  void ReportError(uint16_t error) {
    endCapture = true;
    display_.ReportEditorError(error);
  }

 private:

  EditorDisplay& display_;
  std::unique_ptr<TextBuffer> buffer_;
};

}  // namespace tav
