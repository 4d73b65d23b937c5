#include "core/heap/cell_heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/heap/catch_point.h"
#include "core/heap/error_state.h"
#include "core/heap/host_memory.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "platform/handle_table.h"

namespace tav {

uint8_t* gBlockMem[65536];
namespace heap_detail {
uint16_t gNewestCellSelector = 0;
uint32_t gNameRecordRefs[65536];
uint32_t gRegionEnds[65536];
bool gCellsWritten[65536];
}
using heap_detail::gNameRecordRefs;
// The number of the region of every selector, so that the age of two cells compares by
// one lookup each: cell regions count from 1 (the oldest) up; name regions, the reserve
// and selectors without a region read as kNoRegion, above every cell region.
uint16_t gRegionNumber[65536];
constexpr uint16_t kNoRegion = kNoRegionNumber;
Value TurtleList;
Value DefaultTurtle;

// Builds Values with the current epoch; the only place that may.
class HeapAccess {
 public:
  static Value Make(uint32_t raw);
  static void Refresh(Value& v, uint32_t raw);
};

namespace {

// Every block is this big in host memory, so a region always grows in place; what the
// heap counts against its limit is the header and the capacity.
constexpr uint32_t kBlockBytes = 65536;
constexpr uint32_t kHeaderSize = 32;
constexpr uint16_t kNameRegionKind = 1;
constexpr uint16_t kFirstNameRegionNumber = 32768;
constexpr uint8_t kPoison = 0xDB;

// Faults found only by the checks of checked builds and of the stress mode.

// Where the reference fields of a region lie that a collection in place notes, as its
// scan of the region found them.
struct ReferenceMap {
  // The fields that refer into older regions: the offset of the cell, and of the field.
  std::vector<std::pair<uint16_t, uint16_t>> older;
  // Where the cells that the roots met first ended, when the map was made.
  uint32_t rootsEnd = 0;
  // Whether the map tells all: the region holds only cells whose references change only
  // through SetRef once the region is no longer the newest (lists, words that are no
  // images, joined words, saved bindings, operand cells, frames); not turtles, whose
  // records are also written whole, nor images and their phases.
  bool complete = false;
};

// Hands out single objects of T from those given back before: a collection makes and
// drops a few entries of the lists of incoming references each time. The memory is kept
// for reuse, never returned; arrays come from the host as usual.
template <class T>
struct ReusedNodes {
  using value_type = T;
  ReusedNodes() = default;
  template <class U>
  ReusedNodes(const ReusedNodes<U>&) {}

  T* allocate(size_t n) {
    if (n == 1 && spare) {
      Link* link = spare;
      spare = link->next;
      return reinterpret_cast<T*>(link);
    }
    return static_cast<T*>(::operator new(n * std::max(sizeof(T), sizeof(Link))));
  }
  void deallocate(T* p, size_t n) {
    if (n == 1) {
      Link* link = reinterpret_cast<Link*>(p);
      link->next = spare;
      spare = link;
      return;
    }
    ::operator delete(p);
  }
  friend bool operator==(const ReusedNodes&, const ReusedNodes&) { return true; }

 private:
  struct Link {
    Link* next;
  };
  static inline Link* spare = nullptr;
};

using IncomingLists =
    std::unordered_map<uint16_t, std::vector<uint16_t>, std::hash<uint16_t>, std::equal_to<uint16_t>,
                       ReusedNodes<std::pair<const uint16_t, std::vector<uint16_t>>>>;

struct Region {
  uint16_t kind = 0;
  uint16_t capacity = 0;
  uint16_t number = 0;
  uint16_t collections = 0;
  int64_t deadline = kNever;
  Region* younger = nullptr;
  Region* older = nullptr;
  uint64_t queueOrder = 0;  // among regions of the same deadline, the earlier queued first
  bool queued = false;
  uint32_t queuePlace = 0;  // its entry in the collection queue, while queued
  uint16_t used = 0;
  uint32_t phaseChain = 0;
  // The selector of the region's memory, which every reference into the region carries.
  // A collection that leaves the cells where they lie hands it on to the destination.
  uint16_t block = 0;
  // The handle of the region's global memory block: each region that a collection
  // makes has a new one, also when it takes over the collected region's selector.
  uint16_t handle = 0;
  // Made by a collection (not grown by a merge since): its cells lie in the order the
  // copy met them, so the next collection may find it can work in place.
  bool compacted = false;
  // What a collection in place found of the region's references (see CollectInPlace).
  ReferenceMap refs;
  // The cells of younger regions that refer into this one, by the selector of their
  // region: offsets. A collection of this region sees their references, and no other
  // cell of a younger region can point into it.
  IncomingLists incoming;
};

// The head of a region chain. The head of the cell chain mirrors its region's selector
// into heap_detail::gNewestCellSelector at every change, so that IsInNewestRegion is one
// comparison; every write of a head goes through here.
class ChainHeadVar {
 public:
  ChainHeadVar() = default;
  explicit ChainHeadVar(uint16_t* mirror) : mirror_(mirror) {}
  // A copy or an assignment takes the other head's region; each head keeps its own
  // mirror, and a copy has none.
  ChainHeadVar(const ChainHeadVar& other) : region_(other.region_) {}
  ChainHeadVar& operator=(const ChainHeadVar& other) { return *this = other.region_; }
  ChainHeadVar& operator=(Region* r) {
    region_ = r;
    if (mirror_) *mirror_ = r ? r->block : 0;
    return *this;
  }
  operator Region*() const { return region_; }
  Region* operator->() const { return region_; }

 private:
  Region* region_ = nullptr;
  uint16_t* mirror_ = nullptr;
};

// The regions waiting for their deadlines, by deadline and then by the order of queuing,
// as a binary heap whose first entry is the next to collect. Queuing and taking out move
// entries within one array: no host memory per queuing, and the keys lie together.
class CollectionQueue {
 public:
  struct Entry {
    int64_t deadline;
    uint64_t order;
    Region* region;
  };

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const Entry& front() const { return entries_.front(); }

  void Push(Region* r) {
    entries_.push_back({r->deadline, r->queueOrder, r});
    SiftUp(entries_.size() - 1);
  }

  void Remove(const Region* r) {
    const size_t i = r->queuePlace;
    const Entry last = entries_.back();
    entries_.pop_back();
    if (i == entries_.size()) return;
    Place(i, last);
    if (i > 0 && Before(entries_[i], entries_[(i - 1) / 2])) {
      SiftUp(i);
    } else {
      SiftDown(i);
    }
  }

  // The regions from the next to collect to the last.
  std::vector<Region*> InOrder() const {
    std::vector<Entry> sorted = entries_;
    std::sort(sorted.begin(), sorted.end(), Before);
    std::vector<Region*> out;
    for (const Entry& e : sorted) out.push_back(e.region);
    return out;
  }

 private:
  static bool Before(const Entry& a, const Entry& b) {
    return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
  }
  void Place(size_t i, const Entry& e) {
    entries_[i] = e;
    e.region->queuePlace = static_cast<uint32_t>(i);
  }
  void SiftUp(size_t i) {
    const Entry e = entries_[i];
    while (i > 0) {
      const size_t parent = (i - 1) / 2;
      if (!Before(e, entries_[parent])) break;
      Place(i, entries_[parent]);
      i = parent;
    }
    Place(i, e);
  }
  void SiftDown(size_t i) {
    const Entry e = entries_[i];
    const size_t n = entries_.size();
    for (;;) {
      size_t child = 2 * i + 1;
      if (child >= n) break;
      if (child + 1 < n && Before(entries_[child + 1], entries_[child])) ++child;
      if (!Before(entries_[child], e)) break;
      Place(i, entries_[child]);
      i = child;
    }
    Place(i, e);
  }

  std::vector<Entry> entries_;
};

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

// Under stress a freed block's selector and handle wait this long before they are
// handed out again, so that a stale reference finds a poisoned block.
constexpr size_t kFreedWaiting = 64;

struct HeapState {
  HeapOptions options;
  bool stress = false;
  uint64_t memoryInUse = 0;
  // What blocks may use in all: the configured limit, or more for a while when live
  // data fill it (LeaveRoomToRecover).
  uint64_t limit = 0;
  // What the host gave when it first refused more: the heap never holds more after
  // that, and leaves room below it to recover, until the host gives again.
  uint64_t hostCeiling = UINT64_MAX;

  Block* blocks = nullptr;              // by selector, 65536 once the heap is made
  NumberPool selectors;                 // reused first-in first-out under stress
  uint32_t selectorsEnd = 1;            // past the highest selector handed out
  NumberPool handles;
  std::deque<uint16_t> handlesWaiting;  // given back under stress, not yet reusable
  std::vector<uint8_t*> spareBuffers;   // host buffers kept for reuse
  std::deque<uint16_t> poisoned;        // freed blocks kept poisoned under stress

