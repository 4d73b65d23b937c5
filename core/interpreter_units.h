#pragma once
// Where the interpreter's units are wired together at start-up: the dispatcher of every
// primitive group and the start of the text units. One place, so that a new group or
// unit is added here and nowhere else.

namespace tav {

// Installs the dispatcher of every group of built-in primitives.
void InstallPrimitiveGroups();
// The text buffers, the line sources and the greeting. False when a buffer cannot be made.
bool StartTextUnits();

}  // namespace tav
