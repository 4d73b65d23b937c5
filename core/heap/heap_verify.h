#pragma once
// The checks of the heap: the walk of every region that stress mode runs after each
// collection and tests call, and the reference checks of checked builds.
//
// What VerifyHeap holds the heap to:
// - Every region's cells run from offset 0 exactly to its used end, each with a known tag
//   (never a forwarded cell once a collection ended); name records only in name regions.
// - Every reference points inside a region's used part, at a cell with a known tag; one
//   into an older cell region is listed in that region's `incoming`, and one into a
//   younger cell region comes only from a turtle, or from an operand cell or frame known
//   as written.
// - heap_detail::gNameRecordRefs counts the name records' fields into each cell region
//   exactly, and every record with such a field is listed for that region.
// - Operand and frame chains are youngest at their top.
// Any fault is the internal error kInternalHeapCheckFailed.

namespace tav {

// Walks every region and checks tags, sizes and the direction of references. Internal
// error on a fault. Run after every collection in stress mode; tests call it too.
void VerifyHeap();

}  // namespace tav