  ChainHeadVar cellRegions{&heap_detail::gNewestCellSelector};  // newest cell region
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
  bool initialised = false;
};

HeapState gHeap;
uint32_t gEpoch = 1;
}  // namespace

namespace heap_detail {
// Grows with every collection and every set-up of the heap, never goes back.
uint64_t gGeneration = 1;
}  // namespace heap_detail
using heap_detail::gGeneration;

namespace {

// ---- Host blocks ----------------------------------------------------------------------

uint8_t* TakeBuffer() {
  if (!gHeap.spareBuffers.empty()) {
    uint8_t* mem = gHeap.spareBuffers.back();
    gHeap.spareBuffers.pop_back();
    return mem;
  }
  return static_cast<uint8_t*>(std::malloc(kBlockBytes));
}

void GiveBackBuffer(uint8_t* mem) {
  if (gHeap.spareBuffers.size() < 16) {
    gHeap.spareBuffers.push_back(mem);
  } else {
    std::free(mem);
  }
}

void GrowSelectorTables(uint32_t end);

uint16_t NewSelector() {
  const uint16_t h = gHeap.selectors.Take();
  if (h >= gHeap.selectorsEnd) {
    gHeap.selectorsEnd = h + 1u;
    GrowSelectorTables(gHeap.selectorsEnd);
  }
  return h;
}

void GiveBackHandle(uint16_t h) {
  if (!gHeap.stress) {
    gHeap.handles.Give(h);
    return;
  }
  gHeap.handlesWaiting.push_back(h);
  if (gHeap.handlesWaiting.size() > kFreedWaiting) {
    gHeap.handles.Give(gHeap.handlesWaiting.front());
    gHeap.handlesWaiting.pop_front();
  }
}

// Room for two fresh regions: one for the line and the report, one for a copy.
uint64_t RecoveryRoom() { return 2 * (uint64_t{kHeaderSize} + gHeap.maxRegion); }

// The configured limit, below the host's ceiling by the room to recover.
uint64_t ConfiguredLimit() {
  const uint64_t configured = gHeap.options.memoryLimit;
  if (gHeap.hostCeiling == UINT64_MAX) return configured;
  const uint64_t room = RecoveryRoom();
  return std::min(configured, gHeap.hostCeiling - room);
}

// After the host refused memory (to the heap or to anyone else), what the heap holds
// now is the most it will hold for its data, and the room to recover from the out of
// memory comes out of the memory that the guard gave up: the heap's limit takes over
// from the host's refusals, so that the heap fails with out of memory at its own
// allocations and its collections find their reserve, while the rest of what was given
// up serves the rest of the program.
void TakeInHostRefusal() {
  if (!TakeHostRefusal()) return;
  gHeap.hostCeiling = std::min(gHeap.hostCeiling, gHeap.memoryInUse + RecoveryRoom());
  gHeap.limit = std::min(gHeap.limit, gHeap.memoryInUse);
}

// The selector of a block of `size` counted bytes, or 0 when the limit or the host
// refuses.
uint16_t AllocBlock(uint32_t size) {
  TakeInHostRefusal();
  if (gHeap.memoryInUse + size > gHeap.limit) return 0;
  uint16_t h = NewSelector();
  if (!h) return 0;
  uint8_t* mem = TakeBuffer();
  if (!mem) {
    gHeap.selectors.Give(h);
    HostMemoryRefused();
    TakeInHostRefusal();
    return 0;
  }
  gHeap.blocks[h] = {mem, size, nullptr};
  gBlockMem[h] = mem;
  gHeap.memoryInUse += size;
  return h;
}

void FreeBlock(uint16_t h) {
  Block& b = gHeap.blocks[h];
  gHeap.memoryInUse -= b.size;
  gBlockMem[h] = nullptr;
  if (gHeap.stress) {
    // Keep a few freed blocks poisoned so that a stale reference reads garbage tags.
    std::memset(b.mem, kPoison, kBlockBytes);
    gHeap.poisoned.push_back(h);
    if (gHeap.poisoned.size() > kFreedWaiting) {
      uint16_t old = gHeap.poisoned.front();
      gHeap.poisoned.pop_front();
      GiveBackBuffer(gHeap.blocks[old].mem);
      gHeap.blocks[old].mem = nullptr;
      gBlockMem[old] = nullptr;
      gHeap.selectors.Give(old);
    }
    gBlockMem[h] = b.mem;  // still readable, never valid
    b.region = nullptr;
    b.size = 0;
    return;
  }
  GiveBackBuffer(b.mem);
  b = Block{};
  gHeap.selectors.Give(h);
}

bool GrowBlock(uint16_t h, uint32_t newSize) {
  TakeInHostRefusal();
  Block& b = gHeap.blocks[h];
  if (newSize > kBlockBytes) return false;
  if (newSize > b.size && gHeap.memoryInUse + (newSize - b.size) > gHeap.limit) return false;
  gHeap.memoryInUse = gHeap.memoryInUse - b.size + newSize;
  b.size = newSize;
  return true;
}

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
  if (gHeap.stress || gSpareRegions.size() >= kSpareRegions) {
    delete r;
    return;
  }
  *r = Region{};
  gSpareRegions.push_back(r);
}

void FreeReserve() {
  FreeBlock(gHeap.reserveBlock);
  GiveBackHandle(gHeap.reserveHandle);
  gHeap.reserveBlock = gHeap.reserveHandle = 0;
  gHeap.reserveCapacity = 0;
}

// Only a collection's copy may spend the reserve: a heap grown into it could never
// collect again, since every collection needs room for its copy.
Region* CreateRegion(uint16_t capacity, uint16_t kind, uint16_t number, uint16_t collections,
                     Region* younger, Region* older, bool mayUseReserve) {
  uint32_t size = kHeaderSize + capacity;
  uint16_t h = AllocBlock(size);
  if (!h && gHeap.reserveBlock && mayUseReserve) {
    FreeReserve();
    h = AllocBlock(size);
  }
  if (!h) return nullptr;
  const uint16_t handle = gHeap.handles.Take();
  if (!handle) {
    FreeBlock(h);
    return nullptr;
  }
  Region* r = NewRegionObject();
  r->handle = handle;
  r->kind = kind;
  r->capacity = capacity;
  r->number = number;
  gRegionNumber[h] = (kind & kNameRegionKind) ? kNoRegion : number;
  heap_detail::gCellsWritten[h] = false;
  r->collections = collections;
  r->block = h;
  r->younger = younger;
  r->older = older;
  if (younger) younger->older = r;
  if (older) older->younger = r;
  gHeap.blocks[h].region = r;
  return r;
}

// The list noted into last: most notes come in runs between the same two regions.
struct LastIncoming {
  Region* target = nullptr;
  uint16_t source = 0;
  std::vector<uint16_t>* list = nullptr;
};
// A few of them, by the target's selector: a frame refers to a procedure's text in one
// region and to bindings in another, so notes alternate between targets.
constexpr unsigned kLastIncomingWays = 4;
LastIncoming gLastIncoming[kLastIncomingWays];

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
NotedCell gNotedCells[1u << kNotedCellsBits];
uint32_t gNotedStamp = 1;

inline void ForgetLastIncoming() {
  for (LastIncoming& last : gLastIncoming) last = {};
  if (++gNotedStamp == 0) {
    for (NotedCell& noted : gNotedCells) noted = {};
    gNotedStamp = 1;
  }
}

// For each selector, the blocks of the regions whose `incoming` may hold it as a source,
// so that freeing a region finds the notes about its cells without visiting every
// region. An entry can outlive its region; dropping the notes of a freed source from
// whatever region holds the block later is right too, since none of its cells remain.
// (Both tables below, by selector, grow with the selectors handed out.)
std::vector<std::vector<uint16_t>> gFeeds;

inline void NoteFeed(uint16_t source, uint16_t target) {
  std::vector<uint16_t>& feeds = gFeeds[source];
  if (std::find(feeds.begin(), feeds.end(), target) == feeds.end()) feeds.push_back(target);
}

// By selector of a cell region: the name records that refer into it. Every record with
// a field into the region is listed; a listed record may no longer refer into it, or be
// listed twice. A collection forwards the fields of the records listed for the region it
// collects instead of scanning every name region, which a large workspace makes costly.
std::vector<std::vector<uint32_t>> gNameRecordsInto;

// No collection is under way when a selector is handed out, so no entry is held while
// the tables grow.
void GrowSelectorTables(uint32_t end) {
  if (end <= gFeeds.size()) return;
  const size_t size = std::min<size_t>(65536, std::max<size_t>(end, 2 * gFeeds.size()));
  gFeeds.resize(size);
  gNameRecordsInto.resize(size);
}

void ForgetNameRecordList(uint16_t sel) { std::vector<uint32_t>().swap(gNameRecordsInto[sel]); }

ChainHeadVar& ChainHead(const Region* r) {
  return r->kind & kNameRegionKind ? gHeap.nameRegions : gHeap.cellRegions;
}

// Takes the region out of its chain; the younger regions' numbers drop by one.
void UnlinkRegion(Region* r) {
  if (r->younger) r->younger->older = r->older;
  if (r->older) r->older->younger = r->younger;
  ChainHeadVar& head = ChainHead(r);
  if (head == r) head = r->older;
  for (Region* y = r->younger; y; y = y->younger) {
    --y->number;
    if (!(y->kind & kNameRegionKind)) gRegionNumber[y->block] = y->number;
  }
  r->younger = r->older = nullptr;
}

void FreeRegion(Region* r) {
  uint16_t h = r->block;
  ++heap_detail::gRegionEnds[h];
  gRegionNumber[h] = kNoRegion;
  // Its cells refer to nothing any more.
  ForgetLastIncoming();
  for (uint16_t target : gFeeds[h])
    if (Region* z = gHeap.blocks[target].region) z->incoming.erase(h);
  gFeeds[h].clear();
  ForgetNameRecordList(h);
  if (r->capacity > gHeap.reserveCapacity) {
    if (gHeap.reserveBlock) FreeReserve();
    if (gHeap.stress) std::memset(gHeap.blocks[h].mem, kPoison, kBlockBytes);
    gHeap.reserveBlock = h;
    gHeap.reserveHandle = r->handle;
    gHeap.reserveCapacity = r->capacity;
    gHeap.blocks[h].region = nullptr;
    gBlockMem[h] = nullptr;  // the reserve holds no cells
    // The reserve stays allocated; it keeps its counted size.
  } else {
    FreeBlock(h);
    GiveBackHandle(r->handle);
  }
  DeleteRegionObject(r);
}

// ---- The collection queue -------------------------------------------------------------

Region* QueueHead() { return gHeap.queue.empty() ? nullptr : gHeap.queue.front().region; }

void Dequeue(Region* r) {
  if (!r->queued) return;
  gHeap.queue.Remove(r);
  r->queued = false;
  r->deadline = kNever;
}

void QueueRegion(Region* r) {
  Dequeue(r);
  // collections x delayNumerator / divisor, rounded half away from zero (in integers: the
  // product is below 2^32).
  const uint64_t product = uint64_t{r->collections} * gHeap.delayNumerator;
  const uint64_t delay = (2 * product + HeapState::kDelayDivisor) / (2 * HeapState::kDelayDivisor);
  r->deadline = static_cast<int64_t>(gHeap.allocationCounter) + static_cast<int64_t>(delay);
  // After every region whose deadline is not greater.
  r->queueOrder = ++gHeap.queuings;
  gHeap.queue.Push(r);
  r->queued = true;
}

void EmptyQueue() {
  while (Region* head = QueueHead()) Dequeue(head);
}

// ---- Cell sizes and references --------------------------------------------------------

inline uint16_t Rd16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t Rd32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Wr16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void Wr32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The size of every cell kind whose size does not depend on its contents; 0 for words
// and forwarded cells, which carry theirs.
constexpr uint8_t kFixedCellSize[kTagPhase + 1] = {
    list_cell::kSize,      0, joined_word::kSize,     0,           name_record::kSize,
    operand_cell::kSize,   frame::kSize,              saved_binding::kSize,
    turtle::kSize,         phase::kSize,
};
static_assert(turtle::kSize < 256);

[[noreturn, gnu::noinline]] void BadCellTag() { InternalError(kInternalBadCellTag); }

[[gnu::always_inline]] inline uint32_t CellSize(const uint8_t* p) {
  uint8_t tag = p[0];
  if (tag == kTagWord) return word_node::kData + Rd16(p + word_node::kCapacity);
  if (tag == kTagForwarded) return Rd16(p + forwarded::kSize);
  if (tag > kTagPhase) BadCellTag();
  return kFixedCellSize[tag];
}

// Calls fn(offset) for every reference field of the cell, in the order the collector
// follows them; operand cells' and frames' only with kStackCells.
template <bool kStackCells, class Fn>
[[gnu::always_inline]] inline void ForEachRefField(const uint8_t* p, Fn fn) {
  switch (p[0]) {
    case kTagList:
      fn(list_cell::kElement);
      fn(list_cell::kNext);
      break;
    case kTagWord: {
      uint8_t subtype = p[word_node::kSubtype];
      if (subtype > kWordImage) {
        unsigned phases = subtype - kWordImage;
        for (unsigned i = 0; i < phases; ++i) fn(word_node::kData + 4 * i);
      }
      break;
    }
    case kTagJoinedWord: fn(joined_word::kRest); break;
    case kTagNameRecord:
      fn(name_record::kName);
      fn(name_record::kValue);
      fn(name_record::kProcedure);
      fn(name_record::kProperties);
      break;
    case kTagSavedBinding:
      fn(saved_binding::kName);
      fn(saved_binding::kOldValue);
      fn(saved_binding::kNext);
      break;
    case kTagTurtle: fn(turtle::kNext); break;
    case kTagOperand:
      if constexpr (kStackCells) {
        fn(operand_cell::kValue);
        fn(operand_cell::kNext);
      }
      break;
    case kTagFrame:
      if constexpr (kStackCells) {
        fn(frame::kBindings);
        fn(frame::kSubject);
        fn(frame::kSavedLines);
        fn(frame::kSavedStack);
        fn(frame::kNext);
        fn(frame::kSavedValue);
      }
      break;
    case kTagPhase: break;
    default: InternalError(kInternalBadCellTag);
  }
}

// Every reference field the collector follows while scanning.
template <class Fn>
void ForEachScannedRef(const uint8_t* p, Fn fn) {
  ForEachRefField<false>(p, fn);
}

// As ForEachScannedRef, and the fields of operand cells and frames, which a copied one
// carries like any other cell.
template <class Fn>
void ForEachCollectedRef(const uint8_t* p, Fn fn) {
  ForEachRefField<true>(p, fn);
}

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
Collection gC;

// The list of the cells of `sourceSel` that refer into `t`, made when missing. A list
// made for the destination of a collection takes the buffer of the collected region's
// list into `t`, which the end of the collection drops: the two grow to about the same
// length, and the destination's list then needs no host memory of its own.
std::vector<uint16_t>& IncomingList(Region* t, uint16_t sourceSel) {
  auto [it, added] = t->incoming.try_emplace(sourceSel);
  if (added) {
    NoteFeed(sourceSel, t->block);
    if (gHeap.collecting && sourceSel == gC.toSel && gC.fromSel != gC.toSel) {
      auto old = t->incoming.find(gC.fromSel);
      if (old != t->incoming.end()) {
        it->second.swap(old->second);
        it->second.clear();
      }
    }
  }
  return it->second;
}

// Notes that the cell at `offset` of `source` refers into the older region of `target`.
inline void NoteIncoming(uint32_t target, uint16_t sourceSel, uint16_t offset) {
  Region* t = gHeap.blocks[target >> 16].region;
  LastIncoming& last = gLastIncoming[(target >> 16) % kLastIncomingWays];
  if (last.target != t || last.source != sourceSel) last = {t, sourceSel, &IncomingList(t, sourceSel)};
  std::vector<uint16_t>& list = *last.list;
  if (list.empty() || list.back() != offset) list.push_back(offset);
}

// ---- Name records that refer into each cell region ----------------------------------

constexpr unsigned kNameRecordRefFields[] = {name_record::kName, name_record::kValue,
                                             name_record::kProcedure, name_record::kProperties};

// The order in which the scan of the name regions meets the records: newest region
// first, and by address within a region. Records are forwarded in that order, so that
// the survivors lie in the destination as the scan of all records would place them.
inline uint32_t ScanOrderKey(uint32_t record) {
  const uint16_t number = gHeap.blocks[record >> 16].region->number;
  return (uint32_t(0xFFFFu - number) << 16) | (record & 0xFFFF);
}

// Puts the records in scan order, each once, and drops those that no longer refer into
// the region of `sel`.
void TidyNameRecordList(uint16_t sel) {
  std::vector<uint32_t>& list = gNameRecordsInto[sel];
  auto inScanOrder = [](uint32_t a, uint32_t b) { return ScanOrderKey(a) < ScanOrderKey(b); };
  // Mostly the list is in order from its last tidying.
  if (!std::is_sorted(list.begin(), list.end(), inScanOrder)) std::sort(list.begin(), list.end(), inScanOrder);
  list.erase(std::unique(list.begin(), list.end()), list.end());
  list.erase(std::remove_if(list.begin(), list.end(),
                            [sel](uint32_t record) {
                              const uint8_t* p = gBlockMem[record >> 16] + (record & 0xFFFF);
                              for (unsigned field : kNameRecordRefFields)
                                if ((Rd32(p + field) >> 16) == sel) return false;
                              return true;
                            }),
             list.end());
}

}  // namespace

