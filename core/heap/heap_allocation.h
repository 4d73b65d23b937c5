#pragma once
// Allocation: every cell is taken at the used end of the newest region of its chain, and
// a collection, when one is due, runs first.
//
// Invariants:
// - Every byte asked for counts in `AllocationCounter`, whether or not it was had.
// - Before the cells are taken, the newest region is collected when it lacks room, or
//   the first queued region whose deadline the counter reached; a new newest region is
//   made when the collected one stays too full, and the old one queued.
// - A request that cannot be met after a whole clean is error 9 (out of memory) at the
//   current catch point, or internal error 1024 before one exists: nothing is returned
//   that the caller could not fill.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

enum class Chain { kCells, kNames };

// `bytes` fresh bytes at the used end of the chain's newest region; the caller fills
// them before the next allocation. Out of memory: error 9 at the current catch point,
// or internal error 1024 before one exists.
Value CleanIfNeeded(uint32_t bytes, Chain chain);

// CleanIfNeeded(bytes, Chain::kCells) when it would neither collect nor fail: the same
// bytes, counted alike. Otherwise null, and nothing changed. A constructor that gets its
// cell here need not root its inputs, since nothing moved.
Value AllocateCellsWithoutCollecting(uint32_t bytes);

// The whole cell chain, twice, then the queue rebuilt from scratch. Collects.
void BigClean();
// Called by the top level before each line. When live data (a list held in a variable)
// fill the memory limit, out of memory would refuse even the report, the reading of the
// next line and the `make` or `erall` that frees the data: the limit then grows to leave
// room for a line beyond what is live, and is the configured one again once use falls.
// So each typed line can take at most that room more; a running program gets none.
// May collect.
void LeaveRoomToRecover();

}  // namespace tav
