#pragma once
// The shape, phase and stamp primitives, which the turtle group's dispatcher hands on: a
// turtle's shape (an image of up to 250 phases, drawn with the hot spot of the current
// phase on the turtle's position) and its phase, the tint that shows the shape colour in
// the pen colour, printing the current phase onto the paper (`stamp`), putting an image
// down and cutting one out of the paper, and the hot spots and sizes of images.
//
// A turtle's phase follows its heading unless its phase mode is on; phase 1 is drawn for
// heading 0 and the phases follow clockwise (PlaceTurtle, graphics/redraw_batch.h).
//
// The default shape, which every turtle wears until it is given another, is the program's
// data resource "TURTLE" (graphics/program_data.h), read at start-up with the image-file
// reader.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// Start-up: the default turtle gets the built-in shape; without one (or when it cannot be
// read) it has none. Allocates.
void LoadDefaultShape();

// Runs the primitive when `code` is one of this group and answers true, with its output
// (or null) in `*result`; false leaves everything as it was.
bool RunShapePrimitive(uint16_t code, int inputCount, Value* result);
// The first `count` phases of the named image file, read with the wait cursor; the name
// in use is put back afterwards. Null with the error set on failure. Allocates.
Value ReadNamedImage(Value name, int count);

}  // namespace tav
