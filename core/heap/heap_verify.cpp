#include "core/heap/heap_verify.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/heap/cell_walk.h"
#include "core/heap/heap_blocks.h"
#include "core/heap/heap_state.h"
#include "core/heap/internal_error.h"
#include "core/heap/region_notes.h"
#include "core/heap/roots.h"

namespace tav {

using namespace heap_detail;

uint8_t* CheckedCellPtr(Value cell) {
#if TAVRINO_CHECK_REFS
  const Block& b = gHeap.host.blocks[cell.selector()];
  if (cell.IsNull() || !b.region || cell.offset() >= b.region->used) InternalError(kInternalBadReference);
  if (cell.epoch() != gHeap.clock.epoch && !(b.region->kind & kNameRegionKind)) InternalError(kInternalStaleReference);
#endif
  return gHeap.selectors.blockMem[cell.selector()] + cell.offset();
}

#if TAVRINO_CHECK_REFS
Value Value::FromRaw(uint32_t raw) { return HeapAccess::Make(raw); }

void CheckStoredRef(Value v) {
  if (v && v.epoch() != gHeap.clock.epoch) {
    const Block& b = gHeap.host.blocks[v.selector()];
    if (!b.region || !(b.region->kind & kNameRegionKind)) InternalError(kInternalStaleReference);
  }
}

void CheckNameRecordCell(Value cell) {
  if (gHeap.selectors.regionNumber[cell.selector()] != kNoRegionNumber) InternalError(kInternalBadReference);
}

// A writer is only for cells of cell regions.
void CellRefWriter::CheckedCellRefWriterMisuse() { InternalError(kInternalBadReference); }
#endif

namespace {

uint8_t* MemOf(uint32_t raw) { return gHeap.selectors.blockMem[raw >> 16] + (raw & 0xFFFF); }

// The age of every cell region by selector: larger is older; -1 for any other selector.
std::vector<int> RegionAges() {
  std::vector<int> age(65536, -1);
  int a = 0;
  for (Region* r = gHeap.regions.cellRegions; r; r = r->older) age[r->block] = a++;
  return age;
}

// The cells of one region, and where each of their references points. Name regions may
// be referred to from anywhere.
void CheckRegionCells(const Region* r, bool isNameRegion, const std::vector<int>& age) {
  uint8_t* mem = gHeap.selectors.blockMem[r->block];
  uint32_t off = 0;
  while (off < r->used) {
    uint8_t* p = mem + off;
    uint8_t tag = p[0];
    if (tag == kTagForwarded || tag > kTagPhase) InternalError(kInternalHeapCheckFailed);
    if (isNameRegion != (tag == kTagNameRecord)) InternalError(kInternalHeapCheckFailed);
    auto listedIn = [&](uint32_t target) {
      const Region* t = gHeap.host.blocks[target >> 16].region;
      auto it = t->incoming.find(r->block);
      return it != t->incoming.end() && std::find(it->second.begin(), it->second.end(), off) != it->second.end();
    };
    ForEachCollectedRef(p, [&](unsigned field) {
      uint32_t raw = Rd32(p + field);
      if (!raw) return;
      const RefHolder holder = kCellRefs[tag].holder;
      if (!isNameRegion && holder != RefHolder::kOwnRoot && gHeap.selectors.regionNumber[raw >> 16] < r->number &&
          !listedIn(raw))
        InternalError(kInternalHeapCheckFailed);
      const Block& b = gHeap.host.blocks[raw >> 16];
      if (!b.region || (raw & 0xFFFF) >= b.region->used) InternalError(kInternalHeapCheckFailed);
      uint8_t targetTag = MemOf(raw)[0];
      if (targetTag == kTagForwarded || targetTag > kTagPhase) InternalError(kInternalHeapCheckFailed);
      if (b.region->kind & kNameRegionKind) return;
      // Turtles are roots of their own, so they may point anywhere; an operand cell or
      // frame points to a younger cell only when it is known as written.
      bool mayPointYounger = holder == RefHolder::kOwnRoot ||
                             (holder == RefHolder::kStackCell && gHeap.regions.written.count((uint32_t(r->block) << 16) | off));
      if (!isNameRegion && !mayPointYounger && age[raw >> 16] < age[r->block]) InternalError(kInternalHeapCheckFailed);
    });
    off += CellSize(p);
  }
  if (off != r->used) InternalError(kInternalHeapCheckFailed);
}

// The count of name records' references into each cell region is exact; no other
// selector but those of name regions counts any.
void CheckNameRecordCounts() {
  std::vector<uint32_t> actual(65536, 0);
  for (Region* r = gHeap.regions.nameRegions; r; r = r->older) {
    uint8_t* mem = gHeap.selectors.blockMem[r->block];
    for (uint32_t off = 0; off < r->used; off += CellSize(mem + off))
      ForEachScannedRef(mem + off, [&](unsigned field) { ++actual[Rd32(mem + off + field) >> 16]; });
  }
  for (uint32_t sel = 1; sel < 65536; ++sel) {
    const Region* region = gHeap.host.blocks[sel].region;
    if (region && (region->kind & kNameRegionKind)) continue;
    if (gHeap.selectors.nameRecordRefs[sel] != (region ? actual[sel] : 0)) InternalError(kInternalHeapCheckFailed);
  }
}

// Every record that refers into a cell region is listed for that region.
void CheckNameRecordLists() {
  std::vector<uint64_t> listed;
  for (Region* r = gHeap.regions.cellRegions; r; r = r->older)
    for (uint32_t record : gHeap.notes.nameRecordsInto[r->block]) listed.push_back((uint64_t{r->block} << 32) | record);
  std::sort(listed.begin(), listed.end());
  for (Region* r = gHeap.regions.nameRegions; r; r = r->older) {
    uint8_t* mem = gHeap.selectors.blockMem[r->block];
    for (uint32_t off = 0; off < r->used; off += name_record::kSize)
      for (unsigned field : TableFields<kTagNameRecord>()) {
        uint32_t sel = Rd32(mem + off + field) >> 16;
        if (gHeap.selectors.regionNumber[sel] == kNoRegion) continue;
        uint64_t key = (uint64_t{sel} << 32) | (uint32_t(r->block) << 16) | off;
        if (!std::binary_search(listed.begin(), listed.end(), key)) InternalError(kInternalHeapCheckFailed);
      }
  }
}

// A chain is youngest at its top, and a cell of it that points to a younger one was
// written and is known as such.
void CheckChain(const std::vector<int>& age, uint32_t top, unsigned next, std::initializer_list<unsigned> refs) {
  int lastAge = -1;
  for (uint32_t c = top; c; c = Rd32(MemOf(c) + next)) {
    int cellAge = age[c >> 16];
    if (cellAge < 0 || cellAge < lastAge) InternalError(kInternalHeapCheckFailed);
    lastAge = cellAge;
    for (unsigned field : refs) {
      uint32_t raw = Rd32(MemOf(c) + field);
      if (raw && age[raw >> 16] >= 0 && age[raw >> 16] < cellAge && !gHeap.regions.written.count(c))
        InternalError(kInternalHeapCheckFailed);
    }
  }
}

void CheckStackChains(const std::vector<int>& age) {
  for (int i = 0; i < TempStCount(); ++i)
    CheckChain(age, TempStEntry(i)->raw(), operand_cell::kNext, {operand_cell::kValue, operand_cell::kNext});
  for (int i = 0; i < TempOpCount(); ++i)
    CheckChain(age, TempOpEntry(i)->raw(), frame::kNext,
               {frame::kBindings, frame::kSubject, frame::kSavedLines, frame::kSavedStack, frame::kNext,
                frame::kSavedValue});
}

}  // namespace

void VerifyHeap() {
  const std::vector<int> age = RegionAges();
  for (Region* r = gHeap.regions.cellRegions; r; r = r->older) CheckRegionCells(r, false, age);
  for (Region* r = gHeap.regions.nameRegions; r; r = r->older) CheckRegionCells(r, true, age);
  CheckNameRecordCounts();
  CheckNameRecordLists();
  CheckStackChains(age);
}

}  // namespace tav
