#pragma once
// The start of turtle graphics, and its wiring into the interpreter and the frame.
//
// InstallTurtleGraphics runs before the program starts: it hands the interpreter the
// turtle primitives' dispatcher and the start-up below (core/services/turtle_graphics_unit.h), the
// selection service of `ask` and `each` (core/services/turtle_selection.h), the `image`
// primitive (core/services/image_services.h), and the frame the
// maker of the graphics window (frame/graphics_area_service.h). The interpreter then runs
// InitTurtleGraphics once the heap exists: the empty image and the selection's
// references become roots, the area extents are brought up to date, the default turtle
// gets the program's own shape (graphics/shape_primitives.h), and the first turtle is
// made.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// How `getimage` makes the mask of the picture it cuts: 0..2.
extern uint8_t ImageMode;

void InstallTurtleGraphics();
// The globals' start values, before any window or heap exists.
void InitTurtleMotionUnit();
// Needs the heap. Allocates.
void InitTurtleGraphics();

}  // namespace tav
