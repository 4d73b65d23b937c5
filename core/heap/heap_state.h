#pragma once
// The heap object: every record that the collector and the allocator keep together, in
// one object, `gHeap` (defined in cell_heap.cpp). Its members are reached directly: a
// member of a global object is read at a fixed address as a global of its own is, so
// the evaluator's paths hold no pointer to the heap. Its parts, each with its one owner
// (and the header that states its rules):
//   clock      moves on with every collection and set-up (collector.cpp)
//   stacks     the operand and operator stacks (stacks.cpp, stacks.h)
//   freeLists  the stacks' popped cells, for reuse (stacks.cpp, free_lists.h)
//   roots      the root stack, TempSt and TempOp, the roots of their own (roots.cpp,
//              roots.h)
//   regions    the chains, the queue, the reserve, the counters and the collection under
//              way (cell_heap.cpp, below)
//   notes      the notes of references between regions (region_notes.cpp,
//              region_notes.h)
//   host       the host blocks and the limit they count against (heap_blocks.cpp,
//              heap_blocks.h)
//   selectors  the tables by selector (heap_regions.cpp, region.h)
//   front      the text word that words grow at the front of (core/data/word_joins.cpp,
//              core/data/word_joins.h; the heap's release sets it back)
// and beside them, in this header, the allocation that needs no collection, inline for
// the constructors.
//
// Invariants:
// - `regions.cellRegions` and `regions.nameRegions` are the newest regions of their
//   chains; every cell but a name record is allocated at the used end of `cellRegions`,
//   whose block `selectors.newestCellSelector` mirrors at every change (region.h).
// - `maxRegion`, `mergeLimit`, `lowWater` and `delayNumerator` are set once by InitHeap
//   from the free memory and stay for the heap's life.
// - `allocationCounter` counts every byte asked of the heap in both chains since its
//   set-up; a queued region is due when it reaches the region's deadline.
// - The reserve is one freed block kept counted (its selector, handle and capacity), or
//   none (reserveBlock 0); it holds no cells.
// - `written` holds the operand cells and frames of older regions into which a reference
//   to a younger cell was written: the only cells of those kinds that may point younger.
// - While `regions.collecting`, nothing allocates, the free lists are empty and
//   `regions.collection` names the region collected and its destination.
// - InitHeap sets every part up anew, after releasing the heap before, so that a test
//   sets the whole heap back with it. Only what is meant to outlive a heap stays: the
//   clock and each selector's `regionEnds`, which only move on, the host's table of
//   blocks and the room of the notes' tables, kept for the next heap, and the roots of
//   their own that a unit registered.
// Besides the object, core/heap/ keeps only what one unit uses alone: the source of the
// blocks (heap_blocks.cpp), the region objects kept for reuse (heap_regions.cpp) and what
// the check of a collection in place met (collector.cpp).

#include <cstdint>
#include <deque>
#include <source_location>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/heap/region.h"
#include "core/heap/value.h"

