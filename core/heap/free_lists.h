#pragma once
// The free lists of operand cells and frames (gHeap.freeLists): cells popped from the
// operand and operator stacks (core/heap/stacks.h), reused before new ones are allocated.
//
// Invariants:
// - Each list holds only cells of the newest cell region, linked through their next
//   fields, so that a cell taken again keeps every chain youngest at its top.
// - The collector empties both at the start of every collection: the cells die with their
//   region or move with it, and a list would name them where they were. For the same
//   reason it forgets the innermost loop frame that core/heap/stacks.h remembers.
// Owned by core/heap/stacks.cpp; the collector only empties it.

namespace tav {

// Called by the collector: empties both lists and forgets the innermost loop frame.
void EmptyFreeLists();

}  // namespace tav
