#pragma once
// The dispatcher of the file and system primitives (codes 30 to 68 but 63, 313, 314 and
// 319 to 323): procedure definition and listing (definition_primitives.h), Logo source
// files and folders (source_files.h, folders.h), libraries (library_files.h), the
// windows of the environment (the buttons window, lessons, the debugger, the file
// editor, the chooser, the main window's place), files, starting other programs, screen
// points, and 16-bit bit operations. This unit holds the primitives no other unit owns.
//
// Contract: each primitive takes exactly its inputs from the operand stack and reports
// failure only through the error state; after it, an error with no failing primitive
// recorded records its code. An unknown code writes "??????" on the text window's
// output.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

Value DispatchFilePrimitive(uint16_t code, int inputCount);
// Installs the dispatcher for the codes of the group.
void InstallFilePrimitives();

}  // namespace tav
