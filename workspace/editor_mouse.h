#pragma once
// The mouse of the editor control: placing the caret and selecting by click, Shift+click,
// Ctrl+click (the whole line), double click (whole words, and dragging grows the selection
// by words), automatic scrolling while the button is held outside the window, and
// drag-and-drop of the selection, moving it or, with Ctrl held at any moment of the drag,
// copying it. Points are client pixels. The capture loop that drives these while the
// button is down belongs to the window (it lets messages through between the steps).
//
// A point gives column = min(visibleColumns, max(0, (x + charWidth / 2 - leftMargin) /
// charWidth)) + firstColumn (the nearest boundary between characters), row = min(
// visibleLines, max(0, (y - topMargin) / lineHeight)) and line = min(row + firstLine,
// LineCount - 1); the column is then cut to that line's length.

#include "workspace/editor_model.h"

namespace tav {

EditorPlace PlaceAtPoint(EditorModel& e, int x, int y);
// Whether the point lies on selected text.
bool PointInSelection(const EditorModel& e, int x, int y);
void ClickAt(EditorModel& e, int x, int y, bool shift, bool control);
// The word-mode click of a double click and of the moves after it.
void ClickWordAt(EditorModel& e, int x, int y, bool shift, bool control);
// One step of scrolling towards a point outside the client area, faster the farther it
// is; true when it scrolled.
bool AutoScroll(EditorModel& e, int x, int y);
// The drop mark follows the point; the first call starts the drag.
void TrackDrag(EditorModel& e, int x, int y, bool controlDown);
void MoveDropMark(EditorModel& e, int column, int line, bool eraseOld);
// Ends the drag: the selection moves (or is copied) to the drop mark, or, dropped inside
// itself, the caret only goes there.
void DropSelection(EditorModel& e);

}  // namespace tav