namespace heap_detail {
void NoteNameRecordInto(uint32_t record, uint16_t sel) {
  std::vector<uint32_t>& list = gNameRecordsInto[sel];
  // A record listed among the last few is listed: the inputs of a procedure that calls
  // itself are bound and unbound in turn, a handful of records over and over.
  constexpr size_t kLookBack = 8;
  for (size_t i = list.size(), stop = i > kLookBack ? i - kLookBack : 0; i > stop; --i)
    if (list[i - 1] == record) return;
  // A full list is tidied before it grows, so that a loop that sets a variable to values
  // of two regions in turn keeps it no longer than twice the records it must hold.
  if (list.size() == list.capacity() && list.size() >= 64) {
    TidyNameRecordList(sel);
    if (!list.empty() && list.back() == record) return;
    if (list.size() > list.capacity() / 2) list.reserve(2 * list.capacity());
  }
  list.push_back(record);
}
}  // namespace heap_detail

namespace {

// ---- One collection -------------------------------------------------------------------

[[noreturn, gnu::noinline]] void CopyOverflow() { InternalError(kInternalHeapCheckFailed); }

// Leaves the forwarding address of a copied cell behind.
[[gnu::always_inline]] inline void LeaveForward(uint8_t* p, uint32_t size, uint32_t moved) {
  p[0] = kTagForwarded;
  p[1] = 0;
  Wr16(p + forwarded::kSize, static_cast<uint16_t>(size));
  Wr32(p + forwarded::kNewAddress, moved);
}

// CopyCell for the kinds of varying size and the rare ones.
[[gnu::noinline]] uint32_t CopyOtherCell(uint8_t* p) {
  Region* d = gC.to;
  uint32_t used = d->used, size = CellSize(p);
  if (used + size > d->capacity) CopyOverflow();
  uint8_t* dst = gC.toMem + used;
  std::memcpy(dst, p, size);
  uint32_t moved = (uint32_t(d->block) << 16) | used;
  d->used = static_cast<uint16_t>(used + size);
  if (p[0] == kTagPhase) {
    Wr32(dst + phase::kNext, d->phaseChain);
    d->phaseChain = moved;
  }
  LeaveForward(p, size, moved);
  return moved;
}

template <uint32_t kSize>
[[gnu::always_inline]] inline uint32_t CopyFixedCell(uint8_t* p) {
  Region* d = gC.to;
  uint32_t used = d->used;
  if (used + kSize > d->capacity) CopyOverflow();
  std::memcpy(gC.toMem + used, p, kSize);
  uint32_t moved = (uint32_t(d->block) << 16) | used;
  d->used = static_cast<uint16_t>(used + kSize);
  LeaveForward(p, kSize, moved);
  return moved;
}

// Copies the cell at `p` of the collected region to the destination and leaves its
// forwarding address behind. The frequent kinds are copied with fixed lengths.
[[gnu::noinline]] uint32_t CopyCell(uint8_t* p) {
  switch (p[0]) {
    case kTagList: return CopyFixedCell<list_cell::kSize>(p);
    case kTagOperand: return CopyFixedCell<operand_cell::kSize>(p);
    case kTagFrame: return CopyFixedCell<frame::kSize>(p);
    case kTagSavedBinding: return CopyFixedCell<saved_binding::kSize>(p);
    case kTagJoinedWord: return CopyFixedCell<joined_word::kSize>(p);
    case kTagWord:
      if (Rd16(p + word_node::kCapacity) == word_node::kMinCapacity)
        return CopyFixedCell<word_node::kData + word_node::kMinCapacity>(p);
      return CopyOtherCell(p);
    default: return CopyOtherCell(p);
  }
}

// How a pass over the roots and the copies treats a reference into the collected region.
//
// A region that a collection left behind holds its survivors in the order the copy met
// them. When nothing in it changed since and the roots meet its cells in the same order,
// collecting it again would copy every cell to the offset it has now. Such a collection
// leaves the cells where they lie: the destination takes over the region's selector, and
// with it the memory and every reference into it, and gets a block handle of its own as
// any destination does. That costs a fraction of the cell-by-cell copy. kCheck meets the
// roots' references as the copy would; kCheckCells does the same for the region's own
// cells.
enum class Pass { kCopy, kCheck, kCheckCells };

// While kCheck runs: the cells from offset 0 up to `end` are those the copy would have
// met so far, each at its own offset; `ok` stays true while that holds.
struct SamePlaces {
  uint32_t end;
  bool ok;
};
SamePlaces gSame;

// One reference met in the order a copy would meet it: either a cell met before or the
// one that lies next in the region.
[[gnu::always_inline]] inline void MeetInPlace(uint32_t offset, const uint8_t* mem) {
  if (offset < gSame.end) return;
  if (offset == gSame.end && gSame.ok) {
    gSame.end += CellSize(mem + offset);
  } else {
    gSame.ok = false;
  }
}

// The new address of a reference into the collected region, copying the cell the first
// time (kCopy); any other reference as it is.
template <Pass P = Pass::kCopy>
[[gnu::always_inline]] inline uint32_t ForwardRaw(uint32_t raw) {
  if (raw == 0 || (raw >> 16) != gC.fromSel) return raw;
  if constexpr (P != Pass::kCopy) {
    // The region's selector and memory are the destination's already.
    MeetInPlace(raw & 0xFFFF, gC.toMem);
    return raw;
  } else {
    uint8_t* p = gC.fromMem + (raw & 0xFFFF);
    if (p[0] == kTagForwarded) return Rd32(p + forwarded::kNewAddress);
    return CopyCell(p);
  }
}

template <Pass P = Pass::kCopy>
[[gnu::always_inline]] inline void ForwardField(uint8_t* cell, unsigned off) {
  uint32_t raw = Rd32(cell + off);
  uint32_t moved = ForwardRaw<P>(raw);
  if (moved != raw) Wr32(cell + off, moved);
}

template <Pass P = Pass::kCopy>
inline void ForwardVar(Value* v) {
  HeapAccess::Refresh(*v, ForwardRaw<P>(v->raw()));
}

uint8_t* MemOf(uint32_t raw) { return gBlockMem[raw >> 16] + (raw & 0xFFFF); }

// Whether a cell lies in a region older than the one collected (its copies in the
// destination count as the region's own).
inline bool OlderThanCollected(uint32_t raw) {
  uint16_t sel = static_cast<uint16_t>(raw >> 16);
  if (sel == gC.fromSel || sel == gC.toSel) return false;
  const Region* r = gHeap.blocks[sel].region;
  return r && !(r->kind & kNameRegionKind) && r->number < gC.fromNumber;
}

// Written cells of the copied region move with it, or go when they died. (After a
// collection in place every cell lived and kept its address.)
void RemapWrittenCells() {
  std::vector<uint32_t> moved;
  for (auto it = gHeap.written.begin(); it != gHeap.written.end();) {
    if ((*it >> 16) != gC.fromSel) {
      ++it;
      continue;
    }
    const uint8_t* p = gC.fromMem + (*it & 0xFFFF);
    if (p[0] == kTagForwarded) moved.push_back(Rd32(p + forwarded::kNewAddress));
    it = gHeap.written.erase(it);
  }
  gHeap.written.insert(moved.begin(), moved.end());
}

// Asks for both lines of a cell that may straddle two, for writing or for reading.
template <bool kForWriting>
inline void FetchCell(const uint8_t* p) {
  __builtin_prefetch(p, kForWriting);
  __builtin_prefetch(p + frame::kSize - 1, kForWriting);
}

// Forwards every reference field of the cell, inlined for the long lists of younger cells
// that refer into the collected region.
template <Pass P>
[[gnu::always_inline]] inline void ForwardCellFields(uint8_t* p) {
  ForEachRefField<true>(p, [p](unsigned field) { ForwardField<P>(p, field); });
}

// Forwards every root that may refer into the collected region, in one fixed order; the
// order decides where the survivors lie. kCheck stops where it first fails, and also
// puts the region's list of name records in order.
template <Pass P = Pass::kCopy>
void ForwardRoots(bool mayMerge) {
  static_assert(P != Pass::kCheckCells, "the roots of a collection in place are met by its check");
  // 1. Operand chains: their tops. The cells below are reached through the copies'
  // fields, through the younger cells that refer into the region, or are written cells.
  for (int i = 0; i < TempStCount(); ++i) {
    Value* top = TempStEntry(i);
    ForwardVar<P>(top);
    if (*top && MemOf(top->raw())[0] != kTagOperand) InternalError(kInternalOperandChainBroken);
  }
  // 2. The turtles.
  ForwardVar<P>(&TurtleList);
  for (uint32_t c = TurtleList.raw(); c;) {
    uint8_t* p = MemOf(c);
    ForwardField<P>(p, turtle::kShape);
    ForwardField<P>(p, turtle::kTintCache);
    ForwardField<P>(p, turtle::kNextTold);
    ForwardField<P>(p, turtle::kNext);
    c = Rd32(p + turtle::kNext);
  }
  // 3. The template's shape.
  if (DefaultTurtle) ForwardField<P>(MemOf(DefaultTurtle.raw()), turtle::kShape);
  // 4. Frame chains: their tops, the same way.
  for (int i = 0; i < TempOpCount(); ++i) {
    Value* top = TempOpEntry(i);
    ForwardVar<P>(top);
    if (*top && MemOf(top->raw())[0] != kTagFrame) InternalError(kInternalFrameChainBroken);
  }
  // The written cells of older regions.
  for (uint32_t c : gHeap.written) {
    if (!OlderThanCollected(c)) continue;
    uint8_t* p = MemOf(c);
    ForEachCollectedRef(p, [p](unsigned field) { ForwardField<P>(p, field); });
  }
  if constexpr (P == Pass::kCheck)
    if (!gSame.ok) return;
  // 5. Registered variables.
  for (const RootEntry* e = gRootStack, *end = gRootStack + gRootDepth; e != end; ++e) {
    if (e->single) ForwardVar<P>(e->single);
    if (e->many)
      for (Value& v : *e->many) ForwardVar<P>(&v);
  }
  // 6. The name records that refer into the region, in the order in which a scan of the
  // name regions would meet them; they then refer into the destination. (In place they
  // stay listed for the selector, which the destination takes over.)
  if (gNameRecordRefs[gC.fromSel]) {
    TidyNameRecordList(gC.fromSel);
    std::vector<uint32_t>& records = gNameRecordsInto[gC.fromSel];
    // The list is tidy, so every record on it refers into the destination afterwards: a
    // destination without a list of its own (any but a merge's) takes it as it stands.
    [[maybe_unused]] const bool takeList = P == Pass::kCopy && gNameRecordsInto[gC.toSel].empty();
    for (uint32_t record : records) {
      uint8_t* p = MemOf(record);
      for (unsigned field : kNameRecordRefFields)
        if ((Rd32(p + field) >> 16) == gC.fromSel) ForwardField<P>(p, field);
      if constexpr (P == Pass::kCopy)
        if (!takeList) heap_detail::NoteNameRecordInto(record, gC.toSel);
    }
    if constexpr (P == Pass::kCopy) {
      if (takeList) gNameRecordsInto[gC.toSel].swap(records);
      gNameRecordRefs[gC.toSel] += gNameRecordRefs[gC.fromSel];
      gNameRecordRefs[gC.fromSel] = 0;
    }
  }
  if constexpr (P == Pass::kCopy) ForgetNameRecordList(gC.fromSel);
  // 7. When the collection may merge into an older region: the cells of younger regions
  // that refer into the one collected. A region that every frame of a deep recursion
  // refers to has a long list of them, spread over many regions: the cells a few places
  // ahead are fetched while the one at hand is forwarded.
  if (!mayMerge) return;
  constexpr size_t kAhead = 16;
  // The copy rewrites the fields; the check only reads them.
  constexpr bool kForWriting = P == Pass::kCopy;
  const IncomingLists& incoming = gC.from->incoming;
  for (auto it = incoming.begin(); it != incoming.end(); ++it) {
    if constexpr (P == Pass::kCheck)
      if (!gSame.ok) return;  // the check has failed already
    uint8_t* mem = gBlockMem[it->first];
    const std::vector<uint16_t>& offsets = it->second;
    // Most lists are short: the first cells of the next one are fetched while this one ends.
    const auto after = std::next(it);
    const uint8_t* nextMem = after != incoming.end() ? gBlockMem[after->first] : nullptr;
    const size_t n = offsets.size(), nextN = nextMem ? after->second.size() : 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t ahead = i + kAhead;
      if (ahead < n) {
        FetchCell<kForWriting>(mem + offsets[ahead]);
      } else if (ahead - n < nextN) {
        FetchCell<kForWriting>(nextMem + after->second[ahead - n]);
      }
      ForwardCellFields<P>(mem + offsets[i]);
    }
  }
}

