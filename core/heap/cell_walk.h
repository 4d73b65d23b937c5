#pragma once
// The walk over cells that the collector and the heap check share: the size of a cell and
// its reference fields, read from the raw bytes of a region.
//
// Invariants:
// - A cell's size follows from its tag alone, but for words (header and capacity) and
//   forwarded cells (the size of the cell that stood there), which carry theirs; so a
//   region's cells are walked from offset 0 to its used end, one size after another.
// - The reference fields are met in the one order the collector follows them; that order
//   decides where the survivors of a copy lie, so every walk uses this one.
// - A tag above kTagPhase is internal error 1 wherever a walk meets it.

#include <cstdint>
#include <cstring>
#include <iterator>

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

// The reference fields of a cell that is a root of its own (a turtle: core/heap/roots.h),
// in the order the collector forwards them at every collection; the last links the cell to
// the next of its chain. A turtle copied is scanned only for its link, as any other cell.
constexpr unsigned kOwnRootFields[] = {turtle::kShape, turtle::kTintCache, turtle::kNextTold, turtle::kNext};
constexpr unsigned kOwnRootLink = turtle::kNext;
static_assert(kOwnRootFields[std::size(kOwnRootFields) - 1] == kOwnRootLink);

// The reference fields of a name record.
constexpr unsigned kNameRecordRefFields[] = {name_record::kName, name_record::kValue,
                                             name_record::kProcedure, name_record::kProperties};

}  // namespace tav::heap_detail
