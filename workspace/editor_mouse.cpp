/*
 * Turns pointer positions into caret, selection and drag operations on an EditorModel. Clicks and
 * drags map client pixels to a line and column through PlaceAtPoint. The click functions save the
 * caret in caretBeforeMove, move it, then call UpdateSelection, which takes the saved place as
 * anchor when nothing is selected. A drag is a series of TrackDrag calls that share dragging,
 * dragCopies and dropMark with DropSelection, which ends it.
 */
#include "workspace/editor_mouse.h"

#include <algorithm>

#include "workspace/editor_words.h"

namespace tav {
namespace {

// The column just past the line's end must count as a delimiter: the forward loop in ClickWordAt
// has no length test of its own.
bool IsWordChar(const ByteString& line, int column) { return !IsWordDelimiter(CharAt(line, column)); }

// Puts the caret at the point's line and column as a click does; false when the line
// could not be stored. Ends the undo group when the column changed, or the line changed
// without Shift.
bool GoToPoint(EditorModel& e, int x, int y, bool shift) {
  const EditorPlace place = PlaceAtPoint(e, x, y);
  const EditorPlace old = e.Caret();
  if (place.line != e.caretLine && !e.GoToLine(place.line)) return false;
  e.caretColumn = std::min(place.column, static_cast<int>(e.currentLine.size()));
  e.rememberedColumn = e.caretColumn;
  if (e.caretColumn != old.column || (e.caretLine != old.line && !shift)) e.undoGroup = kNoUndoGroup;
  return true;
}

bool InsideSelection(const EditorModel& e, EditorPlace m) {
  const EditorPlace& s = e.selection.start;
  const EditorPlace& t = e.selection.end;
  if (s.line != t.line) {
    return (m.line > s.line && m.line < t.line) || (m.line == s.line && m.column >= s.column) ||
           (m.line == t.line && m.column < t.column);
  }
  return m.line == s.line && m.column >= s.column && m.column < t.column;
}

void ClickAtDropMark(EditorModel& e) {
  if (!e.GoToLine(e.dropMark.line)) return;
  e.caretColumn = std::min(e.dropMark.column, static_cast<int>(e.currentLine.size()));
  e.UpdateSelection(false);
  e.ScrollToCaret();
  e.rememberedColumn = e.caretColumn;
}

}  // namespace

EditorPlace PlaceAtPoint(EditorModel& e, int x, int y) {
  EditorPlace place;
  // Half a character is added so that the nearest gap between characters wins: with width 8 and
  // margin 3, x = 14 gives column 1 and x = 15 gives column 2.
  place.column = std::min(e.visibleColumns, std::max(0, (x + e.charWidth / 2 - e.leftMargin) / e.charWidth)) +
                 e.firstColumn;
  const int row = std::min(e.visibleLines, std::max(0, (y - e.topMargin) / e.lineHeight));
  place.line = std::min(row + e.firstLine, e.LineCount() - 1);
  place.column = std::min(place.column, e.LineLengthOf(place.line));
  return place;
}

bool PointInSelection(const EditorModel& e, int x, int y) {
  if (!e.hasSelection) return false;
  const EditorRect& r = e.textRect;
  if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return false;
  const int row = (y - e.topMargin) / e.lineHeight;
  // No rounding here, unlike PlaceAtPoint: the question is which character cell lies under the
  // pointer, not which gap is nearest.
  const int column = (x - e.leftMargin) / e.charWidth;
  const int startRow = e.RowOf(e.selection.start.line);
  const int endRow = e.RowOf(e.selection.end.line);
  if (row < startRow || row > endRow) return false;
  if (row == startRow && column < e.selection.start.column - e.firstColumn) return false;
  if (row == endRow && column >= e.selection.end.column - e.firstColumn) return false;
  return true;
}

void ClickAt(EditorModel& e, int x, int y, bool shift, bool control) {
  if (!e.HasText() || (shift && control)) return;
  e.caretBeforeMove = e.Caret();
  if (!GoToPoint(e, x, y, shift)) return;
  if (control) {
    // The old selection has to go first, or the extension below would run from its anchor instead
    // of from column 0 of this line.
    if (e.hasSelection) e.UpdateSelection(false);
    e.caretBeforeMove = EditorPlace{e.caretLine, 0};
    e.caretColumn = static_cast<int>(e.currentLine.size());
    e.rememberedColumn = e.caretColumn;
    shift = true;
  }
  e.UpdateSelection(shift);
  if (control) {
    e.ScrollToCaret();
  } else {
    e.Display().CaretMoved();
  }
}

void ClickWordAt(EditorModel& e, int x, int y, bool shift, bool control) {
  if (!e.HasText() || (shift && control)) return;
  e.caretBeforeMove = e.Caret();
  // Tested at the old caret, before GoToPoint may load another line.
  const bool onWord = IsWordChar(e.currentLine, e.caretColumn);
  if (!e.hasSelection && onWord) {
    int a = e.caretColumn;
    while (a > 0 && IsWordChar(e.currentLine, a)) --a;
    // The loop stops on the delimiter before the word or at column 0. In "foo bar" with the caret
    // at 5 it stops at 3, so the anchor becomes 4; from column 1 it stops at 0, which is already
    // the word's start.
    if (!IsWordChar(e.currentLine, a)) ++a;
    e.caretBeforeMove.column = a;
  }
  if (!GoToPoint(e, x, y, shift)) return;
  const EditorPlace anchor = e.hasSelection ? e.selection.anchor : e.caretBeforeMove;
  const ByteString& line = e.currentLine;
  const int length = static_cast<int>(line.size());
  int c = e.caretColumn;
  if (e.hasSelection || onWord) {
    // The caret snaps away from the anchor to a word's edge, or back over delimiters towards it.
    // In "foo bar" with the anchor at 0, column 5 goes to 7, and column 3 stays at 3, just after
    // "foo".
    if (e.Caret() >= anchor) {
      if (!IsWordChar(line, c)) {
        while (c > 0 && !IsWordChar(line, c)) --c;
        if (IsWordChar(line, c)) ++c;
      } else {
        while (IsWordChar(line, c)) ++c;
      }
    } else if (!IsWordChar(line, c)) {
      while (c < length && !IsWordChar(line, c)) ++c;
    } else {
      while (c > 0 && IsWordChar(line, c - 1)) --c;
    }
    e.caretColumn = std::min(c, length);
  }
  // A new selection holding nothing but delimiters collapses onto the anchor, so the update below
  // selects nothing.
  if (!e.hasSelection && e.caretLine == anchor.line) {
    const int lo = std::min(e.caretColumn, anchor.column);
    const int hi = std::max(e.caretColumn, anchor.column);
    bool onlyDelimiters = true;
    for (int k = lo; k < hi && onlyDelimiters; ++k) onlyDelimiters = !IsWordChar(line, k);
    if (onlyDelimiters) e.caretColumn = anchor.column;
  }
  e.UpdateSelection((e.hasSelection || onWord) && e.Caret() != anchor);
  e.Display().CaretMoved();
  e.rememberedColumn = e.caretColumn;
}

bool AutoScroll(EditorModel& e, int x, int y) {
  const EditorRect& r = e.clientRect;
  int vertical = 0;
  if (y < 0) {
    // One line per 10 pixels outside, at least one and at most a windowful: y = -4 gives -1 and y
    // = -35 gives -3.
    vertical = std::min(-1, std::max(-e.visibleLines, y / 10));
  } else if (y > r.bottom) {
    vertical = std::max(1, std::min(e.visibleLines, (y - r.bottom) / 10));
  }
  int horizontal = 0;
  if (x < 0) {
    horizontal = std::min(-1, std::max(-(e.visibleColumns / 2), x / 10));
  } else if (x > r.right) {
    horizontal = std::max(1, std::min(e.visibleColumns, (x - r.right) / 10));
  }
  if (vertical == 0 && horizontal == 0) return false;
  // The mark is inverted pixels, so it is taken off before the scroll moves them and drawn again
  // at its new screen place.
  if (e.dragging) e.Display().InvertDropMark(e.dropMark.column, e.dropMark.line);
  e.ScrollTo(e.firstColumn + horizontal, e.firstLine + vertical);
  if (e.dragging) e.Display().InvertDropMark(e.dropMark.column, e.dropMark.line);
  return true;
}

void TrackDrag(EditorModel& e, int x, int y, bool controlDown) {
  if (!e.HasText()) return;
  if (!e.dragging) {
    if (!e.StoreCurrentLine()) return;
    // Copy or move is settled when the drag starts; later changes of the Control key have no
    // effect on it.
    e.dragCopies = controlDown;
  }
  const EditorPlace place = PlaceAtPoint(e, x, y);
  MoveDropMark(e, place.column, place.line, true);
  // Set only after the first mark is drawn, since MoveDropMark would otherwise erase a mark that
  // is not on the screen.
  e.dragging = true;
}

void MoveDropMark(EditorModel& e, int column, int line, bool eraseOld) {
  const EditorPlace place{line, column};
  if (eraseOld && e.dragging && place == e.dropMark) return;
  if (eraseOld && e.dragging) e.Display().InvertDropMark(e.dropMark.column, e.dropMark.line);
  e.Display().InvertDropMark(column, line);
  e.dropMark = place;
}

void DropSelection(EditorModel& e) {
  if (!e.dragging) return;
  e.Display().InvertDropMark(e.dropMark.column, e.dropMark.line);
  e.dragging = false;
  // A drop inside the selection moves nothing and acts as a plain click there.
  if (!e.hasSelection || InsideSelection(e, e.dropMark)) {
    ClickAtDropMark(e);
    return;
  }
  if (!e.StoreCurrentLine()) return;
  e.StartUndoGroup();
  // Text typed directly after the drop joins this group and shares its undo copy.
  e.undoGroup = kInsertingGroup;
  TextBuffer& buffer = e.Buffer();
  const TextPos s = e.PositionOf(e.selection.start);
  const TextPos t = e.PositionOf(e.selection.end);
  TextPos d = e.PositionOf(e.dropMark);
  if (e.dragCopies) {
    if (!buffer.InsertText(d, buffer.Range(s, t))) {
      e.ReportError(kErrorNoMemoryForEditor);
      return;
    }
  } else if (d < s) {
    // Exchanges the text between the mark and the selection with the selection, which then starts
    // at d.
    buffer.SwapBlocks(d, s - 1, t - 1);
  } else {
    buffer.SwapBlocks(s, t - 1, d - 1);
    // Taking the selection out from before the mark shifts the mark left by its length: s = 5, t =
    // 8, d = 12 gives 9, and the moved text fills 9 to 11.
    d = d + s - t;
  }
  // Only the length t - s is used from here on, because s and t may no longer point at the
  // selected text.
  const TextPos end = d + (t - s);
  const TextPos anchorLine = buffer.LineStartOf(d);
  e.selection.anchor = EditorPlace{buffer.LineIndexOf(anchorLine), static_cast<int>(d - anchorLine)};
  // The caret goes after the moved text's last character.
  const TextPos last = end - 1;
  e.linePos = buffer.LineStartOf(last);
  e.caretColumn = static_cast<int>(last - e.linePos) + 1;
  e.caretLine = buffer.LineIndexOf(e.linePos);
  e.LoadCurrentLine();
  e.hasSelection = e.Caret() != e.selection.anchor;
  e.selection.start = std::min(e.selection.anchor, e.Caret());
  e.selection.end = std::max(e.selection.anchor, e.Caret());
  e.RefreshAll();
  e.ScrollToCaret();
  e.modified = true;
  e.rememberedColumn = e.caretColumn;
}

}  // namespace tav