void ReleasePhaseBitmaps(uint8_t* p) {
  HandleTable& table = HandleTable::Instance();
  uint16_t colour = Rd16(p + phase::kColour), mask = Rd16(p + phase::kMask);
  if (colour) table.Delete(colour);
  if (mask) table.Delete(mask);
  Wr16(p + phase::kColour, 0);
  Wr16(p + phase::kMask, 0);
}

// What the scan of the copies needs at hand.
struct ScanState {
  uint16_t fromSel, toSel, number;
  uint8_t* fromMem;
};

// One reference field of a copy: forwarded when it points into the collected region,
// noted when it points into an older one. In place (kCheckCells), a reference into the
// region stays as it is, as long as the cells keep being met in the order in which they
// lie; one into an older region goes into the region's map.
template <Pass P>
[[gnu::always_inline]] inline void ScanField(const ScanState& st, uint8_t* p, unsigned off, uint16_t here) {
  uint32_t raw = Rd32(p + off);
  if (!raw) return;
  uint16_t sel = static_cast<uint16_t>(raw >> 16);
  if (sel == st.fromSel) {
    if constexpr (P == Pass::kCheckCells) {
      MeetInPlace(raw & 0xFFFF, p - here);
    } else {
      uint8_t* q = st.fromMem + (raw & 0xFFFF);
      Wr32(p + off, q[0] == kTagForwarded ? Rd32(q + forwarded::kNewAddress) : CopyCell(q));
    }
  } else if (gRegionNumber[sel] < st.number) {
    if constexpr (P == Pass::kCheckCells) {
      gC.to->refs.older.emplace_back(here, static_cast<uint16_t>(here + off));
    } else {
      NoteIncoming(raw, st.toSel, here);
    }
  }
}

