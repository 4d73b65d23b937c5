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
// gets its shape, and the first turtle is made.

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

// The default turtle's shape until the program's own turtle picture is built in: 24
// phases of 25 x 25 pixels, phase k an outlined triangle pointing at heading 15(k - 1),
// its hot spot in the middle. Allocates.
Value MakeStandInTurtleShape();

}  // namespace tav
