#include "core/heap/heap_regions.h"

#include <cstring>
#include <new>

#include "core/heap/heap_blocks.h"
#include "core/heap/heap_state.h"
#include "core/heap/region_notes.h"

namespace tav {

namespace heap_detail {
namespace {

// ---- Regions --------------------------------------------------------------------------

// Region objects given back, for the next regions (one is made and one dropped at every
// collection). Under stress every one is deleted, so that a stale pointer to one shows.
std::vector<Region*> gSpareRegions;
constexpr size_t kSpareRegions = 64;

Region* NewRegionObject() {
  if (gSpareRegions.empty()) return new Region;
  Region* r = gSpareRegions.back();
  gSpareRegions.pop_back();
  return r;
}

void DeleteRegionObject(Region* r) {
  if (gHeap.regions.stress || gSpareRegions.size() >= kSpareRegions) {
    delete r;
    return;
  }
  // As a new region, but for the buffer of its map of references, which the copies that
  // make regions fill again.
  std::vector<std::pair<uint16_t, uint16_t>> older = std::move(r->refs.older);
  r->~Region();
  new (r) Region;
  older.clear();
  r->refs.older = std::move(older);
  gSpareRegions.push_back(r);
}

}  // namespace

void DropSpareRegions() {
  for (Region* r : gSpareRegions) delete r;
  gSpareRegions.clear();
}

void FreeReserve() {
  FreeBlock(gHeap.regions.reserveBlock);
  GiveBackHandle(gHeap.regions.reserveHandle);
  gHeap.regions.reserveBlock = gHeap.regions.reserveHandle = 0;
  gHeap.regions.reserveCapacity = 0;
}

Region* CreateRegion(uint16_t capacity, uint16_t kind, uint16_t number, uint16_t collections,
                     Region* younger, Region* older, bool mayUseReserve) {
  uint32_t size = kHeaderSize + capacity;
  uint16_t h = AllocBlock(size);
  if (!h && gHeap.regions.reserveBlock && mayUseReserve) {
    FreeReserve();
    h = AllocBlock(size);
  }
  if (!h) return nullptr;
  GrowSelectorTables(gHeap.host.selectorsEnd);
  const uint16_t handle = gHeap.host.handles.Take();
  if (!handle) {
    FreeBlock(h);
    return nullptr;
  }
  Region* r = NewRegionObject();
  r->handle = handle;
  r->kind = kind;
  r->capacity = capacity;
  r->number = number;
  gHeap.selectors.regionNumber[h] = (kind & kNameRegionKind) ? kNoRegion : number;
  gHeap.selectors.cellsWritten[h] = false;
  ++gHeap.notes.writtenCleared[h];
  r->collections = collections;
  r->block = h;
  r->younger = younger;
  r->older = older;
  if (younger) younger->older = r;
  if (older) older->younger = r;
  gHeap.host.blocks[h].region = r;
  return r;
}

ChainHeadVar& ChainHead(const Region* r) {
  return r->kind & kNameRegionKind ? gHeap.regions.nameRegions : gHeap.regions.cellRegions;
}

void UnlinkRegion(Region* r) {
  if (r->younger) r->younger->older = r->older;
  if (r->older) r->older->younger = r->younger;
  ChainHeadVar& head = ChainHead(r);
  if (head == r) head = r->older;
  for (Region* y = r->younger; y; y = y->younger) {
    --y->number;
    if (!(y->kind & kNameRegionKind)) gHeap.selectors.regionNumber[y->block] = y->number;
  }
  r->younger = r->older = nullptr;
}

void FreeRegion(Region* r) {
  uint16_t h = r->block;
  ++gHeap.selectors.regionEnds[h];
  gHeap.selectors.regionNumber[h] = kNoRegion;
  // Its cells refer to nothing any more.
  ForgetLastIncoming();
  for (uint16_t target : gHeap.notes.feeds[h])
    if (Region* z = gHeap.host.blocks[target].region)
      if (z->incoming.erase(h)) z->incomingChanged = true;
  gHeap.notes.feeds[h].clear();
  ForgetNameRecordList(h);
  if (r->capacity > gHeap.regions.reserveCapacity) {
    if (gHeap.regions.reserveBlock) FreeReserve();
    if (gHeap.regions.stress) std::memset(gHeap.host.blocks[h].mem, kPoison, kBlockBytes);
    gHeap.regions.reserveBlock = h;
    gHeap.regions.reserveHandle = r->handle;
    gHeap.regions.reserveCapacity = r->capacity;
    gHeap.host.blocks[h].region = nullptr;
    gHeap.selectors.blockMem[h] = nullptr;  // the reserve holds no cells
    // The reserve stays allocated; it keeps its counted size.
  } else {
    FreeBlock(h);
    GiveBackHandle(r->handle);
  }
  DeleteRegionObject(r);
}

// ---- The collection queue -------------------------------------------------------------

Region* QueueHead() { return gHeap.regions.queue.empty() ? nullptr : gHeap.regions.queue.front().region; }

void Dequeue(Region* r) {
  if (!r->queued) return;
  gHeap.regions.queue.Remove(r);
  r->queued = false;
  r->deadline = kNever;
}

void QueueRegion(Region* r) {
  Dequeue(r);
  // collections x delayNumerator / divisor, rounded half away from zero (in integers: the
  // product is below 2^32).
  const uint64_t product = uint64_t{r->collections} * gHeap.regions.delayNumerator;
  const uint64_t delay = (2 * product + RegionState::kDelayDivisor) / (2 * RegionState::kDelayDivisor);
  r->deadline = static_cast<int64_t>(gHeap.regions.allocationCounter) + static_cast<int64_t>(delay);
  // After every region whose deadline is not greater.
  r->queueOrder = ++gHeap.regions.queuings;
  gHeap.regions.queue.Push(r);
  r->queued = true;
}

void EmptyQueue() {
  while (Region* head = QueueHead()) Dequeue(head);
}

}  // namespace heap_detail
}  // namespace tav
