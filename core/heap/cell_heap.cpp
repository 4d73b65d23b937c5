/*
 * Sets up, tears down and inspects the collected heap, whose whole record is one global object
 * shared with the allocator, the collector and the root tables. Set-up releases an earlier heap,
 * derives the region sizes from the memory on offer, makes a reserve and the first region of each
 * chain, and only then the stacks, roots and error state that rely on them. The remaining
 * functions read that record by walking the region chains from newest to oldest, and change
 * nothing in it.
 */
#include "core/heap/cell_heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_walk.h"
#include "core/heap/collector.h"
#include "core/heap/error_state.h"
#include "core/heap/heap_blocks.h"
#include "core/heap/heap_regions.h"
#include "core/heap/heap_state.h"
#include "core/heap/host_memory.h"
#include "core/heap/internal_error.h"
#include "core/heap/region_notes.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"

namespace tav {

Heap gHeap;

using namespace heap_detail;


// The test goes by the region that owns the selector's block, not by the cell: a selector without
// a region gives false, as does one of a name region.
bool IsMovableRef(Value v) {
  const Block& b = gHeap.host.blocks[v.selector()];
  return b.region && !(b.region->kind & kNameRegionKind);
}

// ---- Set-up ---------------------------------------------------------------------------

void ReleaseHeap() {
  // The generation moves on even when no heap is set up, so a cell address remembered against an
  // earlier count cannot pass as current after InitHeap.
  ++gHeap.clock.generation;
  ForgetLastIncoming();
  if (!gHeap.regions.initialised) return;
  // The phase chains run through cells inside the host blocks, so the bitmaps have to go before
  // the regions and the blocks do.
  DeleteAllPhaseBitmaps();
  for (Region* head : {gHeap.regions.cellRegions, gHeap.regions.nameRegions}) {
    while (head) {
      Region* older = head->older;
      delete head;
      head = older;
    }
  }
  const uint32_t used = ReleaseHostBlocks();
  DropSpareRegions();
  // This also clears `initialised`, so a second release stops at the early return, and InitHeap
  // has to set its options after releasing.
  gHeap.regions = RegionState{};
  gHeap.front = FrontRoom{};
  std::fill_n(gHeap.selectors.regionNumber, used, kNoRegion);
  std::fill_n(gHeap.selectors.nameRecordRefs, used, 0u);
  // A selector at or past `used` was not handed out since the last release, which moved
  // its count on.
  for (uint32_t sel = 0; sel < used; ++sel) ++gHeap.selectors.regionEnds[sel];
  // The notes table can be shorter than the count of used selectors, hence the smaller of the two
  // as the bound.
  for (uint32_t sel = 0; sel < std::min<size_t>(used, gHeap.notes.feeds.size()); ++sel) {
    gHeap.notes.feeds[sel].clear();
    ForgetNameRecordList(static_cast<uint16_t>(sel));
  }
  // These variables live outside the heap and would otherwise keep references into regions that
  // are gone.
  if (const OwnRoots* own = gHeap.roots.own) {
    *own->chain = Value();
    *own->pattern = Value();
  }
  ResetRootTables();
}

bool InitHeap(const HeapOptions& options) {
  ReleaseHeap();
  // ReleaseHeap resets only the selectors that were used, and none on the first set-up, so the
  // whole table is filled here.
  std::fill(std::begin(gHeap.selectors.regionNumber), std::end(gHeap.selectors.regionNumber), kNoRegion);
  if (!MakeBlockTable()) return false;
  gHeap.regions.collectInPlace = options.collectInPlace;
  gHeap.host.configuredLimit = options.memoryLimit;
  gHeap.host.limit = options.memoryLimit;
  const char* stress = std::getenv("TAVRINO_GC_STRESS");
  gHeap.regions.stress = options.stress || (stress && std::strcmp(stress, "1") == 0);
  // Selectors and handles are handed out from 1 up; under stress the freed ones wait
  // longest.
  gHeap.host.poisonFreed = gHeap.regions.stress;
  gHeap.host.selectors.Reset(gHeap.regions.stress);
  gHeap.host.handles.Reset(gHeap.regions.stress);
  // Set before the first region is made: if a step below fails, the next ReleaseHeap still frees
  // what was already built.
  gHeap.regions.initialised = true;

  uint64_t freeMemory = options.freeMemoryAtStart ? options.freeMemoryAtStart : options.memoryLimit;
  // The default limit of 33554432 bytes takes the last case: regions of 32000, a merge limit of
  // 60000, a low water of 6400, and a delay numerator of 288000 modulo 65536, which is 25856.
  if (freeMemory < 250000) {
    gHeap.regions.maxRegion = 5000, gHeap.regions.mergeLimit = 5000;
  } else if (freeMemory < 400000) {
    gHeap.regions.maxRegion = 10000, gHeap.regions.mergeLimit = 10000;
  } else {
    gHeap.regions.maxRegion = 32000, gHeap.regions.mergeLimit = 60000;
  }
  gHeap.regions.lowWater = gHeap.regions.maxRegion / 5;
  gHeap.regions.delayNumerator = (9u * gHeap.regions.maxRegion) % 65536u;
  // Room for two fresh regions: one for the line and the report, one for a copy.
  gHeap.host.recoveryRoom = 2 * (uint64_t{kHeaderSize} + gHeap.regions.maxRegion);

  ResetRootTables();
  // The first region is made and at once given back: it becomes the reserve.
  Region* first = CreateRegion(gHeap.regions.maxRegion, 0, 1, 0, nullptr, nullptr, false);
  if (!first) return false;
  // The region is made the head of its chain first, so that UnlinkRegion finds it there.
  gHeap.regions.cellRegions = first;
  UnlinkRegion(first);
  FreeRegion(first);

  gHeap.regions.cellRegions = CreateRegion(gHeap.regions.maxRegion, 0, 1, 0, nullptr, nullptr, false);
  gHeap.regions.nameRegions = CreateRegion(gHeap.regions.maxRegion, kNameRegionKind, kFirstNameRegionNumber, 0,
                                   nullptr, nullptr, false);
  if (!gHeap.regions.cellRegions || !gHeap.regions.nameRegions) return false;

  InitStacks();
  const OwnRoots* own = gHeap.roots.own;
  // Both variables are registered as roots before makePattern runs, because it allocates and may
  // collect.
  if (own) {
    PushRoot(own->chain);
    PushRoot(own->pattern);
  }
  InitErrorState();
  gHeap.stacks.procedureDepth = 0;
  // Until a catch point is declared again, a jump raised while the pattern is made ends in
  // InternalError instead of a throw.
  SetCatchPointExists(false);
  if (own) *own->pattern = own->makePattern();
  return true;
}

// ---- Inspection -----------------------------------------------------------------------

namespace {

// Pads on the left and never cuts: 120 in width 6 gets three spaces, while a number wider than the
// column pushes the rest of the line along.
std::string Pad(long long v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

RegionInfo InfoOf(const Region* r) {
  return {r->number, r->collections, r->used, r->capacity, r->handle, r->block, r->deadline, r->queued};
}

}  // namespace

std::string HeapDump() {
  std::string out;
  out += " Temp=" + std::to_string(RootStackDepth()) + " Stack=" + std::to_string(OperandCount()) +
         " OpStack=" + std::to_string(OperatorCount()) + " Tmp=(" +
         std::to_string(gHeap.regions.reserveCapacity) + "," + std::to_string(gHeap.regions.reserveHandle) +
         ") MaxRegion=" + std::to_string(gHeap.regions.maxRegion) + "\n";
  out += " TempOp=" + std::to_string(TempOpCount()) + " TempSt=" + std::to_string(TempStCount()) + "\n";
  out += " CreatedImages=" + std::to_string(gHeap.regions.createdImages) +
         ", DeletedImages=" + std::to_string(gHeap.regions.deletedImages) +
         ", Difference=" + std::to_string(int64_t(gHeap.regions.createdImages) - gHeap.regions.deletedImages) + "\n";
  long images = 0;
  for (Region* r = gHeap.regions.cellRegions; r; r = r->older) {
    uint8_t* mem = gHeap.selectors.blockMem[r->block];
    for (uint32_t c = r->phaseChain; c;) {
      // A chain link is a whole reference; its low 16 bits are the offset, and the selector half
      // can be dropped because a phase is chained only within its own region.
      uint8_t* p = mem + (c & 0xFFFF);
      if (p[0] != kTagPhase) {
        out += "NOT IMAGE IN IMAGE CHAIN " + std::to_string(p[0]) + "\n";
        // Only this region's chain is abandoned; the phases counted so far stay in the total and
        // the next region is still walked.
        break;  // a broken chain cannot be followed further
      }
      ++images;
      c = Rd32(p + phase::kNext);
    }
  }
  out += " Images=" + std::to_string(images) + "\n";
  out += "REGIONY:\n";
  for (Region* r = gHeap.regions.cellRegions; r; r = r->older)
    out += Pad(r->number, 2) + Pad(r->collections, 4) + Pad(r->used, 6) + Pad(r->capacity, 6) +
           Pad(r->handle, 6) + "\n";
  for (Region* r = gHeap.regions.nameRegions; r; r = r->older)
    out += Pad(r->number, 2) + Pad(r->collections, 4) + Pad(r->used, 6) + "\n";
  return out;
}


HeapStats GetHeapStats() {
  // Zeroed first, since the region counts below are built up by increments.
  HeapStats s{};
  s.allocationCounter = gHeap.regions.allocationCounter;
  s.createdImages = gHeap.regions.createdImages;
  s.deletedImages = gHeap.regions.deletedImages;
  s.maxRegion = gHeap.regions.maxRegion;
  s.mergeLimit = gHeap.regions.mergeLimit;
  s.lowWater = gHeap.regions.lowWater;
  for (Region* r = gHeap.regions.cellRegions; r; r = r->older) ++s.cellRegions;
  for (Region* r = gHeap.regions.nameRegions; r; r = r->older) ++s.nameRegions;
  s.queued = static_cast<int>(gHeap.regions.queue.size());
  s.collections = gHeap.regions.collections;
  s.collectionsInPlace = gHeap.regions.collectionsInPlace;
  s.memoryInUse = gHeap.host.memoryInUse;
  return s;
}

std::vector<RegionInfo> CellRegionInfo() {
  std::vector<RegionInfo> out;
  for (Region* r = gHeap.regions.cellRegions; r; r = r->older) out.push_back(InfoOf(r));
  return out;
}

std::vector<RegionInfo> NameRegionInfo() {
  std::vector<RegionInfo> out;
  for (Region* r = gHeap.regions.nameRegions; r; r = r->older) out.push_back(InfoOf(r));
  return out;
}

std::vector<uint16_t> CollectionQueueOrder() {
  std::vector<uint16_t> out;
  for (const Region* r : gHeap.regions.queue.InOrder()) out.push_back(r->handle);
  return out;
}

bool HeapStressMode() { return gHeap.regions.stress; }

bool HeapIsSetUp() { return gHeap.regions.initialised; }

}  // namespace tav