// Scans the copies in the destination from `scan` on (the used end grows while cells are
// copied): each reference into the collected region is forwarded, and each into an
// older region is noted for that region's collection. In place, the scan ends where the
// cells met so far end, or as soon as a cell would not keep its offset.
template <Pass P = Pass::kCopy>
void ScanCopies(Region* d, uint32_t scan) {
  const ScanState st{gC.fromSel, d->block, d->number, gC.fromMem};
  uint8_t* const toMem = gC.toMem;
  while (P == Pass::kCheckCells ? scan < gSame.end && gSame.ok : scan < d->used) {
    uint8_t* p = toMem + scan;
    const uint16_t here = static_cast<uint16_t>(scan);
    switch (p[0]) {
      case kTagList:
        ScanField<P>(st, p, list_cell::kElement, here);
        ScanField<P>(st, p, list_cell::kNext, here);
        scan += list_cell::kSize;
        break;
      case kTagOperand:
        ScanField<P>(st, p, operand_cell::kValue, here);
        ScanField<P>(st, p, operand_cell::kNext, here);
        scan += operand_cell::kSize;
        break;
      case kTagFrame:
        ScanField<P>(st, p, frame::kBindings, here);
        ScanField<P>(st, p, frame::kSubject, here);
        ScanField<P>(st, p, frame::kSavedLines, here);
        ScanField<P>(st, p, frame::kSavedStack, here);
        ScanField<P>(st, p, frame::kNext, here);
        ScanField<P>(st, p, frame::kSavedValue, here);
        scan += frame::kSize;
        break;
      case kTagSavedBinding:
        ScanField<P>(st, p, saved_binding::kName, here);
        ScanField<P>(st, p, saved_binding::kOldValue, here);
        ScanField<P>(st, p, saved_binding::kNext, here);
        scan += saved_binding::kSize;
        break;
      case kTagJoinedWord:
        ScanField<P>(st, p, joined_word::kRest, here);
        scan += joined_word::kSize;
        break;
      case kTagWord:
        if (p[word_node::kSubtype] <= kWordImage) {
          scan += word_node::kData + Rd16(p + word_node::kCapacity);
          break;
        }
        [[fallthrough]];
      default:
        if constexpr (P == Pass::kCheckCells) gC.to->refs.complete = false;
        ForEachCollectedRef(p, [&](unsigned off) { ScanField<P>(st, p, off, here); });
        scan += CellSize(p);
        break;
    }
  }
  if constexpr (P == Pass::kCheckCells) gSame.ok = gSame.ok && scan == d->used;
}

// The two regions trade their selectors, and with them their memory: the cells stay
// where they lie and belong to the other region.
void TradeSelectors(Region* a, Region* b) {
  std::swap(a->block, b->block);
  gHeap.blocks[a->block].region = a;
  gHeap.blocks[b->block].region = b;
}

// Notes the references of a region collected in place into older regions, in the order of
// its map: what NoteIncoming does for each, with the few lists they go to kept at hand.
void NoteOlderReferences(const ReferenceMap& map, uint16_t sourceSel, const uint8_t* mem) {
  struct Target {
    uint16_t sel;
    std::vector<uint16_t>* list;
  };
  constexpr unsigned kTargets = 8;
  Target targets[kTargets];
  unsigned known = 0, next = 0;
  // Most references go where the one before went. Selector 0 is no region's.
  uint16_t lastSel = 0;
  std::vector<uint16_t>* list = nullptr;
  for (const auto& [cell, field] : map.older) {
    const uint16_t sel = Rd16(mem + field + 2);
    if (sel != lastSel) {
      lastSel = sel;
      list = nullptr;
      for (unsigned i = 0; i < known; ++i)
        if (targets[i].sel == sel) {
          list = targets[i].list;
          break;
        }
      if (!list) {
        list = &IncomingList(gHeap.blocks[sel].region, sourceSel);
        targets[next] = {sel, list};
        next = (next + 1) % kTargets;
        known = std::max(known, next == 0 ? kTargets : next);
      }
    }
    if (list->empty() || list->back() != cell) list->push_back(cell);
  }
}

// Clears the notes of the cells of `source` in the older regions' lists (their buffers are
// kept for the notes that follow).
void ClearNotesFrom(uint16_t source) {
  for (uint16_t target : gFeeds[source])
    if (Region* z = gHeap.blocks[target].region) {
      auto it = z->incoming.find(source);
      if (it != z->incoming.end()) it->second.clear();
    }
}

// Collects the region into `d`, a fresh region of its capacity, by leaving the cells where
// they lie, when that gives what the copy cell by cell would (see Pass). False, with
// nothing changed, when it would not.
//
// The scan that finds this out keeps a map of the references it noted. When the region's
// cells were not written since, and the roots meet the same cells first, the next
// collection follows the map instead of scanning the cells again. In stress mode it scans
// them anyway and checks that the map told the same.
bool CollectInPlace(Region* r, Region* d, bool mayMerge) {
  const bool cellsWritten = heap_detail::gCellsWritten[r->block];
  const Collection copying = gC;
  TradeSelectors(r, d);
  gC.fromSel = gC.toSel = d->block;
  gC.fromMem = gC.toMem = gBlockMem[d->block];
  d->used = r->used;
  // Back to the collection by copy that CollectRegion set up.
  auto undo = [&] {
    d->used = 0;
    TradeSelectors(r, d);
    gC = copying;
    return false;
  };
  gSame = {0, true};
  ForwardRoots<Pass::kCheck>(mayMerge);
  if (!gSame.ok) return undo();
  ReferenceMap& map = d->refs;
  const bool mapHolds = r->refs.complete && !cellsWritten && r->refs.rootsEnd == gSame.end;
  if (mapHolds && !gHeap.stress) {
    // Nothing in the cells changed since their last collection: the notes of their
    // references into older regions stand as that collection left them.
    map = std::move(r->refs);
  } else {
    map.older.clear();
    map.rootsEnd = gSame.end;
    map.complete = true;
    ScanCopies<Pass::kCheckCells>(d, 0);
    if (!gSame.ok) {
      map = ReferenceMap{};
      return undo();
    }
    if (mapHolds && (map.older != r->refs.older || !map.complete)) InternalError(kInternalHeapCheckFailed);
    if (!mapHolds) {
      // Cells were written: the notes are made again from what the scan found, as the
      // copy would make them, so that no note of a reference since overwritten stays.
      ClearNotesFrom(d->block);
      NoteOlderReferences(map, d->block, gC.toMem);
    }
  }
  // As in any region a collection makes, no cell was written since.
  heap_detail::gCellsWritten[d->block] = false;
  return true;
}

enum class Outcome { kSkipped, kCopied, kMerged, kVanished };

// Collects one region that is not queued. `var` ends on the region holding the survivors
// (for a region that vanished, its younger neighbour).
Outcome CollectRegion(Region*& var, bool mayMerge, uint32_t smallThreshold) {
  Region* r = var;
  if (r->queued) InternalError(kInternalHeapCheckFailed);
  EmptyFreeLists();

  Region* d = nullptr;
  uint32_t scanStart = 0;
  bool merged = false;
  Region* o = r->older;
  if (mayMerge && r->used < smallThreshold && o &&
      uint32_t(r->used) + o->used < gHeap.mergeLimit) {
    uint32_t capacity = uint32_t(o->used) + r->used;
    if (GrowBlock(o->block, kHeaderSize + capacity)) {
      o->capacity = static_cast<uint16_t>(capacity);
      d = o;
      scanStart = o->used;
      merged = true;
    }
  }
  if (!merged) {
    d = CreateRegion(r->capacity, r->kind, r->number, r->collections, r->younger, r->older, true);
    if (!d) return Outcome::kSkipped;
    if (ChainHead(r) == r) ChainHead(r) = d;
  }
  if (d->collections != 65535) ++d->collections;

  gHeap.collecting = true;
  ForgetLastIncoming();
  gC = {r, r->block, gBlockMem[r->block], d, gBlockMem[d->block], d->block, r->number};
  ++gEpoch;
  ++gGeneration;
  ++gHeap.collections;
  // A region that a collection made and that has no phases (whose chain the copy
  // builds anew) may be collected in place.
  const bool mayGoInPlace =
      !merged && mayMerge && r->phaseChain == 0 && r->compacted && gHeap.options.collectInPlace;
  // The region is not prefetched: the newest was just written and is still in the cache,
  // and an older one is often mostly garbage by its deadline (a long word replaced by a
  // longer one), so bringing all of it in only slows the copy of the few survivors.
  const bool inPlace = mayGoInPlace && CollectInPlace(r, d, mayMerge);
  if (inPlace) ++gHeap.collectionsInPlace;
  if (!inPlace) {
    ForwardRoots(mayMerge);
    if (merged) UnlinkRegion(r);  // after the younger regions were scanned through r's links
    ScanCopies(d, scanStart);
  }
  d->compacted = !merged;
  if (!inPlace) d->refs = ReferenceMap{};
  // The younger cells that referred into the region refer into its survivors now.
  if (merged) {
    for (auto& [sel, offsets] : r->incoming) {
      std::vector<uint16_t>& list = d->incoming[sel];
      list.insert(list.end(), offsets.begin(), offsets.end());
      NoteFeed(sel, d->block);
    }
  } else {
    d->incoming = std::move(r->incoming);
    // In place the lists stay with the selector they were noted for.
    if (!inPlace)
      for (auto& entry : d->incoming) NoteFeed(entry.first, d->block);
  }
  r->incoming.clear();
  for (uint32_t c = r->phaseChain; c;) {
    uint8_t* p = gC.fromMem + (c & 0xFFFF);
    if (p[0] == kTagPhase) {
      ++gHeap.deletedImages;
      ReleasePhaseBitmaps(p);
    }
    c = Rd32(p + phase::kNext);
  }
  if (!inPlace) RemapWrittenCells();
  ForgetLastIncoming();
  gHeap.collecting = false;
  gC = {};

  if (!merged) r->younger = r->older = nullptr;  // d took its place
  FreeRegion(r);
  var = d;
  if (!mayMerge) return merged ? Outcome::kMerged : Outcome::kCopied;
  if (d->used == 0) {
    var = d->younger;
    UnlinkRegion(d);
    FreeRegion(d);
    return Outcome::kVanished;
  }
  GrowBlock(d->block, kHeaderSize + d->used);  // shrinking never fails here
  d->capacity = d->used;
  return merged ? Outcome::kMerged : Outcome::kCopied;
}

