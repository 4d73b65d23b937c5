#pragma once
// The screen picker's overlay on the graphics window: the dotted rubber band of a
// rectangle being picked, inverting the pixels under it, and the cross that stands for
// the pointer where the desktop lets no program move it. Like the distance ruler it is
// drawn on the window only, never on the paper, and again after every repaint.

#include "frame/main_window.h"

namespace tav {

class LogoGraphWindow;

// Replaces the overlay; the window shows it at the next pump.
void SetPickerOverlay(LogoGraphWindow& window, const PickerOverlay& overlay);
// Draws the overlay onto the window surface (after every repaint).
void DrawPickerOverlay(LogoGraphWindow& window);

}  // namespace tav
