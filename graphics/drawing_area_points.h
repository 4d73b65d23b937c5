#pragma once
// Where a turtle point of the drawing area lies on the screen, for `.windowspos` and
// `setmousepos`: the turtle point goes to its area pixel, the scroll position is taken
// off, and the graphics window's place on the screen is added. Moving the pointer needs
// a desktop that lets a program do it: X11 does, Wayland does not.

namespace tav {

// Installs the service into the interpreter (core/services/window_place_services.h).
void InstallDrawingAreaPoints();

}  // namespace tav
