#include "core/heap/cell_constructors.h"

#include <algorithm>
#include <cstring>

#include "core/heap/collector.h"
#include "core/heap/heap_allocation.h"
#include "core/heap/cell_layout.h"
#include "core/heap/cell_walk.h"
#include "core/heap/heap_state.h"
#include "core/heap/region_notes.h"
#include "core/heap/roots.h"

namespace tav {

using namespace heap_detail;

Value NewListCell(uint8_t layout, Value element, Value next) {
  // The roots it would take, whether or not it takes them.
  if (gHeap.roots.depth + 2 > kRootStackSize) RootStackOverflow();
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

namespace {

constexpr uint32_t kWholeWordBytes = word_node::kData + word_node::kMinCapacity;

// The header and the number of a whole number word, in stores of their own types, which
// change no pointer that the compiler would then read again.
[[gnu::always_inline]] inline Value FillWholeWord(Value c, int32_t value) {
  uint8_t* p = CellPtr(c);
  StoreCellBytes<uint16_t>(p, uint16_t(kTagWord | (kWordWhole << 8)));
  StoreCellBytes<uint32_t>(p + word_node::kCapacity, word_node::kMinCapacity | (4u << 16));
  StoreCellBytes<int32_t>(p + word_node::kData, value);
  return c;
}

// NewWholeWord when the cell needs the collector's way, out of line so that the common
// way keeps nothing across a call.
[[gnu::noinline]] Value NewWholeWordCleaning(int32_t value) {
  return FillWholeWord(CleanIfNeeded(kWholeWordBytes, Chain::kCells), value);
}

}  // namespace

Value NewWholeWord(int32_t value) {
  Value c = TakeCellsWithoutCollecting(kWholeWordBytes);
  if (!c) [[unlikely]] return NewWholeWordCleaning(value);
  return FillWholeWord(c, value);
}

Value NewWordNodeToFill(uint8_t subtype, uint16_t length) {
  const uint16_t capacity = WordCapacity(length);
  Value c = StartWordNode(subtype, length, capacity);
  if (capacity > length) std::memset(CellPtr(c) + word_node::kData + length, 0, capacity - length);
  return c;
}

Value NewTextWordWithRoom(uint16_t length, uint16_t wantedCapacity) {
  const uint16_t capacity = WordCapacity(length);
  Value c = StartWordNode(kWordText, length, capacity);
  // The cell lies at the used end of the newest cell region: it takes the room after it.
  Region* r = gHeap.regions.cellRegions;
  uint32_t spare = 0;
  if (wantedCapacity > capacity && c.selector() == r->block &&
      uint32_t(c.offset()) + word_node::kData + capacity == r->used) {
    spare = std::min<uint32_t>(wantedCapacity - capacity, FreeBytes(r));
    r->used = static_cast<uint16_t>(r->used + spare);
    gHeap.regions.allocationCounter += spare;
  }
  uint8_t* p = CellPtr(c);
  const uint32_t all = capacity + spare;
  Wr16(p + word_node::kCapacity, static_cast<uint16_t>(all));
  if (all > length) std::memset(p + word_node::kData + length, 0, all - length);
  return c;
}

Value NewJoinedWord(uint8_t lead, uint16_t totalLength, Value rest) {
  // The roots it would take, whether or not it takes them.
  if (gHeap.roots.depth + 1 > kRootStackSize) RootStackOverflow();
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

// SetRef into the fields of a cell just made at the used end of the newest cell region,
// in turn: a cell of the youngest region that no note can name yet, and no name record.
// Its stores are CellRefWriter's; only a reference into an older region is noted, and
// straight into that region's incoming notes. Nothing allocates while it is in use.
class FreshRefWriter : public CellRefWriter {
 public:
  using CellRefWriter::CellRefWriter;
  uint8_t* cell() const { return p_; }
  [[gnu::always_inline]] void Set(unsigned off, Value v) {
    const uint32_t raw = Store(off, v);
    if ((raw >> 16) == sel_) return;
    // Null and name regions read as kNoRegion, above every cell region.
    if (gHeap.selectors.regionNumber[raw >> 16] < here_) NoteIncoming(raw, sel_, cell_.offset());
  }
};

[[gnu::always_inline]] inline Value FillBinding(Value c, uint8_t savedFlags, Value nameRecord, Value oldValue,
                                                Value next) {
  FreshRefWriter refs(c);
  uint8_t* p = refs.cell();
  p[0] = kTagSavedBinding;
  p[saved_binding::kFresh] = 0;
  p[saved_binding::kSavedFlags] = savedFlags;
  refs.Set(saved_binding::kName, nameRecord);
  refs.Set(saved_binding::kOldValue, oldValue);
  refs.Set(saved_binding::kNext, next);
  return c;
}

}  // namespace

Value FillSavedBinding(Value c, uint8_t savedFlags, Value nameRecord, Value oldValue, Value next) {
  return FillBinding(c, savedFlags, nameRecord, oldValue, next);
}

Value NewSavedBinding(uint8_t savedFlags, Value nameRecord, Value oldValue, Value next) {
  // The roots it would take, whether or not it takes them.
  if (gHeap.roots.depth + 3 > kRootStackSize) RootStackOverflow();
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
  if (gHeap.roots.depth + 3 > kRootStackSize) RootStackOverflow();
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
  Region* r = gHeap.regions.cellRegions;
  Wr32(p + phase::kNext, r->phaseChain);
  r->phaseChain = c.raw();
  ++gHeap.regions.createdImages;
  return c;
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
  for (Region* r = gHeap.regions.cellRegions; r; r = r->older) {
    uint8_t* mem = gHeap.selectors.blockMem[r->block];
    for (uint32_t c = r->phaseChain; c; c = Rd32(mem + (c & 0xFFFF) + phase::kNext))
      ReleasePhaseBitmaps(mem + (c & 0xFFFF));
  }
}


}  // namespace tav
