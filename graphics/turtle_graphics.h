#pragma once
// The start of turtle graphics, and its wiring into the interpreter and the frame.
//
// InstallTurtleGraphics runs before the program starts: it hands the interpreter the
// turtle primitives' dispatcher, the start-up below and the reset of the drawing
// (core/services/turtle_graphics_unit.h, graphics/graphics_reset.h), the
// selection service of `ask` and `each` (core/services/turtle_selection.h), the `image`
// primitive (core/services/image_services.h), and the frame the
// maker of the graphics window (frame/graphics_area_service.h), and the window what it
// asks of the units that live on it (GraphWindowParts, graphics/graph_window.h). The interpreter then runs
// InitTurtleGraphics once the heap exists: the empty image and the selection's
// references become roots, the area extents are brought up to date, the default turtle
// gets the program's own shape (graphics/shape_primitives.h), and the first turtle is
// made.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

void InstallTurtleGraphics();
// The part of it that the graphics window needs of the turtles, the mouse, the boxes,
// the ruler and the pickers (graphics/graph_window.h), for a window made on its own.
void InstallGraphWindowParts();
// The part of it that the interpreter's start-up and the reset of the whole system call
// (core/services/turtle_graphics_unit.h), for turtles tested without the rest.
void InstallTurtleGraphicsUnit();
// The globals' start values, before any window or heap exists.
void InitTurtleMotionUnit();
// Needs the heap. Allocates.
void InitTurtleGraphics();

}  // namespace tav
