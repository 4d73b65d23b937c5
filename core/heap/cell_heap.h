#pragma once
// CellHeap: the collected heap that holds every Logo value, name, frame, turtle and
// image phase.
//
// The heap is a chain of cell regions (newest first) and a chain of name regions. A
// region is one block of at most 64 KB; cells are allocated one after the other at the
// used end of the newest region of their chain and never freed one by one. A region is
// reclaimed by a copying collection that moves its live cells into a fresh region (or
// into its grown older neighbour) and gives the old block back. Older cell regions wait
// in `CollectionQueue` for their deadline, which backs off with every collection they
// survive. Name regions are never collected.
//
// Invariant: a reference stored in a cell points into the same region, an older one, or
// a name region. References from older cells to younger ones exist only in the roots:
// name records, turtles, operand cells and frames (walked through their chains), and
// registered variables. Cells are filled once when made, so lists are built from the
// back: a cell whose next field is set after a younger cell was allocated breaks this.
//
// Any call that allocates can collect, and a collection moves cells: a Value kept in a
// C++ variable across an allocation must be registered (core/heap/roots.h). Functions that
// allocate are named New..., Make..., Push... or say so.
//
// This header is the heap's public face: set-up, the dump and what tests read; it brings
// allocation (heap_allocation.h), the constructors (cell_constructors.h), the check
// (heap_verify.h) and the roots (roots.h) with it. Inside, one unit a concern, each
// header opening with what it keeps true, lowest first: cell_walk (sizes and reference
// fields of cells), heap_blocks (host blocks and the memory limit), region (a region,
// the chains' heads, the collection queue), heap_state (the heap's own record),
// region_notes (the notes of references between regions), heap_regions (making, freeing
// and queuing regions), collector (one collection), heap_allocation; none includes a
// unit above it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/heap/cell_constructors.h"
#include "core/heap/cell_layout.h"
#include "core/heap/heap_allocation.h"
#include "core/heap/heap_state.h"
#include "core/heap/heap_verify.h"
#include "core/heap/roots.h"
#include "core/heap/value.h"

namespace tav {

struct HeapOptions {
  // The global memory the heap may use in all (blocks of regions and the reserve).
  // The sizes of new regions follow from it as they do from the system's free memory.
  // Several times what the system had to offer; a runaway recursion fills it in a few
  // seconds and ends in the out-of-memory error.
  uint64_t memoryLimit = 32u << 20;
  // The free memory the sizes of regions are chosen from; 0 = the limit.
  uint64_t freeMemoryAtStart = 0;
  // Collect every region at every allocation and check the heap after each collection.
  // When unset, the environment variable TAVRINO_GC_STRESS=1 turns it on.
  bool stress = false;
  // Collect a region whose cells would all keep their places by leaving them where they
  // lie, under the region's selector, instead of copying them cell by cell; every
  // region's figures and handles end the same either way.
  bool collectInPlace = true;
};

// Statistics for tests and the heap dump.
struct HeapStats {
  uint64_t allocationCounter;
  uint32_t createdImages, deletedImages;
  uint16_t maxRegion, mergeLimit, lowWater;
  int cellRegions, nameRegions, queued;
  uint64_t collections;  // all collections since start
  uint64_t collectionsInPlace;  // of which the regions collected in place
  uint64_t memoryInUse;
};

struct RegionInfo {
  uint16_t number, collections, used, capacity;
  uint16_t handle;    // of the region's global memory block, as the dump shows it
  uint16_t selector;  // that references into the region carry
  int64_t deadline;
  bool queued;
};

// Sets up the heap, the stacks and the root tables, with the roots of their own that a
// unit above registered (core/heap/roots.h: the turtle list and the turtle template, made
// as the last step). A heap set up before is released first. False when a region cannot
// be made. Allocates.
bool InitHeap(const HeapOptions& options = {});
// Releases every block and every phase bitmap. For tests and the end of the program.
void ReleaseHeap();

// The diagnostic dump, lines ending in "\n".
std::string HeapDump();

HeapStats GetHeapStats();
// Changes with every collection and every set-up of the heap, and only then: a cell
// stays at its address while it stays the same.
inline uint64_t CollectionCount() { return gHeap.clock.generation; }
// Changes whenever the cells of the selector's region may move (its region copied into
// another, or the release of the heap), and only then: a cell of that region stays at its
// address while this stays the same.
inline uint32_t RegionEnds(uint16_t selector) { return gHeap.selectors.regionEnds[selector]; }
// Cell regions from the newest, then name regions.
std::vector<RegionInfo> CellRegionInfo();
std::vector<RegionInfo> NameRegionInfo();
// The handles of the queued regions' blocks in the order they will be collected.
std::vector<uint16_t> CollectionQueueOrder();
bool HeapStressMode();
// Between InitHeap and ReleaseHeap: whether there is a heap to make values in.
bool HeapIsSetUp();

// Whether the reference lies in a region that collections move (not a name region).
bool IsMovableRef(Value v);
// IsInNewestRegion(cell), whether the cell lies in the newest cell region, is in
// core/heap/cell_layout.h.

}  // namespace tav
