#pragma once
// The collector: one collection moves the live cells of one region into a fresh region
// (or into its grown older neighbour), or leaves them where they lie when that gives the
// same result, and gives the old block back.
//
// Invariants:
// - While a collection runs (`gHeap.regions.collecting`) nothing allocates, and
//   `gHeap.regions.collection` names the region collected and its destination; otherwise it is
//   empty.
// - The roots are forwarded in one fixed order (operand chains, the roots of their own:
//   the turtles and their template, frame chains, written cells, registered variables,
//   name records, younger cells), which decides where the survivors lie: a region's
//   `.mem` figures depend on it.
// - A collection in place ends exactly as the copy cell by cell would have: the same
//   survivors at the same offsets, the same notes, the same figures.
// - Every collection moves gHeap.clock on (its epoch and generation), and only a
//   collection or a set-up of the heap does.

#include <cstdint>

#include "core/heap/region.h"

namespace tav::heap_detail {

enum class Outcome { kSkipped, kCopied, kMerged, kVanished };

// Collects one region that is not queued. `var` ends on the region holding the survivors
// (for a region that vanished, its younger neighbour).
Outcome CollectRegion(Region*& var, bool mayMerge, uint32_t smallThreshold);
// Collects the newest region of the chain without merging; the copy becomes the head.
void CollectNewest(ChainHeadVar& head, uint32_t smallThreshold);
// Collects every older cell region from the second newest to the oldest, a merged region
// again before its older neighbour.
void CollectOlderRegions(uint32_t smallThreshold);
// Queues every cell region but the newest, from the second newest to the oldest.
void RequeueAll();
// Stress mode: every region collected, then the heap checked.
void StressCollect();

// Deletes the bitmaps of the phase at `p` and sets its handles to 0, so that nothing
// deletes them twice.
void ReleasePhaseBitmaps(uint8_t* p);

}  // namespace tav::heap_detail
