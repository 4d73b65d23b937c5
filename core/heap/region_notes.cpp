#include "core/heap/region_notes.h"

#include <algorithm>

#include "core/heap/cell_walk.h"
#include "core/heap/heap_state.h"

namespace tav {
namespace heap_detail {

// The tables grow when a region is made, which is never while a collection runs, so no
// entry of theirs is held while they grow.
void GrowSelectorTables(uint32_t end) {
  if (end <= gHeap.notes.feeds.size()) return;
  const size_t size = std::min<size_t>(65536, std::max<size_t>(end, 2 * gHeap.notes.feeds.size()));
  gHeap.notes.feeds.resize(size);
  gHeap.notes.nameRecordsInto.resize(size);
  gHeap.notes.writtenCleared.resize(size);
}

void ForgetNameRecordList(uint16_t sel) { std::vector<uint32_t>().swap(gHeap.notes.nameRecordsInto[sel]); }

// The list of the cells of `sourceSel` that refer into `t`, made when missing. A list
// made for the destination of a collection takes the buffer of the collected region's
// list into `t`, which the end of the collection drops: the two grow to about the same
// length, and the destination's list then needs no host memory of its own.
std::vector<uint16_t>& IncomingList(Region* t, uint16_t sourceSel) {
  auto [it, added] = t->incoming.try_emplace(sourceSel);
  if (added) {
    t->incomingChanged = true;
    NoteFeed(sourceSel, t->block);
    if (gHeap.regions.collecting && sourceSel == gHeap.regions.collection.toSel &&
        gHeap.regions.collection.fromSel != gHeap.regions.collection.toSel) {
      auto old = t->incoming.find(gHeap.regions.collection.fromSel);
      if (old != t->incoming.end()) {
        it->second.swap(old->second);
        it->second.clear();
      }
    }
  }
  return it->second;
}

namespace {

// The order in which the scan of the name regions meets the records: newest region
// first, and by address within a region. Records are forwarded in that order, so that
// the survivors lie in the destination as the scan of all records would place them.
inline uint32_t ScanOrderKey(uint32_t record) {
  const uint16_t number = gHeap.host.blocks[record >> 16].region->number;
  return (uint32_t(0xFFFFu - number) << 16) | (record & 0xFFFF);
}

}  // namespace

void TidyNameRecordList(uint16_t sel) {
  std::vector<uint32_t>& list = gHeap.notes.nameRecordsInto[sel];
  auto inScanOrder = [](uint32_t a, uint32_t b) { return ScanOrderKey(a) < ScanOrderKey(b); };
  // Mostly the list is in order from its last tidying.
  if (!std::is_sorted(list.begin(), list.end(), inScanOrder)) std::sort(list.begin(), list.end(), inScanOrder);
  list.erase(std::unique(list.begin(), list.end()), list.end());
  list.erase(std::remove_if(list.begin(), list.end(),
                            [sel](uint32_t record) {
                              const uint8_t* p = gHeap.selectors.blockMem[record >> 16] + (record & 0xFFFF);
                              for (unsigned field : TableFields<kTagNameRecord>())
                                if ((Rd32(p + field) >> 16) == sel) return false;
                              return true;
                            }),
             list.end());
}

void NoteNameRecordInto(uint32_t record, uint16_t sel) {
  std::vector<uint32_t>& list = gHeap.notes.nameRecordsInto[sel];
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

// Notes the references of a region collected in place into older regions, in the order of
// its map: what NoteIncoming does for each, with the few lists they go to kept at hand.
void NoteOlderReferences(const ReferenceMap& map, uint16_t sourceSel, const uint8_t* mem) {
  struct Target {
    uint16_t sel;
    Region* region;
    std::vector<uint16_t>* list;
  };
  constexpr unsigned kTargets = 8;
  Target targets[kTargets];
  unsigned known = 0, next = 0;
  // Most references go where the one before went. Selector 0 is no region's.
  uint16_t lastSel = 0;
  Region* region = nullptr;
  std::vector<uint16_t>* list = nullptr;
  for (const auto& [cell, field] : map.older) {
    const uint16_t sel = Rd16(mem + field + 2);
    if (sel != lastSel) {
      lastSel = sel;
      list = nullptr;
      for (unsigned i = 0; i < known; ++i)
        if (targets[i].sel == sel) {
          region = targets[i].region;
          list = targets[i].list;
          break;
        }
      if (!list) {
        region = gHeap.host.blocks[sel].region;
        list = &IncomingList(region, sourceSel);
        targets[next] = {sel, region, list};
        next = (next + 1) % kTargets;
        known = std::max(known, next == 0 ? kTargets : next);
      }
    }
    if (list->empty() || list->back() != cell) {
      list->push_back(cell);
      region->incomingChanged = true;
    }
  }
}

// Clears the notes of the cells of `source` in the older regions' lists (their buffers are
// kept for the notes that follow).
void ClearNotesFrom(uint16_t source) {
  for (uint16_t target : gHeap.notes.feeds[source])
    if (Region* z = gHeap.host.blocks[target].region) {
      auto it = z->incoming.find(source);
      if (it != z->incoming.end() && !it->second.empty()) {
        it->second.clear();
        z->incomingChanged = true;
      }
    }
}

namespace {

[[gnu::noinline]] void NoteNewCrossRegionRef(Value cell, uint32_t raw, NotedCell& noted) {
  uint8_t* p = CellPtr(cell);
  uint16_t target = gHeap.selectors.regionNumber[raw >> 16], here = gHeap.selectors.regionNumber[cell.selector()];
  // The kinds whose references are noted, by their holders in kCellRefs (cell_walk.h); name
  // records and turtles keep theirs apart. This path runs at every new write of a reference
  // across regions, where a switch costs least; its case labels are the table's, as the
  // assertions after the function hold.
  switch (p[0]) {
    case kTagFrame:
    case kTagOperand:
      // An operand cell or frame now points to a younger cell.
      if (target > here && target != kNoRegion) gHeap.regions.written.insert(cell.raw());
      [[fallthrough]];
    case kTagList:
    case kTagWord:
    case kTagJoinedWord:
    case kTagSavedBinding:
      if (target < here) {
        NoteIncoming(raw, cell.selector(), cell.offset());
        noted = {cell.raw(), static_cast<uint16_t>(raw >> 16), gHeap.notes.notedStamp};
      }
      break;
    default: break;
  }
}
static_assert(KindsHolding<RefHolder::kStackCell>() == (1u << kTagFrame | 1u << kTagOperand));
static_assert(KindsHolding<RefHolder::kCell, RefHolder::kStackCell, RefHolder::kImage>() ==
              (1u << kTagFrame | 1u << kTagOperand | 1u << kTagList | 1u << kTagWord | 1u << kTagJoinedWord |
               1u << kTagSavedBinding));

}  // namespace
}  // namespace heap_detail

using namespace heap_detail;

void NoteCrossRegionRef(Value cell, uint32_t raw) {
  // Noted since the lists last changed: the note is there, and the region it refers
  // into is still the older one.
  const uint16_t into = static_cast<uint16_t>(raw >> 16);
  NotedCell& noted =
      gHeap.notes.notedCells[((cell.raw() ^ (uint32_t(into) * 0x9E3779B1u)) * 2654435761u) >> (32 - kNotedCellsBits)];
  if (noted.cell == cell.raw() && noted.target == into && noted.stamp == gHeap.notes.notedStamp) return;
  NoteNewCrossRegionRef(cell, raw, noted);
}

}  // namespace tav
