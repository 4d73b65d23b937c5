#pragma once
// A region and the structures it is kept in: the chains' heads and the collection queue.
// The functions over them are in core/heap/heap_regions.h.
//
// A region is one host block (core/heap/heap_blocks.h) of cells allocated one after the
// other; the cell chain and the name chain each run from their newest region through
// the `older` links.
//
// Invariants:
// - Cell regions are numbered from 1 (the oldest) up their chain, name regions from
//   kFirstNameRegionNumber; a region that leaves its chain lowers the number of every
//   younger one. gHeap.selectors.regionNumber[selector] is the number of the cell region
//   of the selector, and kNoRegion for a name region, the reserve or a selector without
//   a region, so that comparing the age of two cells is one lookup each.
// - The head of the cell chain is mirrored into gHeap.selectors.newestCellSelector at
//   every change (ChainHeadVar), so that IsInNewestRegion is one comparison.
// - A region is either the newest of its chain (never queued), or an older cell region,
//   queued with a deadline while it waits, or a name region (never collected, never
//   queued). A region queued is exactly one entry of `CollectionQueue`, at `queuePlace`.
// - `incoming` of a region lists every cell of a younger region that may refer into it
//   (core/heap/region_notes.h); no other younger cell does. `incomingChanged` is set at
//   every change of those lists, and cleared only by the collector when it remembers
//   what its check found in them.
// - `incomingCheck`, owned by the collector, holds what the check of a collection in
//   place last found in the younger cells of `incoming` (core/heap/collector.cpp, 7.),
//   made only when every listed cell is of a kind whose fields change only through SetRef
//   and its kin. It holds while `incomingChanged` stays clear and none of its source
//   regions' cells was written since (their cellsWritten clear then and now, and not
//   cleared between: gHeap.notes.writtenCleared of the selector the same).
// - gHeap.selectors.regionEnds[selector] moves on whenever the cells of its region may
//   move, and only then.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tav {

// The region number of a name region, of the reserve and of a selector without a region.
constexpr uint16_t kNoRegionNumber = 0xFFFF;
// The deadline of a region that waits for no collection.
constexpr int64_t kNever = INT64_MAX;

}  // namespace tav

namespace tav::heap_detail {

constexpr uint16_t kNameRegionKind = 1;
constexpr uint16_t kFirstNameRegionNumber = 32768;
constexpr uint16_t kNoRegion = kNoRegionNumber;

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
  // Made by the copy that made the region, on its way (the notes of the references then
  // follow the copy's order): the first collection in place that follows it makes the
  // notes again from it, as its own scan would have.
  bool madeByCopy = false;

  // Empty, as a new map is, keeping the buffer of `older` for the next scan to fill.
  void Clear() {
    older.clear();
    rootsEnd = 0;
    complete = false;
    madeByCopy = false;
  }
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

// What the check of a collection in place met in the younger cells that refer into the
// region: from which end of the cells met before they were reached to which end after,
// and the regions they lie in, each with gHeap.notes.writtenCleared of its selector then.
constexpr unsigned kIncomingCheckSources = 4;
struct IncomingCheck {
  bool valid = false;
  uint8_t sources = 0;
  uint32_t endBefore = 0, endAfter = 0;
  uint16_t sourceSel[kIncomingCheckSources] = {};
  uint32_t sourceCleared[kIncomingCheckSources] = {};
};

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
  bool incomingChanged = false;
  IncomingCheck incomingCheck;
};

// The head of a region chain. The head of the cell chain mirrors its region's selector
// into gHeap.selectors.newestCellSelector at every change, so that IsInNewestRegion is one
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

inline uint32_t FreeBytes(const Region* r) { return uint32_t(r->capacity) - r->used; }

}  // namespace tav::heap_detail
