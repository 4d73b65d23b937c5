#pragma once
// Scroll bars that speak the program's scroll messages: each action of a Qt scroll bar is
// posted to its owner as kWmHScroll or kWmVScroll with the scroll code (kSbLineUp ...);
// dragging the thumb only tracks, and the thumb's position is posted when it is released
// (kSbThumbPosition with the position in lParam). The owner decides and sets the bar
// back, from the interpreter's context.

#include <cstdint>
#include <optional>

class QScrollBar;

namespace tav::platform {

class MessageTarget;

// The scroll code of a Qt scroll bar's action, -1 for a move of the thumb and the rest.
int ScrollCodeOf(int action);

void ConnectScrollBar(QScrollBar* bar, MessageTarget* owner, uint32_t message);

// Where a window scrolled by `code` from `position` goes: a line is 1, a page `page`, the
// thumb's position `thumb`, the top 0 and the bottom `last`; the window keeps the result
// in its own range. Nothing for the thumb's tracking, the end of a scroll and unknown codes,
// which change nothing.
struct ScrollSteps {
  int page = 0;
  int last = 0;
};
std::optional<int> ScrolledPosition(int code, int position, int thumb, const ScrollSteps& steps);

// A scroll bar control of a dialog: the bar never moves by itself. Every action is posted
// as kWmHScroll (kWmVScroll for a vertical bar) with the scroll code in wParam and
// PackPair(position, control id) in lParam: the steps and pages, the top and bottom, the
// thumb's position while it is dragged (kSbThumbTrack) and where it was let go
// (kSbThumbPosition). The control's owner sets the position (ScrollBarControl).
void ConnectBarControl(QScrollBar* bar, MessageTarget* owner, int id);

}  // namespace tav::platform
