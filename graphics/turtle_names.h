#pragma once
// Turtle names: compared with the interpreter's character folding, and the first turtle
// of a name in the turtle list (graphics/turtle_list.h, which keeps the list and its
// lookups that remember what they saw). Nothing here allocates or changes a turtle.

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

bool SameTurtleName(const ByteString& a, const ByteString& b);
// The turtle's name (at most 16 characters) compared in place, as SameTurtleName compares.
bool TurtleHasName(Value turtle, const ByteString& name);
// The first turtle of that name (the text is not cut), or 0.
Value FindTurtle(const ByteString& name);

}  // namespace tav
