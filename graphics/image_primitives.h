#pragma once
// The primitives of image values and image files, which the turtle group's dispatcher
// hands on: `image?`, `emptyimage`, `loadimage` and `saveimage`. They take their inputs
// from the operand stack and report errors through the error state, as every primitive.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// Runs the primitive when `code` is one of these and answers true, with its output (or
// null) in `*result`; false leaves everything as it was. Allocates.
bool RunImagePrimitive(uint16_t code, int inputCount, Value* result);

}  // namespace tav
