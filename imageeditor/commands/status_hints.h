#pragma once
// The status line's hints: the text the status line shows for the command, the field or
// the part of the window under the pointer.

#include "platform/byte_string.h"

namespace tav::paint {

// The hint of a command, a field or a hint area (the colour cell's value for the cell
// commands 101 and 102).
ByteString HintText(int command, int cellValue);

}  // namespace tav::paint