namespace tav {

// The two stacks (gHeap.stacks; what they keep true: core/heap/stacks.h). Owned by
// stacks.cpp (InitStacks empties them); the evaluator pushes and pops through the
// functions of stacks.h, and unwinding sets the tops back.
struct Stacks {
  Value stack;                 // `Stack`: the operand chain, top first
  Value opStack;               // `OpStack`: the frame chain, top first
  int32_t procedureDepth = 0;  // `ProcedureDepth`: the procedure frames on `OpStack`
  Value innermostLoop;         // the innermost loop frame, or null (stacks.h)
};

namespace stacks_detail {

// The free lists of the two stacks' cells (gHeap.freeLists; what they keep true:
// core/heap/free_lists.h).
struct FreeLists {
  Value operands;
  Value frames;
};

}  // namespace stacks_detail

constexpr int kRootStackSize = 150;
constexpr int kTempTableSize = 16;

#if TAVRINO_CHECK_REFS
using RootPlace = std::source_location;
#else
// Nothing, in the shape of std::source_location's default argument.
struct RootPlace {
  static constexpr RootPlace current() { return {}; }
};
#endif

// An entry registers one variable, or every element of a vector. A vector's entry points
// to the tables' `manyMarker` as its variable, which the collector sets to the selector of
// the region it collects before it walks the stack: one comparison of each entry's
// variable then tells both the variables into the region and the vectors from the rest.
struct RootEntry {
  Value* single = nullptr;              // the variable, or the marker of a vector
  std::vector<Value>* many = nullptr;   // the vector, or null
  [[no_unique_address]] RootPlace where;
};

struct OwnRoots;

// The three tables of roots (gHeap.roots; what they hold: core/heap/roots.h). Owned by
// roots.cpp; ResetRootTables empties them, and a catch point cuts the root stack back to
// the depth it saved.
struct RootTables {
  RootEntry rootStack[kRootStackSize];  // `RootStack`, the oldest entry first
  int depth = 0;                        // its entries in use
  Value* tempSt[kTempTableSize];        // `TempSt`; entry 0 is `Stack`
  int tempStCount = 0;
  Value* tempOp[kTempTableSize];        // `TempOp`; entry 0 is `OpStack`
  int tempOpCount = 0;
  Value manyMarker;                     // what a vector's entry points to (see RootEntry)
  const OwnRoots* own = nullptr;        // the roots of their own, registered (roots.h)
};

namespace heap_detail {

// What moves on with every collection. Owned by the collector (collector.cpp); the
// heap's set-up and release move `generation` on too.
struct CollectionClock {
  // Grows with every collection and every set-up of the heap, never goes back.
  uint64_t generation = 1;
  // The epoch that checked builds stamp every Value with: a Value of another epoch is
  // stale, but for one into a name region.
  uint32_t epoch = 1;
};

// The collection under way: the region collected and its destination.
struct Collection {
  Region* from;
  uint16_t fromSel;
  uint8_t* fromMem;
  Region* to;
  uint8_t* toMem;
  uint16_t toSel;
  uint16_t fromNumber;
};

// The regions' record (gHeap.regions): the heap's options, its two chains, the collection
// queue and schedule, the reserve, the counters that the dump shows and the collection
// under way; what it keeps true stands at the top. Owned by cell_heap.cpp, which sets it
// up and resets it; the collector, the regions and the constructors keep its chains and
// counters.
struct RegionState {
  RegionState() = default;
  // The head of the cell chain mirrors its region's selector there.
  explicit RegionState(uint16_t* newestCellSelector) : cellRegions(newestCellSelector) {}

  // Whether a region whose cells would keep their places may be collected in place.
  bool collectInPlace = true;
  bool stress = false;

  ChainHeadVar cellRegions;  // newest cell region
  ChainHeadVar nameRegions;                                      // newest name region
  CollectionQueue queue;
  uint64_t queuings = 0;

  uint16_t maxRegion = 0, mergeLimit = 0, lowWater = 0;
  uint32_t delayNumerator = 0;
  static constexpr uint32_t kDelayDivisor = 3;

  uint16_t reserveBlock = 0;  // its selector, 0 when there is no reserve
  uint16_t reserveHandle = 0;
  uint16_t reserveCapacity = 0;

