#pragma once
// The free lists of operand cells and frames: cells popped from the operand and operator
// stacks (core/heap/stacks.h), reused before new ones are allocated.
//
// Invariants:
// - Each list holds only cells of the newest cell region, linked through their next
//   fields, so that a cell taken again keeps every chain youngest at its top.
// - The collector empties both at the start of every collection: the cells die with their
//   region or move with it, and a list would name them where they were.
// Owned by core/heap/stacks.cpp; the collector only empties it.

#include "core/heap/value.h"

namespace tav::stacks_detail {

struct FreeLists {
  Value operands;
  Value frames;
};
extern FreeLists gFreeLists;

}  // namespace tav::stacks_detail

namespace tav {

// Called by the collector.
inline void EmptyFreeLists() { stacks_detail::gFreeLists = {}; }

}  // namespace tav
