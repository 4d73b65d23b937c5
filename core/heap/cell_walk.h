#pragma once
// The walk over cells that the collector and the heap check share: the size of a cell and
// its reference fields (one table, kCellRefs), read from the raw bytes of a region.
//
// Invariants:
// - A cell's size follows from its tag alone, but for words (header and capacity) and
//   forwarded cells (the size of the cell that stood there), which carry theirs; so a
//   region's cells are walked from offset 0 to its used end, one size after another.
// - The reference fields are met in the one order the collector follows them; that order
//   decides where the survivors of a copy lie, so every walk uses this one.
// - A tag above kTagPhase is internal error 1 wherever a walk meets it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <utility>

#include "core/codes/error_numbers.h"
#include "core/heap/cell_layout.h"
#include "core/heap/internal_error.h"

namespace tav::heap_detail {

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

[[noreturn, gnu::noinline]] inline void BadCellTag() { InternalError(kInternalBadCellTag); }
[[gnu::always_inline]] inline uint32_t CellSize(const uint8_t* p) {
  uint8_t tag = p[0];
  if (tag == kTagWord) return word_node::kData + Rd16(p + word_node::kCapacity);
  if (tag == kTagForwarded) return Rd16(p + forwarded::kSize);
  if (tag > kTagPhase) BadCellTag();
  return kFixedCellSize[tag];
}

// Who holds references, and how the heap keeps track of them, by the kind of cell.
enum class RefHolder : uint8_t {
  kNone,  // no references: a forwarded cell, a phase
  // A list cell, joined word or saved binding: a reference into an older region is noted
  // for that region (region_notes.h), and its fields change only through SetRef and its
  // kin, which mark the cell's region written.
  kCell,
  // An operand cell or frame: as a cell, and it may point into a younger region once it is
  // known as written. ForEachScannedRef leaves its fields out, ForEachCollectedRef not.
  kStackCell,
  // A word: only an image holds references, one a phase just after its header, which the
  // walks add (the table's row has none); they are noted as a cell's, but a write of one
  // does not always mark its region written.
  kImage,
  // A name record: it lies in a name region, and the references of each name region into
  // each cell region are counted and listed (core/heap/heap_state.h).
  kNameRecord,
  // A turtle: a root of its own, which may point anywhere; a copy is scanned only for its
  // link to the next turtle (kOwnRootFields below).
  kOwnRoot,
};

// The reference fields at fixed offsets of one kind of cell, in the order the collector
// follows them, and their holder.
struct CellRefs {
  RefHolder holder;
  uint8_t count;
  unsigned fields[6];
};

// The one table of which fields of a cell are references, by tag. The walks below, the
// collector's scan of its copies, the notes between regions and the heap's check all read
// it; the order of a row's fields decides where the survivors of a copy lie.
constexpr CellRefs kCellRefs[kTagPhase + 1] = {
    /* kTagList */ {RefHolder::kCell, 2, {list_cell::kElement, list_cell::kNext}},
    /* kTagWord */ {RefHolder::kImage, 0, {}},
    /* kTagJoinedWord */ {RefHolder::kCell, 1, {joined_word::kRest}},
    /* kTagForwarded */ {RefHolder::kNone, 0, {}},
    /* kTagNameRecord */
    {RefHolder::kNameRecord, 4, {name_record::kName, name_record::kValue, name_record::kProcedure, name_record::kProperties}},
    /* kTagOperand */ {RefHolder::kStackCell, 2, {operand_cell::kValue, operand_cell::kNext}},
    /* kTagFrame */
    {RefHolder::kStackCell, 6,
     {frame::kBindings, frame::kSubject, frame::kSavedLines, frame::kSavedStack, frame::kNext, frame::kSavedValue}},
    /* kTagSavedBinding */
    {RefHolder::kCell, 3, {saved_binding::kName, saved_binding::kOldValue, saved_binding::kNext}},
    /* kTagTurtle */ {RefHolder::kOwnRoot, 1, {turtle::kNext}},
    /* kTagPhase */ {RefHolder::kNone, 0, {}},
};

// Every field lies inside its cell, and the rows know their own counts.
constexpr bool RefFieldsFit() {
  for (unsigned tag = 0; tag <= kTagPhase; ++tag) {
    const CellRefs& row = kCellRefs[tag];
    if (row.count > std::size(row.fields)) return false;
    for (unsigned i = 0; i < row.count; ++i)
      if (kFixedCellSize[tag] == 0 || row.fields[i] + 4u > kFixedCellSize[tag]) return false;
  }
  return true;
}
static_assert(RefFieldsFit());

// The kinds of cell (a bit each, by tag) whose holder is one of those given.
template <RefHolder... kHolders>
constexpr uint32_t KindsHolding() {
  uint32_t kinds = 0;
  for (unsigned tag = 0; tag <= kTagPhase; ++tag)
    if (((kCellRefs[tag].holder == kHolders) || ...)) kinds |= 1u << tag;
  return kinds;
}

// Calls fn(offset) for each reference field of the row of kTag, unrolled.
template <uint8_t kTag, class Fn, size_t... I>
[[gnu::always_inline]] inline void ForEachTableField(Fn& fn, std::index_sequence<I...>) {
  (fn(kCellRefs[kTag].fields[I]), ...);
}
template <uint8_t kTag, class Fn>
[[gnu::always_inline]] inline void ForEachTableField(Fn& fn) {
  ForEachTableField<kTag>(fn, std::make_index_sequence<kCellRefs[kTag].count>{});
}

// The fields of the row of kTag, for a loop over them.
template <uint8_t kTag>
constexpr std::span<const unsigned> TableFields() {
  return std::span<const unsigned>(kCellRefs[kTag].fields, kCellRefs[kTag].count);
}

// Calls fn(offset) for every reference field of the cell, in the order the collector
// follows them; operand cells' and frames' only with kStackCells.
template <bool kStackCells, uint8_t kTag, class Fn>
[[gnu::always_inline]] inline void ForEachFieldOfKind(Fn& fn) {
  if constexpr (kStackCells || kCellRefs[kTag].holder != RefHolder::kStackCell) ForEachTableField<kTag>(fn);
}
template <bool kStackCells, class Fn>
[[gnu::always_inline]] inline void ForEachRefField(const uint8_t* p, Fn fn) {
  switch (p[0]) {
    case kTagList: ForEachFieldOfKind<kStackCells, kTagList>(fn); break;
    case kTagWord: {
      uint8_t subtype = p[word_node::kSubtype];
      if (subtype > kWordImage) {
        unsigned phases = subtype - kWordImage;
        for (unsigned i = 0; i < phases; ++i) fn(word_node::kData + 4 * i);
      }
      break;
    }
    case kTagJoinedWord: ForEachFieldOfKind<kStackCells, kTagJoinedWord>(fn); break;
    case kTagNameRecord: ForEachFieldOfKind<kStackCells, kTagNameRecord>(fn); break;
    case kTagSavedBinding: ForEachFieldOfKind<kStackCells, kTagSavedBinding>(fn); break;
    case kTagTurtle: ForEachFieldOfKind<kStackCells, kTagTurtle>(fn); break;
    case kTagOperand: ForEachFieldOfKind<kStackCells, kTagOperand>(fn); break;
    case kTagFrame: ForEachFieldOfKind<kStackCells, kTagFrame>(fn); break;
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

// The reference fields of a cell that is a root of its own (a turtle: core/heap/roots.h),
// in the order the collector forwards them at every collection; the last links the cell to
// the next of its chain. A turtle copied is scanned only for its link, its row of the
// table.
constexpr unsigned kOwnRootFields[] = {turtle::kShape, turtle::kTintCache, turtle::kNextTold, turtle::kNext};
constexpr unsigned kOwnRootLink = turtle::kNext;
static_assert(kOwnRootFields[std::size(kOwnRootFields) - 1] == kOwnRootLink);
static_assert(kCellRefs[kTagTurtle].count == 1 && kCellRefs[kTagTurtle].fields[0] == kOwnRootLink);

}  // namespace tav::heap_detail
