#pragma once
// Lists: the constructions the primitives share. A list is a chain of list cells that
// is never changed once built; an operation that yields a changed list builds new cells
// for the changed part and may share the unchanged tail of an input. Lists are built
// from the back (each new cell in front of the ones already made), which keeps the
// heap's rule that a cell never points to a younger one. Every cell made here has
// layout byte 0.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// Pop n values from `Stack` (the last input on top) into a list in input order.
Value MakeList(int n);
// As MakeList, but a list input contributes its elements and the empty list nothing.
Value MakeSentence(int n);
// New cells with the elements of the non-empty list a, followed by b itself. Allocates.
Value AppendLists(Value a, Value b);
Value CopyAllButLast(Value list);  // Allocates.
Value CopyFirstN(int n, Value list);  // Allocates.
Value ReverseList(Value list);  // Allocates.
// The line breaks the reader recorded in the cells of a line and of the lists inside it,
// the line's own cells counted only up to the cell `stop` (all of them when null).
// However deep the lists nest, it costs no native depth; it allocates nothing.
uint32_t LineBreaksUpTo(Value line, Value stop = Value());
// Equality of two non-list values, and deep equality of any two values.
bool AtomsEqual(Value a, Value b);
bool ValuesEqual(Value a, Value b);  // Allocates.

}  // namespace tav
