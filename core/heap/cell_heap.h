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

#include <cstdint>
#include <string>
#include <vector>

#include "core/heap/cell_layout.h"
#include "core/heap/value.h"

namespace tav {

enum class Chain { kCells, kNames };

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

constexpr int64_t kNever = INT64_MAX;

// Sets up the heap, the stacks, the root tables and the permanent values of the heap
// itself (the turtle list and the turtle template). A heap set up before is released
// first. False when a region cannot be made. Allocates.
bool InitHeap(const HeapOptions& options = {});
// Releases every block and every phase bitmap. For tests and the end of the program.
void ReleaseHeap();

// `bytes` fresh bytes at the used end of the chain's newest region; the caller fills
// them before the next allocation. Out of memory: error 9 at the current catch point,
// or internal error 1024 before one exists.
Value CleanIfNeeded(uint32_t bytes, Chain chain);

// CleanIfNeeded(bytes, Chain::kCells) when it would neither collect nor fail: the same
// bytes, counted alike. Otherwise null, and nothing changed. A constructor that gets its
// cell here need not root its inputs, since nothing moved.
Value AllocateCellsWithoutCollecting(uint32_t bytes);

// Constructors. Each writes every field of its cell.
Value NewListCell(uint8_t layout, Value element, Value next);
Value NewWordNode(uint8_t subtype, uint16_t length);  // capacity max(length, 4); bytes zero
// The whole number word that NewWordNode(kWordWhole, 4) and a SetI32 of its data make.
Value NewWholeWord(int32_t value);
// As NewWordNode, but the bytes are left for the caller, who writes all `length` of them
// before the next allocation; the rest of the capacity is zero.
Value NewWordNodeToFill(uint8_t subtype, uint16_t length);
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
void MakeDefaultTurtle();
Value CloneDefaultTurtle();  // Allocates.

// The whole cell chain, twice, then the queue rebuilt from scratch. Collects.
void BigClean();
// Called by the top level before each line. When live data (a list held in a variable)
// fill the memory limit, out of memory would refuse even the report, the reading of the
// next line and the `make` or `erall` that frees the data: the limit then grows to leave
// room for a line beyond what is live, and is the configured one again once use falls.
// So each typed line can take at most that room more; a running program gets none.
// May collect.
void LeaveRoomToRecover();

// Deletes the bitmaps of the image's phases and makes it the empty image.
void FreeImageBitmaps(Value image);
// At exit: the bitmaps of every phase in every region.
void DeleteAllPhaseBitmaps();

// The diagnostic dump, lines ending in "\n".
std::string HeapDump();

// The first turtle of the turtle list, and the template every new turtle copies.
extern Value TurtleList;
extern Value DefaultTurtle;

HeapStats GetHeapStats();
namespace heap_detail {
extern uint64_t gGeneration;
}
// Changes with every collection and every set-up of the heap, and only then: a cell
// stays at its address while it stays the same.
inline uint64_t CollectionCount() { return heap_detail::gGeneration; }
namespace heap_detail {
extern uint32_t gRegionEnds[65536];
}
// Changes whenever the cells of the selector's region may move (its region copied into
// another, or the release of the heap), and only then: a cell of that region stays at its
// address while this stays the same.
inline uint32_t RegionEnds(uint16_t selector) { return heap_detail::gRegionEnds[selector]; }
// Cell regions from the newest, then name regions.
std::vector<RegionInfo> CellRegionInfo();
std::vector<RegionInfo> NameRegionInfo();
// The handles of the queued regions' blocks in the order they will be collected.
std::vector<uint16_t> CollectionQueueOrder();
bool HeapStressMode();
// Walks every region and checks tags, sizes and the direction of references. Internal
// error on a fault. Run after every collection in stress mode; tests call it too.
void VerifyHeap();

// Tells the collector that bytes of the cell were changed other than through SetRef (which
// tells it itself), so that it scans the cell's region again at its next collection.
void NoteCellsWritten(Value cell);

// Whether the reference lies in a region that collections move (not a name region).
bool IsMovableRef(Value v);
// IsInNewestRegion(cell), whether the cell lies in the newest cell region, is in
// core/heap/cell_layout.h.

}  // namespace tav