  uint64_t allocationCounter = 0;
  uint32_t createdImages = 0, deletedImages = 0;
  uint64_t collections = 0;
  uint64_t collectionsInPlace = 0;
  // Operand cells and frames in older regions into which a reference was written after
  // they were made: the only cells of those kinds that may point to younger cells.
  std::unordered_set<uint32_t> written;
  bool collecting = false;
  Collection collection{};  // while `collecting`
  bool initialised = false;
};

// Where words grow at their front (gHeap.front; the rule: core/data/word_joins.h). Owned
// by core/data/word_joins.cpp; ReleaseHeap sets it back. Each cell is named by its address
// and what RegionEnds of its selector was when it was noted: while that stays the same,
// the cell stays where it is and the address names it still.
struct FrontRoom {
  // The text word filled from its end whose bytes before `from` no word covers.
  uint32_t text = 0;  // 0 for none
  uint32_t textEnds = 0;
  uint16_t from = 0;
  // The word made last by a join before a word, copied with no room: a join before it
  // again gives its copy the room.
  uint32_t made = 0;  // 0 for none
  uint32_t madeEnds = 0;
};

// The list noted into last: most notes come in runs between the same two regions.
struct LastIncoming {
  Region* target = nullptr;
  uint16_t source = 0;
  std::vector<uint16_t>* list = nullptr;
};
// A few of them, by the target's selector: a frame refers to a procedure's text in one
// region and to bindings in another, so notes alternate between targets.
constexpr unsigned kLastIncomingWays = 4;

// Cells noted lately as referring into an older region, with that region's block: a
// frame or operand cell taken again from its free list mostly gets the same references
// again, and its offset is in that region's list already. An entry holds while its stamp
// is the current one; the stamp moves on wherever the lists may change.
struct NotedCell {
  uint32_t cell = 0;
  uint16_t target = 0;
  uint32_t stamp = 0;
};
constexpr unsigned kNotedCellsBits = 10;

// The notes besides those each region holds (gHeap.notes; what they keep true:
// core/heap/region_notes.h). Owned by region_notes.cpp; the heap's release empties the
// tables of the selectors handed out.
struct RegionNotes {
  LastIncoming lastIncoming[kLastIncomingWays];
  NotedCell notedCells[1u << kNotedCellsBits];
  uint32_t notedStamp = 1;
  // Whether an entry of lastIncoming was filled since they were last forgotten. Every
  // entry of notedCells is made after a note, and the first note after they were
  // forgotten fills an entry, so while this is clear there is nothing to forget.
  bool lastIncomingFilled = false;
  // For each selector, the blocks of the regions whose `incoming` may hold it as a
  // source, so that freeing a region finds the notes about its cells without visiting
  // every region. An entry can outlive its region; dropping the notes of a freed source
  // from whatever region holds the block later is right too, since none of its cells
  // remain. (Both tables, by selector, grow with the selectors handed out.)
  std::vector<std::vector<uint16_t>> feeds;
  // By selector of a cell region: the name records that refer into it. Every record with
  // a field into the region is listed; a listed record may no longer refer into it, or
  // be listed twice. A collection forwards the fields of the records listed for the
  // region it collects instead of scanning every name region, which a large workspace
  // makes costly.
  std::vector<std::vector<uint32_t>> nameRecordsInto;
  // By selector: how many times a collection in place cleared the region's set
  // cellsWritten mark, so that a mark clear now and at an earlier moment tells that no
  // cell of the region was written between.
  std::vector<uint32_t> writtenCleared;
};

// A host block (core/heap/heap_blocks.h).
struct Block {
  uint8_t* mem = nullptr;
  uint32_t size = 0;  // header + capacity, as counted against the limit
  Region* region = nullptr;
};
// The table of blocks is zeroed memory of the host's.
static_assert(std::is_trivially_copyable_v<Block> && std::is_trivially_destructible_v<Block>);

// The numbers from 1 to 65535 that blocks are known by (selectors, handles): from 1 up at
// first, then the one given back last first. First-in first-out, from 65535 down
// and then in the order given back, makes a number come back as late as it can.
class NumberPool {
 public:
  void Reset(bool firstInFirstOut) {
    fifo_ = firstInFirstOut;
    fresh_ = fifo_ ? 65535 : 1;
    given_.clear();
  }
  // 0 when every number is in use.
  uint16_t Take() {
    if (fifo_) {
      if (fresh_ >= 1) return static_cast<uint16_t>(fresh_--);
      if (given_.empty()) return 0;
      const uint16_t h = given_.front();
      given_.pop_front();
      return h;
    }
    if (!given_.empty()) {
      const uint16_t h = given_.back();
      given_.pop_back();
      return h;
    }
    if (fresh_ > 65535) return 0;
    return static_cast<uint16_t>(fresh_++);
  }
  void Give(uint16_t h) { given_.push_back(h); }

 private:
  bool fifo_ = false;
  uint32_t fresh_ = 1;  // the next never handed out
  std::deque<uint16_t> given_;
};

// The host blocks and what they count against the limit (gHeap.host; what they keep true:
// core/heap/heap_blocks.h). Owned by heap_blocks.cpp; the heap's release resets it and
// keeps the table for the next heap.
struct HostBlocks {
  Block* blocks = nullptr;              // by selector, 65536 once the heap is made
  NumberPool selectors;                 // reused first-in first-out under stress
  uint32_t selectorsEnd = 1;            // past the highest selector handed out
  NumberPool handles;
  std::deque<uint16_t> handlesWaiting;  // given back under stress, not yet reusable
  std::deque<uint16_t> poisoned;        // freed blocks kept poisoned under stress

