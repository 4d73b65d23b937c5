#pragma once
// The distance ruler of the graphics window: while the user picks how far a `forward` or
// `back` should go, a white band with ticks every 5 pixels and numbers every 20 lies
// along the first told turtle's heading (or against it), 200 pixels ahead of the turtle
// and 200 behind, and the picker asks at which distance the pointer is. The ruler is an
// overlay: it is drawn on the window only, never on the paper, and again after every
// repaint until it is hidden.
//
// Geometry is kept in area pixels: the far end (ahead), the near end (behind), and the
// width vector, 30 pixels at a right angle to the right of the ruler's direction.

#include <cstdint>

namespace tav {

class LogoGraphWindow;

// direction > 0: along the heading, else against it. False, with no error left, when
// nobody is told.
bool ShowDistanceRuler(int direction);
// Takes the overlay off the window.
void HideDistanceRuler();
bool DistanceRulerShown();
// The distance at the screen point: true inside the band (0 at the turtle, positive
// towards the far end); false outside it (distance 0), or outside the window's visible
// part (distance unchanged).
bool RulerDistanceAt(int screenX, int screenY, int32_t* distance);
// Draws the ruler onto the window surface when it is shown (after every repaint).
void DrawDistanceRuler(LogoGraphWindow& window);

}  // namespace tav
