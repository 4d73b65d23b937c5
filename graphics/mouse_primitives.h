#pragma once
// The mouse and turtle input primitives that the turtle group's dispatcher hands on:
// `mouse` (where the last mouse message of the graphics window was), `mousestate` (the
// buttons of the last message, the keys and the pointer now), `touched` (the topmost
// visible turtle under the last mouse point), `inside?` and `outside?` (a turtle or a
// point against a rectangle), `overlap?` and `overlapped` (turtles whose rectangles meet)
// `shapepos` (the rectangle the first told turtle occupies) and `setmousecursor`
// (graphics/mouse_cursors.h).
//
// A turtle occupies its screen rectangle when it is visible (shown, with a shape of at
// least one phase); otherwise, or when the rectangle is not sane, only the pixel of its
// position. Rectangles meet when they share a pixel, edges included.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// Runs the primitive when `code` is one of this group and answers true, with its output
// (or null) in `*result`; false leaves everything as it was.
bool RunMousePrimitive(uint16_t code, int inputCount, Value* result);

}  // namespace tav
