#pragma once
// The box primitives of the told turtles: `setboxmode` turns boxes on and off, `setbox`
// sets their properties from a list of property words and values, `getbox` reports the
// first told box's properties (all of them, or the one a word names). The property words
// are English, or while the second primitive language is on also their localised texts.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// Runs the primitive when it is one of these three; false otherwise.
bool RunBoxPrimitive(uint16_t code, int inputs, Value* result);

// The last point of the mouse in the drawing area (area pixels), as the graphics window
// saw it: the mouse property of `getbox`.
void NoteBoxMousePoint(int x, int y);

}  // namespace tav
