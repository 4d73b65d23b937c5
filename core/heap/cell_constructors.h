#pragma once
// The cell constructors: every cell but operand cells and frames (core/heap/stacks.h) is
// made here, and the phases' bitmaps are given back here.
//
// Invariants:
// - Each constructor writes every field of its cell before anything else can allocate.
//   Its reference inputs are rooted while it may collect; a cell taken without a
//   collection needs no roots, since nothing moved.
// - A new cell is the youngest of the heap, so a reference it holds into an older region
//   is noted for that region's collection as it is written.
// - Every `Phase` cell lies on the phase chain of its region from the moment it is made;
//   `CreatedImages` counts the phases made. A phase whose bitmaps were given back holds
//   handle 0 for each, so that nothing deletes them twice.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

Value NewListCell(uint8_t layout, Value element, Value next);
Value NewWordNode(uint8_t subtype, uint16_t length);  // capacity max(length, 4); bytes zero
// The whole number word that NewWordNode(kWordWhole, 4) and a SetI32 of its data make.
Value NewWholeWord(int32_t value);
// As NewWordNode, but the bytes are left for the caller, who writes all `length` of them
// before the next allocation; the rest of the capacity is zero.
Value NewWordNodeToFill(uint8_t subtype, uint16_t length);
// NewWordNodeToFill(kWordText, length), with as much more capacity, up to
// `wantedCapacity`, as the newest cell region has room for after it: the spare capacity
// takes no collection and no error of its own. The spare bytes are zero.
Value NewTextWordWithRoom(uint16_t length, uint16_t wantedCapacity);
Value NewJoinedWord(uint8_t lead, uint16_t totalLength, Value rest);
Value NewNameRecord();
Value NewSavedBinding(uint8_t savedFlags, Value nameRecord, Value oldValue, Value next);
// Writes the saved binding that NewSavedBinding would make into `cell`: bytes that
// AllocateCellsWithoutCollecting gave, where bindings made one by one would lie. Allocates
// nothing.
Value FillSavedBinding(Value cell, uint8_t savedFlags, Value nameRecord, Value oldValue, Value next);
// The n > 0 bindings that n calls of NewSavedBinding in turn would make, each the next of
// the one after it (the last made is returned), when they need no collection. Otherwise
// null, and nothing changed: the caller then makes them one by one.
Value NewSavedBindingsWithoutCollecting(int n, const uint8_t* savedFlags, const Value* nameRecords,
                                        const Value* oldValues, Value next);
Value NewPhase(uint16_t colourBitmap, uint16_t maskBitmap);

// Deletes the bitmaps of the image's phases and makes it the empty image.
void FreeImageBitmaps(Value image);
// At exit: the bitmaps of every phase in every region.
void DeleteAllPhaseBitmaps();

}  // namespace tav