// Collects the newest region of the chain without merging; the copy becomes the head.
void CollectNewest(ChainHeadVar& head, uint32_t smallThreshold) {
  Region* var = head;
  CollectRegion(var, false, smallThreshold);
  head = var;
}

void CollectOlderRegions(uint32_t smallThreshold) {
  Region* cur = gHeap.cellRegions ? gHeap.cellRegions->older : nullptr;
  while (cur) {
    Region* var = cur;
    Region* olderBefore = cur->older;
    switch (CollectRegion(var, true, smallThreshold)) {
      case Outcome::kMerged: cur = var; break;  // collect the grown region again
      case Outcome::kCopied: cur = var->older; break;
      case Outcome::kVanished:
      case Outcome::kSkipped: cur = olderBefore; break;
    }
  }
}

void RequeueAll() {
  EmptyQueue();
  if (!gHeap.cellRegions) return;
  for (Region* r = gHeap.cellRegions->older; r; r = r->older) QueueRegion(r);
}

void StressCollect() {
  EmptyQueue();
  CollectNewest(gHeap.cellRegions, gHeap.mergeLimit);
  CollectOlderRegions(gHeap.mergeLimit);
  RequeueAll();
  VerifyHeap();
}

[[noreturn]] void OutOfMemory() {
  if (!CatchPointExists()) InternalError(kInternalOutOfMemoryAtStart);
  SetError(kErrorOutOfMemory);
  JumpToCatchPoint();
}

uint32_t FreeBytes(const Region* r) { return uint32_t(r->capacity) - r->used; }

Region* NewNewest(Region* r) {
  return CreateRegion(gHeap.maxRegion, r->kind, static_cast<uint16_t>(r->number + 1), 0, nullptr, r,
                      false);
}

}  // namespace

// ---- Values ---------------------------------------------------------------------------

Value HeapAccess::Make(uint32_t raw) {
  Value v;
  v.raw_ = raw;
#if TAVRINO_CHECK_REFS
  v.epoch_ = gEpoch;
#endif
  return v;
}

void HeapAccess::Refresh(Value& v, uint32_t raw) {
  v.raw_ = raw;
#if TAVRINO_CHECK_REFS
  v.epoch_ = gEpoch;
#endif
}

#if TAVRINO_CHECK_REFS
Value Value::FromRaw(uint32_t raw) { return HeapAccess::Make(raw); }
#endif

uint8_t* CheckedCellPtr(Value cell) {
#if TAVRINO_CHECK_REFS
  const Block& b = gHeap.blocks[cell.selector()];
  if (cell.IsNull() || !b.region || cell.offset() >= b.region->used) InternalError(kInternalBadReference);
  if (cell.epoch() != gEpoch && !(b.region->kind & kNameRegionKind)) InternalError(kInternalStaleReference);
#endif
  return gBlockMem[cell.selector()] + cell.offset();
}

namespace {

[[gnu::noinline]] void NoteNewCrossRegionRef(Value cell, uint32_t raw, NotedCell& noted) {
  uint8_t* p = CellPtr(cell);
  uint16_t target = gRegionNumber[raw >> 16], here = gRegionNumber[cell.selector()];
  switch (p[0]) {
    case kTagFrame:
    case kTagOperand:
      // An operand cell or frame now points to a younger cell.
      if (target > here && target != kNoRegion) gHeap.written.insert(cell.raw());
      [[fallthrough]];
    case kTagList:
    case kTagWord:
    case kTagJoinedWord:
    case kTagSavedBinding:
      if (target < here) {
        NoteIncoming(raw, cell.selector(), cell.offset());
        noted = {cell.raw(), static_cast<uint16_t>(raw >> 16), gNotedStamp};
      }
      break;
    default: break;
  }
}

}  // namespace

void NoteCrossRegionRef(Value cell, uint32_t raw) {
  // Noted since the lists last changed: the note is there, and the region it refers
  // into is still the older one.
  const uint16_t into = static_cast<uint16_t>(raw >> 16);
  NotedCell& noted =
      gNotedCells[((cell.raw() ^ (uint32_t(into) * 0x9E3779B1u)) * 2654435761u) >> (32 - kNotedCellsBits)];
  if (noted.cell == cell.raw() && noted.target == into && noted.stamp == gNotedStamp) return;
  NoteNewCrossRegionRef(cell, raw, noted);
}

#if TAVRINO_CHECK_REFS
void CheckStoredRef(Value v) {
  if (v && v.epoch() != gEpoch) {
    const Block& b = gHeap.blocks[v.selector()];
    if (!b.region || !(b.region->kind & kNameRegionKind)) InternalError(kInternalStaleReference);
  }
}
#endif

void NoteCellsWritten(Value cell) { heap_detail::gCellsWritten[cell.selector()] = true; }

bool IsMovableRef(Value v) {
  const Block& b = gHeap.blocks[v.selector()];
  return b.region && !(b.region->kind & kNameRegionKind);
}

// ---- Set-up ---------------------------------------------------------------------------

void ReleaseHeap() {
  ++gGeneration;
  ForgetLastIncoming();
  if (!gHeap.initialised) return;
  DeleteAllPhaseBitmaps();
  for (Region* head : {gHeap.cellRegions, gHeap.nameRegions}) {
    while (head) {
      Region* older = head->older;
      delete head;
      head = older;
    }
  }
  // Only the selectors handed out have anything to give back or reset; the block table
  // is kept for the next heap.
  const uint32_t used = gHeap.selectorsEnd;
  Block* const blocks = gHeap.blocks;
  for (uint32_t h = 0; h < used; ++h) {
    if (blocks[h].mem) std::free(blocks[h].mem);
    blocks[h] = Block{};
  }
  for (uint8_t* mem : gHeap.spareBuffers) std::free(mem);
  for (Region* r : gSpareRegions) delete r;
  gSpareRegions.clear();
  gHeap = HeapState{};
  gHeap.blocks = blocks;
  std::fill_n(gBlockMem, used, nullptr);
  std::fill_n(gRegionNumber, used, kNoRegion);
  std::fill_n(gNameRecordRefs, used, 0u);
  // A selector at or past `used` was not handed out since the last release, which moved
  // its count on.
  for (uint32_t sel = 0; sel < used; ++sel) ++heap_detail::gRegionEnds[sel];
  for (uint32_t sel = 0; sel < std::min<size_t>(used, gFeeds.size()); ++sel) {
    gFeeds[sel].clear();
    ForgetNameRecordList(static_cast<uint16_t>(sel));
  }
  TurtleList = Value();
  DefaultTurtle = Value();
  ResetRootTables();
}

bool InitHeap(const HeapOptions& options) {
  ReleaseHeap();
  std::fill(std::begin(gRegionNumber), std::end(gRegionNumber), kNoRegion);
  // Zeroed memory of the host's is empty blocks; its pages are made as they are used.
  if (!gHeap.blocks) gHeap.blocks = static_cast<Block*>(std::calloc(65536, sizeof(Block)));
  if (!gHeap.blocks) return false;
  gHeap.options = options;
  gHeap.limit = options.memoryLimit;
  const char* stress = std::getenv("TAVRINO_GC_STRESS");
  gHeap.stress = options.stress || (stress && std::strcmp(stress, "1") == 0);
  // Selectors and handles are handed out from 1 up; under stress the freed ones wait
  // longest.
  gHeap.selectors.Reset(gHeap.stress);
  gHeap.handles.Reset(gHeap.stress);
  gHeap.initialised = true;

  uint64_t freeMemory = options.freeMemoryAtStart ? options.freeMemoryAtStart : options.memoryLimit;
  if (freeMemory < 250000) {
    gHeap.maxRegion = 5000, gHeap.mergeLimit = 5000;
  } else if (freeMemory < 400000) {
    gHeap.maxRegion = 10000, gHeap.mergeLimit = 10000;
  } else {
    gHeap.maxRegion = 32000, gHeap.mergeLimit = 60000;
  }
  gHeap.lowWater = gHeap.maxRegion / 5;
  gHeap.delayNumerator = (9u * gHeap.maxRegion) % 65536u;

  ResetRootTables();
  // The first region is made and at once given back: it becomes the reserve.
  Region* first = CreateRegion(gHeap.maxRegion, 0, 1, 0, nullptr, nullptr, false);
  if (!first) return false;
  gHeap.cellRegions = first;
  UnlinkRegion(first);
  FreeRegion(first);

  gHeap.cellRegions = CreateRegion(gHeap.maxRegion, 0, 1, 0, nullptr, nullptr, false);
  gHeap.nameRegions = CreateRegion(gHeap.maxRegion, kNameRegionKind, kFirstNameRegionNumber, 0,
                                   nullptr, nullptr, false);
  if (!gHeap.cellRegions || !gHeap.nameRegions) return false;

  InitStacks();
  PushRoot(&TurtleList);
  PushRoot(&DefaultTurtle);
  InitErrorState();
  ProcedureDepth = 0;
  SetCatchPointExists(false);
  MakeDefaultTurtle();
  return true;
}

// ---- Allocation -----------------------------------------------------------------------

