#pragma once
// The notes of references between regions: what lets a collection of one region forward
// the few younger cells and name records that refer into it, instead of scanning every
// younger region and every name region.
//
// Invariants:
// - Every cell of a younger cell region that refers into an older one is listed in the
//   older region's `incoming`, under the selector of its own region (a listed cell may no
//   longer refer there). Turtles are roots of their own and are not listed.
// - gNotes.feeds[source] names every region whose `incoming` may hold `source`.
// - gNotes.nameRecordsInto[selector] lists every name record with a field into that
//   cell region; gHeap.selectors.nameRecordRefs[selector] counts those fields exactly.
// - An entry of gNotes.lastIncoming or gNotes.notedCells holds only while the lists it
//   points into stay as they are: ForgetLastIncoming runs wherever they may change.
// - Every change of a region's `incoming` sets its `incomingChanged`.
// - gNotes.writtenCleared[selector] moves on whenever a collection clears the set
//   cellsWritten mark of that selector's region.

#include <cstdint>
#include <vector>

#include "core/heap/heap_blocks.h"
#include "core/heap/heap_state.h"
#include "core/heap/region.h"

namespace tav::heap_detail {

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

// The notes besides those each region holds. Owned by region_notes.cpp; the heap's
// release empties the tables of the selectors handed out.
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
extern RegionNotes gNotes;

inline void ForgetLastIncoming() {
  if (!gNotes.lastIncomingFilled) return;
  gNotes.lastIncomingFilled = false;
  for (LastIncoming& last : gNotes.lastIncoming) last = {};
  if (++gNotes.notedStamp == 0) {
    for (NotedCell& noted : gNotes.notedCells) noted = {};
    gNotes.notedStamp = 1;
  }
}


inline void NoteFeed(uint16_t source, uint16_t target) {
  std::vector<uint16_t>& feeds = gNotes.feeds[source];
  if (std::find(feeds.begin(), feeds.end(), target) == feeds.end()) feeds.push_back(target);
}



// Grows the tables above, by selector, to hold `end` selectors.
void GrowSelectorTables(uint32_t end);
void ForgetNameRecordList(uint16_t sel);

// The list of the cells of `sourceSel` that refer into `t`, made when missing.
std::vector<uint16_t>& IncomingList(Region* t, uint16_t sourceSel);

// Notes that the cell at `offset` of `source` refers into the older region of `target`.
inline void NoteIncoming(uint32_t target, uint16_t sourceSel, uint16_t offset) {
  Region* t = gHeap.host.blocks[target >> 16].region;
  LastIncoming& last = gNotes.lastIncoming[(target >> 16) % kLastIncomingWays];
  if (last.target != t || last.source != sourceSel) {
    last = {t, sourceSel, &IncomingList(t, sourceSel)};
    gNotes.lastIncomingFilled = true;
  }
  std::vector<uint16_t>& list = *last.list;
  if (list.empty() || list.back() != offset) {
    list.push_back(offset);
    t->incomingChanged = true;
  }
}

// Puts the records listed for the region of `sel` in scan order, each once, and drops
// those that no longer refer into it.
void TidyNameRecordList(uint16_t sel);

// Notes the references of a region collected in place into older regions, in the order of
// its map.
void NoteOlderReferences(const ReferenceMap& map, uint16_t sourceSel, const uint8_t* mem);
// Clears the notes of the cells of `source` in the older regions' lists.
void ClearNotesFrom(uint16_t source);

}  // namespace tav::heap_detail
