#pragma once
// The turtle primitives' one handler: every code of the turtle group reaches the
// graphics through DispatchTurtlePrimitive, which takes and checks the inputs of the
// simple primitives, runs the worker, and finishes every call the same way: a failing
// primitive is named in the error state when none is yet, and the redraw batch is left
// closed, also after an error.
//
// A primitive that changes what is drawn works on every told turtle inside one redraw
// batch: InvalidateTurtle, the change, PlaceTurtle, then one FlushRedraw. With nobody
// told the movers and setters do nothing and report nothing; the reporters of the first
// told turtle fail with error 32.
//
// Positions and headings are kept as 6-byte reals; a number too large for one (or a
// target that overflows) is the floating-point fault (error 28), which leaves for the
// catch point once the batch is closed.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// The options read here (core/primitives/logo_options.h): "showturtle" (after a pen-down move,
// re-place the shown turtles that were not told, so that they are composed over the new
// lines) and "stepping" (the step dialog before forward, back, left and right).

Value DispatchTurtlePrimitive(uint16_t code, int inputCount);  // Allocates.
// Installs DispatchTurtlePrimitive for every code of the turtle group.
void InstallTurtlePrimitives();

}  // namespace tav
