#pragma once
// The notes of references between regions: what lets a collection of one region forward
// the few younger cells and name records that refer into it, instead of scanning every
// younger region and every name region.
//
// Invariants:
// - Every cell of a younger cell region that refers into an older one is listed in the
//   older region's `incoming`, under the selector of its own region (a listed cell may no
//   longer refer there). Turtles are roots of their own and are not listed.
// - gHeap.notes.feeds[source] names every region whose `incoming` may hold `source`.
// - gHeap.notes.nameRecordsInto[selector] lists every name record with a field into that
//   cell region; gHeap.selectors.nameRecordRefs[selector] counts those fields exactly.
// - An entry of gHeap.notes.lastIncoming or gHeap.notes.notedCells holds only while the
//   lists it points into stay as they are: ForgetLastIncoming runs wherever they may
//   change.
// - Every change of a region's `incoming` sets its `incomingChanged`.
// - gHeap.notes.writtenCleared[selector] moves on whenever a collection clears the set
//   cellsWritten mark of that selector's region.

#include <cstdint>
#include <vector>

#include "core/heap/heap_blocks.h"
#include "core/heap/heap_state.h"
#include "core/heap/region.h"

namespace tav::heap_detail {

inline void ForgetLastIncoming() {
  if (!gHeap.notes.lastIncomingFilled) return;
  gHeap.notes.lastIncomingFilled = false;
  for (LastIncoming& last : gHeap.notes.lastIncoming) last = {};
  if (++gHeap.notes.notedStamp == 0) {
    for (NotedCell& noted : gHeap.notes.notedCells) noted = {};
    gHeap.notes.notedStamp = 1;
  }
}

inline void NoteFeed(uint16_t source, uint16_t target) {
  std::vector<uint16_t>& feeds = gHeap.notes.feeds[source];
  if (std::find(feeds.begin(), feeds.end(), target) == feeds.end()) feeds.push_back(target);
}



// Grows the notes' tables by selector (gHeap.notes) to hold `end` selectors.
void GrowSelectorTables(uint32_t end);
void ForgetNameRecordList(uint16_t sel);

// The list of the cells of `sourceSel` that refer into `t`, made when missing.
std::vector<uint16_t>& IncomingList(Region* t, uint16_t sourceSel);

// Notes that the cell at `offset` of `source` refers into the older region of `target`.
inline void NoteIncoming(uint32_t target, uint16_t sourceSel, uint16_t offset) {
  Region* t = gHeap.host.blocks[target >> 16].region;
  LastIncoming& last = gHeap.notes.lastIncoming[(target >> 16) % kLastIncomingWays];
  if (last.target != t || last.source != sourceSel) {
    last = {t, sourceSel, &IncomingList(t, sourceSel)};
    gHeap.notes.lastIncomingFilled = true;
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