Value CleanIfNeeded(uint32_t n, Chain chain) {
  if (gHeap.collecting) InternalError(kInternalHeapCheckFailed);
  gHeap.allocationCounter += n;
  ChainHeadVar& head = chain == Chain::kCells ? gHeap.cellRegions : gHeap.nameRegions;

  if (gHeap.stress && chain == Chain::kCells) StressCollect();

  if (FreeBytes(head) < n) {
    if (chain == Chain::kCells) CollectNewest(head, gHeap.lowWater);
    Region* r = head;
    bool roomy = FreeBytes(r) >= n && r->used <= r->capacity - r->capacity / 5 &&
                 (r->collections <= 20 || r->used <= gHeap.lowWater);
    if (!roomy) {
      Region* fresh = NewNewest(r);
      if (!fresh && FreeBytes(r) < n) {
        BigClean();
        r = head;
        fresh = NewNewest(r);
      }
      if (fresh) {
        head = fresh;
        if (chain == Chain::kCells) {
          r->collections = 1;
          QueueRegion(r);
        }
      }
    }
  } else if (!gHeap.queue.empty() &&
             static_cast<int64_t>(gHeap.allocationCounter) >= gHeap.queue.front().deadline) {
    Region* q = QueueHead();
    Dequeue(q);
    CollectRegion(q, true, gHeap.lowWater);
    if (q && !q->queued && q != gHeap.cellRegions) QueueRegion(q);
  }

  Region* r = head;
  if (FreeBytes(r) < n) OutOfMemory();
  uint32_t raw = (uint32_t(r->block) << 16) | r->used;
  r->used = static_cast<uint16_t>(r->used + n);
  return HeapAccess::Make(raw);
}

namespace {

// AllocateCellsWithoutCollecting, inline for the constructors here.
[[gnu::always_inline]] inline Value TakeCellsWithoutCollecting(uint32_t n) {
  if (gHeap.stress || gHeap.collecting) return Value();
  Region* r = gHeap.cellRegions;
  if (FreeBytes(r) < n) return Value();
  uint64_t counter = gHeap.allocationCounter + n;
  if (!gHeap.queue.empty() && static_cast<int64_t>(counter) >= gHeap.queue.front().deadline) return Value();
  gHeap.allocationCounter = counter;
  uint32_t raw = (uint32_t(r->block) << 16) | r->used;
  r->used = static_cast<uint16_t>(r->used + n);
  return HeapAccess::Make(raw);
}

}  // namespace

Value AllocateCellsWithoutCollecting(uint32_t n) { return TakeCellsWithoutCollecting(n); }

void LeaveRoomToRecover() {
  TakeInHostRefusal();
  // Once the memory held back for a refusal can be had again, the host gives again.
  if (gHeap.hostCeiling != UINT64_MAX && HoldBackAgain()) gHeap.hostCeiling = UINT64_MAX;
  const uint64_t room = RecoveryRoom();
  const uint64_t configured = ConfiguredLimit();
  if (gHeap.memoryInUse + room <= configured) {
    gHeap.limit = configured;
    return;
  }
  // Only what is live counts: garbage would otherwise raise the limit line by line.
  BigClean();
  gHeap.limit = std::min(std::max(configured, gHeap.memoryInUse + room), gHeap.hostCeiling);
}

void BigClean() {
  // A picture that cannot be made before the heap exists has nothing to clean for it.
  if (!gHeap.initialised) return;
  EmptyQueue();
  for (int pass = 0; pass < 2; ++pass) {
    CollectNewest(gHeap.cellRegions, gHeap.mergeLimit);
    CollectOlderRegions(gHeap.mergeLimit);
  }
  RequeueAll();
}

// ---- Constructors ---------------------------------------------------------------------

Value NewListCell(uint8_t layout, Value element, Value next) {
  // The roots it would take, whether or not it takes them.
  if (gRootDepth + 2 > kRootStackSize) RootStackOverflow();
  Value c = TakeCellsWithoutCollecting(list_cell::kSize);
  if (!c) {
    Root e(element), n(next);
    c = CleanIfNeeded(list_cell::kSize, Chain::kCells);
    element = e;
    next = n;
  }
  SetU8(c, 0, kTagList);
  SetU8(c, list_cell::kLayout, layout);
  SetRef(c, list_cell::kElement, element);
  SetRef(c, list_cell::kNext, next);
  return c;
}

namespace {

// The cell of a word node with its header written; its `capacity` bytes of data are the
// caller's to write before the next allocation.
[[gnu::always_inline]] inline Value StartWordNode(uint8_t subtype, uint16_t length, uint16_t capacity) {
  const uint32_t bytes = word_node::kData + uint32_t(capacity);
  Value c = TakeCellsWithoutCollecting(bytes);
  if (!c) c = CleanIfNeeded(bytes, Chain::kCells);
  uint8_t* p = CellPtr(c);
  p[0] = kTagWord;
  p[word_node::kSubtype] = subtype;
  Wr16(p + word_node::kCapacity, capacity);
  Wr16(p + word_node::kLength, length);
  return c;
}

uint16_t WordCapacity(uint16_t length) {
  return length < word_node::kMinCapacity ? word_node::kMinCapacity : length;
}

}  // namespace

Value NewWordNode(uint8_t subtype, uint16_t length) {
  const uint16_t capacity = WordCapacity(length);
  Value c = StartWordNode(subtype, length, capacity);
  uint8_t* data = CellPtr(c) + word_node::kData;
  // Number words, the most frequent, have the smallest capacity: a fixed-size clear.
  if (capacity == word_node::kMinCapacity) {
    std::memset(data, 0, word_node::kMinCapacity);
  } else {
    std::memset(data, 0, capacity);
  }
  return c;
}

Value NewWholeWord(int32_t value) {
  Value c = StartWordNode(kWordWhole, 4, word_node::kMinCapacity);
  std::memcpy(CellPtr(c) + word_node::kData, &value, 4);
  return c;
}

Value NewWordNodeToFill(uint8_t subtype, uint16_t length) {
  const uint16_t capacity = WordCapacity(length);
  Value c = StartWordNode(subtype, length, capacity);
  if (capacity > length) std::memset(CellPtr(c) + word_node::kData + length, 0, capacity - length);
  return c;
}

Value NewJoinedWord(uint8_t lead, uint16_t totalLength, Value rest) {
  // The roots it would take, whether or not it takes them.
  if (gRootDepth + 1 > kRootStackSize) RootStackOverflow();
  Value c = TakeCellsWithoutCollecting(joined_word::kSize);
  if (!c) {
    Root r(rest);
    c = CleanIfNeeded(joined_word::kSize, Chain::kCells);
    rest = r;
  }
  SetU8(c, 0, kTagJoinedWord);
  SetU8(c, joined_word::kLead, lead);
  SetU16(c, joined_word::kLength, totalLength);
  SetRef(c, joined_word::kRest, rest);
  return c;
}

Value NewNameRecord() {
  Value c = CleanIfNeeded(name_record::kSize, Chain::kNames);
  std::memset(CellPtr(c), 0, name_record::kSize);
  SetU8(c, 0, kTagNameRecord);
  return c;
}

namespace {

// SetRef into a cell just made at the used end of the newest cell region: a cell of the
// youngest region that no note can name yet, and no name record.
inline void SetFreshRef(Value cell, unsigned off, Value v) {
#if TAVRINO_CHECK_REFS
  CheckStoredRef(v);
#endif
  const uint32_t raw = v.raw();
  const uint16_t sel = cell.selector();
  heap_detail::gCellsWritten[sel] = true;
  StoreCellBytes(CellPtr(cell) + off, raw);
  if ((raw >> 16) == sel) return;
  // Null and name regions read as kNoRegion, above every cell region.
  if (gRegionNumber[raw >> 16] < gRegionNumber[sel]) NoteIncoming(raw, sel, cell.offset());
}

[[gnu::always_inline]] inline Value FillBinding(Value c, uint8_t savedFlags, Value nameRecord, Value oldValue,
                                                Value next) {
  SetU8(c, 0, kTagSavedBinding);
  SetU8(c, saved_binding::kFresh, 0);
  SetU8(c, saved_binding::kSavedFlags, savedFlags);
  SetFreshRef(c, saved_binding::kName, nameRecord);
  SetFreshRef(c, saved_binding::kOldValue, oldValue);
  SetFreshRef(c, saved_binding::kNext, next);
  return c;
}

}  // namespace

Value FillSavedBinding(Value c, uint8_t savedFlags, Value nameRecord, Value oldValue, Value next) {
  return FillBinding(c, savedFlags, nameRecord, oldValue, next);
}

Value NewSavedBinding(uint8_t savedFlags, Value nameRecord, Value oldValue, Value next) {
  // The roots it would take, whether or not it takes them.
  if (gRootDepth + 3 > kRootStackSize) RootStackOverflow();
  Value c = TakeCellsWithoutCollecting(saved_binding::kSize);
  if (!c) {
    Root name(nameRecord), old(oldValue), nx(next);
    c = CleanIfNeeded(saved_binding::kSize, Chain::kCells);
    nameRecord = name;
    oldValue = old;
    next = nx;
  }
  return FillBinding(c, savedFlags, nameRecord, oldValue, next);
}

Value NewSavedBindingsWithoutCollecting(int n, const uint8_t* savedFlags, const Value* nameRecords,
                                        const Value* oldValues, Value next) {
  // The roots each binding would take, whether or not it takes them.
  if (gRootDepth + 3 > kRootStackSize) RootStackOverflow();
  Value first = TakeCellsWithoutCollecting(uint32_t(n) * saved_binding::kSize);
  if (!first) return Value();
  // The cells lie one after the other, as n allocations in turn would place them.
  for (int i = 0; i < n; ++i) {
    Value c = HeapAccess::Make(first.raw() + uint32_t(i) * saved_binding::kSize);
    next = FillBinding(c, savedFlags[i], nameRecords[i], oldValues[i], next);
  }
  return next;
}

Value NewPhase(uint16_t colourBitmap, uint16_t maskBitmap) {
  Value c = CleanIfNeeded(phase::kSize, Chain::kCells);
  uint8_t* p = CellPtr(c);
  std::memset(p, 0, phase::kSize);
  p[0] = kTagPhase;
  Wr16(p + phase::kColour, colourBitmap);
  Wr16(p + phase::kMask, maskBitmap);
  Region* r = gHeap.cellRegions;
  Wr32(p + phase::kNext, r->phaseChain);
  r->phaseChain = c.raw();
  ++gHeap.createdImages;
  return c;
}

void MakeDefaultTurtle() {
  if (DefaultTurtle) return;
  Value t = CleanIfNeeded(turtle::kSize, Chain::kCells);
  uint8_t* p = CellPtr(t);
  std::memset(p, 0, turtle::kSize);
  p[0] = kTagTurtle;
  p[turtle::kPhase] = 1;
  p[turtle::kPen] = 1;
  p[turtle::kPenColour] = 0;
  Wr16(p + turtle::kPenWidth, 1);
  p[turtle::kFlags] = 1;
  DefaultTurtle = t;
}