  uint64_t memoryInUse = 0;
  // What blocks may use in all: the configured limit, or more for a while when live
  // data fill it (LeaveRoomToRecover).
  uint64_t limit = 0;
  // What the host gave when it first refused more: the heap never holds more after
  // that, and leaves room below it to recover, until the host gives again.
  uint64_t hostCeiling = UINT64_MAX;
  // What the heap was set up with: the limit it was given, the room to recover from an
  // out of memory (two fresh regions: one for the line and the report, one for a copy),
  // and whether freed blocks wait poisoned (stress mode).
  uint64_t configuredLimit = 0;
  uint64_t recoveryRoom = 0;
  bool poisonFreed = false;
};

// The heap's tables by selector, which the inline accessors of cells read with one
// lookup at a fixed address. Zero until the heap is set up. Owned by the regions
// (heap_regions.cpp), which set a selector's entries up with its region and move them on
// when the region goes; the blocks keep `blockMem`, SetRef and the collector the counts
// and marks. The heap's release resets the entries of every selector handed out.
struct SelectorTables {
  // The host address of every region's block.
  uint8_t* blockMem[65536];
  // Region numbers; a reference between regions of different age is noted for the
  // collector. Name regions, the reserve and selectors without a region read as
  // kNoRegionNumber.
  uint16_t regionNumber[65536];
  // How many reference fields of name records point into that region, so that a
  // collection scans the name regions only when some record refers into the region it
  // collects. Kept by SetRef and by the collector; entry 0, for null, counts nothing.
  uint32_t nameRecordRefs[65536];
  // Set when a reference field of a cell of that region was written after the cell was
  // made (cleared when the region is made). A collection in place follows the map of the
  // region's references that its last collection made only while this is clear.
  bool cellsWritten[65536];
  // Moves on whenever the cells of the selector's region may move (RegionEnds).
  uint32_t regionEnds[65536];
  // The selector of the newest cell region (0 without a heap), kept by the heap at every
  // change of its cell chain.
  uint16_t newestCellSelector;
};

}  // namespace heap_detail

// The heap object. The members' order puts the small records that the evaluator reads
// on every step first and the tables by selector last.
struct Heap {
  heap_detail::CollectionClock clock;
  Stacks stacks;
  stacks_detail::FreeLists freeLists;
  RootTables roots;
  heap_detail::RegionState regions{&selectors.newestCellSelector};
  heap_detail::RegionNotes notes;
  heap_detail::HostBlocks host;
  heap_detail::SelectorTables selectors;
  heap_detail::FrontRoom front;
};
extern Heap gHeap;

// Builds Values with the current epoch; the only place that may.
class HeapAccess {
 public:
  static Value Make(uint32_t raw) {
    Value v;
    v.raw_ = raw;
#if TAVRINO_CHECK_REFS
    v.epoch_ = gHeap.clock.epoch;
#endif
    return v;
  }
  static void Refresh(Value& v, uint32_t raw) {
    v.raw_ = raw;
#if TAVRINO_CHECK_REFS
    v.epoch_ = gHeap.clock.epoch;
#endif
  }
};

namespace heap_detail {

// AllocateCellsWithoutCollecting, inline for the constructors.
[[gnu::always_inline]] inline Value TakeCellsWithoutCollecting(uint32_t n) {
  if (gHeap.regions.stress || gHeap.regions.collecting) return Value();
  Region* r = gHeap.regions.cellRegions;
  if (FreeBytes(r) < n) return Value();
  uint64_t counter = gHeap.regions.allocationCounter + n;
  if (!gHeap.regions.queue.empty() && static_cast<int64_t>(counter) >= gHeap.regions.queue.front().deadline) return Value();
  gHeap.regions.allocationCounter = counter;
  uint32_t raw = (uint32_t(r->block) << 16) | r->used;
  r->used = static_cast<uint16_t>(r->used + n);
  return HeapAccess::Make(raw);
}

}  // namespace heap_detail
}  // namespace tav
