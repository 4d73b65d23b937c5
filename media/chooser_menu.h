#pragma once
// The choosers that are windows to wait for rather than dialogs: the popup menu of the
// most used choosers at the mouse, and the loops around the screen pickers (the distance,
// coordinate and rectangle pickers over the graphics window). Each loop clears the done
// flag, opens its window and lets messages through until the window, going away, sets
// it; one such window at a time. The picker windows themselves are media/screen_pickers.h.

#include <cstdint>
#include <vector>

#include "media/picker_loop.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// One item of a popup menu; command 0 is a separator.
struct PopupMenuItem {
  uint16_t command = 0;
  ByteString text;
};

// Shows the menu at the mouse over the main window; the command picked, 0 when the menu
// was dismissed. The owner is not used.
int PopupLogoMenu(LogoWindow* owner, const std::vector<PopupMenuItem>& items);

// A screen picker for `code` writes the picked text: a distance (forward, back),
// coordinates (setpos in brackets, setxy), a rectangle. 1 when Insert is allowed, else
// 107 (always 1 for a rectangle); 2 when cancelled.
int PickPoint(LogoWindow* owner, uint16_t code, ByteString* text);
int PickCoordinates(LogoWindow* owner, uint16_t code, ByteString* text);
int PickRectangle(LogoWindow* owner, uint16_t code, ByteString* text);

// Whether the screen pickers exist; without them the dispatch treats every caller as one
// that allows no pickers.
bool PickersInstalled();

}  // namespace tav