Value CloneDefaultTurtle() {
  Value t = CleanIfNeeded(turtle::kSize, Chain::kCells);
  std::memcpy(CellPtr(t), CellPtr(DefaultTurtle), turtle::kSize);
  return t;
}

// ---- Images ---------------------------------------------------------------------------

void FreeImageBitmaps(Value image) {
  if (!image || TagOf(image) != kTagWord) return;
  uint8_t subtype = GetU8(image, word_node::kSubtype);
  if (subtype <= kWordImage) return;
  unsigned phases = subtype - kWordImage;
  for (unsigned i = 0; i < phases; ++i) {
    Value ph = GetRef(image, word_node::kData + 4 * i);
    if (ph) ReleasePhaseBitmaps(CellPtr(ph));
  }
  NoteCellsWritten(image);
  SetU8(image, word_node::kSubtype, kWordImage);
}

void DeleteAllPhaseBitmaps() {
  for (Region* r = gHeap.cellRegions; r; r = r->older) {
    uint8_t* mem = gBlockMem[r->block];
    for (uint32_t c = r->phaseChain; c; c = Rd32(mem + (c & 0xFFFF) + phase::kNext))
      ReleasePhaseBitmaps(mem + (c & 0xFFFF));
  }
}

// ---- Inspection -----------------------------------------------------------------------

namespace {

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
         std::to_string(gHeap.reserveCapacity) + "," + std::to_string(gHeap.reserveHandle) +
         ") MaxRegion=" + std::to_string(gHeap.maxRegion) + "\n";
  out += " TempOp=" + std::to_string(TempOpCount()) + " TempSt=" + std::to_string(TempStCount()) + "\n";
  out += " CreatedImages=" + std::to_string(gHeap.createdImages) +
         ", DeletedImages=" + std::to_string(gHeap.deletedImages) +
         ", Difference=" + std::to_string(int64_t(gHeap.createdImages) - gHeap.deletedImages) + "\n";
  long images = 0;
  for (Region* r = gHeap.cellRegions; r; r = r->older) {
    uint8_t* mem = gBlockMem[r->block];
    for (uint32_t c = r->phaseChain; c;) {
      uint8_t* p = mem + (c & 0xFFFF);
      if (p[0] != kTagPhase) {
        out += "NOT IMAGE IN IMAGE CHAIN " + std::to_string(p[0]) + "\n";
        break;  // a broken chain cannot be followed further
      }
      ++images;
      c = Rd32(p + phase::kNext);
    }
  }
  out += " Images=" + std::to_string(images) + "\n";
  out += "REGIONY:\n";
  for (Region* r = gHeap.cellRegions; r; r = r->older)
    out += Pad(r->number, 2) + Pad(r->collections, 4) + Pad(r->used, 6) + Pad(r->capacity, 6) +
           Pad(r->handle, 6) + "\n";
  for (Region* r = gHeap.nameRegions; r; r = r->older)
    out += Pad(r->number, 2) + Pad(r->collections, 4) + Pad(r->used, 6) + "\n";
  return out;
}


HeapStats GetHeapStats() {
  HeapStats s{};
  s.allocationCounter = gHeap.allocationCounter;
  s.createdImages = gHeap.createdImages;
  s.deletedImages = gHeap.deletedImages;
  s.maxRegion = gHeap.maxRegion;
  s.mergeLimit = gHeap.mergeLimit;
  s.lowWater = gHeap.lowWater;
  for (Region* r = gHeap.cellRegions; r; r = r->older) ++s.cellRegions;
  for (Region* r = gHeap.nameRegions; r; r = r->older) ++s.nameRegions;
  s.queued = static_cast<int>(gHeap.queue.size());
  s.collections = gHeap.collections;
  s.collectionsInPlace = gHeap.collectionsInPlace;
  s.memoryInUse = gHeap.memoryInUse;
  return s;
}

std::vector<RegionInfo> CellRegionInfo() {
  std::vector<RegionInfo> out;
  for (Region* r = gHeap.cellRegions; r; r = r->older) out.push_back(InfoOf(r));
  return out;
}

std::vector<RegionInfo> NameRegionInfo() {
  std::vector<RegionInfo> out;
  for (Region* r = gHeap.nameRegions; r; r = r->older) out.push_back(InfoOf(r));
  return out;
}

std::vector<uint16_t> CollectionQueueOrder() {
  std::vector<uint16_t> out;
  for (const Region* r : gHeap.queue.InOrder()) out.push_back(r->handle);
  return out;
}

bool HeapStressMode() { return gHeap.stress; }

void VerifyHeap() {
  // Age of every cell region: larger is older. Name regions may be referred to from anywhere.
  std::vector<int> age(65536, -1);
  int a = 0;
  for (Region* r = gHeap.cellRegions; r; r = r->older) age[r->block] = a++;
  auto check = [&](Region* r, bool isNameRegion) {
    uint8_t* mem = gBlockMem[r->block];
    uint32_t off = 0;
    while (off < r->used) {
      uint8_t* p = mem + off;
      uint8_t tag = p[0];
      if (tag == kTagForwarded || tag > kTagPhase) InternalError(kInternalHeapCheckFailed);
      if (isNameRegion != (tag == kTagNameRecord)) InternalError(kInternalHeapCheckFailed);
      auto listedIn = [&](uint32_t target) {
        const Region* t = gHeap.blocks[target >> 16].region;
        auto it = t->incoming.find(r->block);
        return it != t->incoming.end() && std::find(it->second.begin(), it->second.end(), off) != it->second.end();
      };
      ForEachCollectedRef(p, [&](unsigned field) {
        uint32_t raw = Rd32(p + field);
        if (!raw) return;
        if (!isNameRegion && tag != kTagTurtle && gRegionNumber[raw >> 16] < r->number && !listedIn(raw))
          InternalError(kInternalHeapCheckFailed);
        const Block& b = gHeap.blocks[raw >> 16];
        if (!b.region || (raw & 0xFFFF) >= b.region->used) InternalError(kInternalHeapCheckFailed);
        uint8_t targetTag = MemOf(raw)[0];
        if (targetTag == kTagForwarded || targetTag > kTagPhase) InternalError(kInternalHeapCheckFailed);
        if (b.region->kind & kNameRegionKind) return;
        // Turtles are roots of their own, so they may point anywhere; an operand cell or
        // frame points to a younger cell only when it is known as written.
        bool mayPointYounger = tag == kTagTurtle || ((tag == kTagFrame || tag == kTagOperand) &&
                                                     gHeap.written.count((uint32_t(r->block) << 16) | off));
        if (!isNameRegion && !mayPointYounger && age[raw >> 16] < age[r->block]) InternalError(kInternalHeapCheckFailed);
      });
      off += CellSize(p);
    }
    if (off != r->used) InternalError(kInternalHeapCheckFailed);
  };
  for (Region* r = gHeap.cellRegions; r; r = r->older) check(r, false);
  for (Region* r = gHeap.nameRegions; r; r = r->older) check(r, true);

  // The count of name records' references into each cell region is exact; no other
  // selector but those of name regions counts any.
  std::vector<uint32_t> actual(65536, 0);
  for (Region* r = gHeap.nameRegions; r; r = r->older) {
    uint8_t* mem = gBlockMem[r->block];
    for (uint32_t off = 0; off < r->used; off += CellSize(mem + off))
      ForEachScannedRef(mem + off, [&](unsigned field) { ++actual[Rd32(mem + off + field) >> 16]; });
  }
  for (uint32_t sel = 1; sel < 65536; ++sel) {
    const Region* region = gHeap.blocks[sel].region;
    if (region && (region->kind & kNameRegionKind)) continue;
    if (gNameRecordRefs[sel] != (region ? actual[sel] : 0)) InternalError(kInternalHeapCheckFailed);
  }
  // Every record that refers into a cell region is listed for that region.
  std::vector<uint64_t> listed;
  for (Region* r = gHeap.cellRegions; r; r = r->older)
    for (uint32_t record : gNameRecordsInto[r->block]) listed.push_back((uint64_t{r->block} << 32) | record);
  std::sort(listed.begin(), listed.end());
  for (Region* r = gHeap.nameRegions; r; r = r->older) {
    uint8_t* mem = gBlockMem[r->block];
    for (uint32_t off = 0; off < r->used; off += name_record::kSize)
      for (unsigned field : kNameRecordRefFields) {
        uint32_t sel = Rd32(mem + off + field) >> 16;
        if (gRegionNumber[sel] == kNoRegion) continue;
        uint64_t key = (uint64_t{sel} << 32) | (uint32_t(r->block) << 16) | off;
        if (!std::binary_search(listed.begin(), listed.end(), key)) InternalError(kInternalHeapCheckFailed);
      }
  }

  // Chains are youngest at their top, and a cell that points to a younger one was
  // written and is known as such.
  auto checkChain = [&](uint32_t top, unsigned next, std::initializer_list<unsigned> refs) {
    int lastAge = -1;
    for (uint32_t c = top; c; c = Rd32(MemOf(c) + next)) {
      int cellAge = age[c >> 16];
      if (cellAge < 0 || cellAge < lastAge) InternalError(kInternalHeapCheckFailed);
      lastAge = cellAge;
      for (unsigned field : refs) {
        uint32_t raw = Rd32(MemOf(c) + field);
        if (raw && age[raw >> 16] >= 0 && age[raw >> 16] < cellAge && !gHeap.written.count(c))
          InternalError(kInternalHeapCheckFailed);
      }
    }
  };
  for (int i = 0; i < TempStCount(); ++i)
    checkChain(TempStEntry(i)->raw(), operand_cell::kNext, {operand_cell::kValue, operand_cell::kNext});
  for (int i = 0; i < TempOpCount(); ++i)
    checkChain(TempOpEntry(i)->raw(), frame::kNext,
               {frame::kBindings, frame::kSubject, frame::kSavedLines, frame::kSavedStack, frame::kNext,
                frame::kSavedValue});
}

}  // namespace tav
