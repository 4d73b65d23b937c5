#pragma once
// Cell layouts: tags, sizes and field offsets of every kind of heap cell, and the one
// set of accessors through which fields are read and written. Cells are packed byte
// for byte with no padding; multi-byte fields are little-endian and unaligned, so every
// access goes through memcpy.

#include <cstdint>
#include <cstring>

#include "core/heap/heap_state.h"
#include "core/heap/value.h"

namespace tav {

enum CellTag : uint8_t {
  kTagList = 0,
  kTagWord = 1,
  kTagJoinedWord = 2,
  kTagForwarded = 3,
  kTagNameRecord = 4,
  kTagOperand = 5,
  kTagFrame = 6,
  kTagSavedBinding = 7,
  kTagTurtle = 8,
  kTagPhase = 9,
};

// ListCell: tag, layout byte, element, next.
namespace list_cell {
constexpr unsigned kLayout = 1, kElement = 2, kNext = 6, kSize = 10;
}

// WordNode: tag, subtype, capacity, length, then `capacity` bytes.
namespace word_node {
constexpr unsigned kSubtype = 1, kCapacity = 2, kLength = 4, kData = 6;
constexpr unsigned kMinCapacity = 4;
}
enum WordSubtype : uint8_t {
  kWordText = 0,
  kWordWhole = 1,
  kWordReal = 2,
  kWordSpecial3 = 3,
  kWordSpecial4 = 4,
  kWordImage = 5,  // 5 + n: an image of n phases
};

// JoinedWord: tag, leading character (0 none), total length, rest.
namespace joined_word {
constexpr unsigned kLead = 1, kLength = 2, kRest = 4, kSize = 8;
}

// Forwarded cell, only while a collection runs: tag, spare, size, new address.
namespace forwarded {
constexpr unsigned kSize = 2, kNewAddress = 4;
}

// NameRecord: a node of the name tree. Lives in the name regions, never moves.
namespace name_record {
constexpr unsigned kBalance = 1, kCode = 2, kInputs = 4, kFlags = 5, kLeft = 6, kRight = 10,
                   kName = 14, kValue = 18, kProcedure = 22, kProperties = 26,
                   kVariableWindow = 30, kProcedureWindow = 34, kPropertiesWindow = 38,
                   kChangeFlags = 42, kSize = 44;
}

// OperandCell: tag, spare, value, next.
namespace operand_cell {
constexpr unsigned kValue = 2, kNext = 6, kSize = 10;
}

// OperatorFrame: the evaluator's pending applications and markers.
namespace frame {
constexpr unsigned kCode = 1, kClass = 3, kWanted = 4, kLimit = 5, kGathered = 6,
                   kCollected = 7, kCount = 8, kCounter = 12, kSavedPrevClass = 16,
                   kSavedClass = 17, kSavedCode = 18, kSavedInputs = 20, kNext = 21,
                   kSubject = 25, kSavedLines = 29, kBindings = 33, kSavedStack = 37,
                   kSavedValue = 41, kSize = 45;
}

// SavedBinding: tag, fresh, saved flags, name record, old value, next binding.
namespace saved_binding {
constexpr unsigned kFresh = 1, kSavedFlags = 2, kName = 3, kOldValue = 7, kNext = 11, kSize = 15;
}

// Turtle: 176 bytes, shared byte for byte with extension libraries and project files.
namespace turtle {
constexpr unsigned kNext = 1, kShape = 5, kTintCache = 9, kNextTold = 13, kScreenRect = 17,
                   kName = 25, kHome = 42, kPosition = 60, kPhase = 78, kPen = 79,
                   kPenColour = 80, kFlags = 81, kPatterns = 82, kSelectionMask = 83,
                   kShown = 87, kPhaseMode = 88, kTextFace = 89, kTextSize = 122,
                   kTextWeight = 124, kTextItalic = 126, kPenWidth = 128, kPenRgb = 130,
                   kFillColour = 133, kFillRgb = 134, kFillMode = 137, kTextStyle = 138,
                   kOwnRectState = 139, kOwnRect = 140, kReserved = 148, kBoxKind = 156,
                   kBoxSize = 157, kBoxOffset = 160, kBoxMargin = 162, kBoxFrom = 163,
                   kBoxTo = 165, kOwnClipRegion = 167, kBoxActualSize = 169, kKnob = 171,
                   kTextCharset = 175, kSize = 176;
}

// Phase: tag, colour bitmap, mask bitmap, hot spot x, y, width, height, next phase.
namespace phase {
constexpr unsigned kColour = 1, kMask = 3, kHotX = 5, kHotY = 7, kWidth = 9, kHeight = 11,
                   kNext = 13, kSize = 17;
}

// Checked builds verify every reference on dereference.
uint8_t* CheckedCellPtr(Value cell);

// The address of the cell that a raw reference names, unchecked.
inline uint8_t* RawCellPtr(uint32_t raw) { return gHeap.selectors.blockMem[raw >> 16] + (raw & 0xFFFF); }

// The address of a cell's first byte.
inline uint8_t* CellPtr(Value cell) {
#if TAVRINO_CHECK_REFS
  return CheckedCellPtr(cell);
#else
  return gHeap.selectors.blockMem[cell.selector()] + cell.offset();
#endif
}

inline uint8_t TagOf(Value cell) { return *CellPtr(cell); }

// Tells the collector that bytes of the cell were changed other than through SetRef (which
// tells it itself), so that it scans the cell's region again at its next collection.
inline void NoteCellsWritten(Value cell) { gHeap.selectors.cellsWritten[cell.selector()] = true; }

// A multi-byte store into a cell, through the field's own type unaligned. A store through a
// byte pointer or memcpy may change any object for all the compiler knows, so that every
// global and every variable whose address was taken is read again after it; this one
// changes only objects of its type. Cell bytes are read only through memcpy and byte
// pointers, which see every store.
template <class T>
[[gnu::always_inline]] inline void StoreCellBytes(uint8_t* p, T v) {
  using Unaligned [[gnu::aligned(1)]] = T;
  *reinterpret_cast<Unaligned*>(p) = v;
}

inline uint8_t GetU8(Value cell, unsigned off) { return CellPtr(cell)[off]; }
inline void SetU8(Value cell, unsigned off, uint8_t v) { CellPtr(cell)[off] = v; }

template <class T>
inline T GetField(Value cell, unsigned off) {
  T v;
  std::memcpy(&v, CellPtr(cell) + off, sizeof v);
  return v;
}
template <class T>
inline void SetField(Value cell, unsigned off, T v) {
  StoreCellBytes(CellPtr(cell) + off, v);
}

inline uint16_t GetU16(Value cell, unsigned off) { return GetField<uint16_t>(cell, off); }
inline void SetU16(Value cell, unsigned off, uint16_t v) { SetField(cell, off, v); }
inline int16_t GetI16(Value cell, unsigned off) { return GetField<int16_t>(cell, off); }
inline void SetI16(Value cell, unsigned off, int16_t v) { SetField(cell, off, v); }
inline int32_t GetI32(Value cell, unsigned off) { return GetField<int32_t>(cell, off); }
inline void SetI32(Value cell, unsigned off, int32_t v) { SetField(cell, off, v); }
inline uint32_t GetU32(Value cell, unsigned off) { return GetField<uint32_t>(cell, off); }
inline void SetU32(Value cell, unsigned off, uint32_t v) { SetField(cell, off, v); }

// Reference fields. A reference loaded from a cell is fresh until the next allocation.
inline Value GetRef(Value cell, unsigned off) {
  uint32_t raw;
  std::memcpy(&raw, CellPtr(cell) + off, 4);
  return Value::FromRaw(raw);
}
// Whether the cell lies in the newest cell region. Operand cells and frames are reused
// only from there, which keeps every operand and frame chain youngest at its top.
inline bool IsInNewestRegion(Value cell) {
  return cell.selector() == gHeap.selectors.newestCellSelector;
}
void NoteCrossRegionRef(Value cell, uint32_t raw);
#if TAVRINO_CHECK_REFS
void CheckStoredRef(Value v);
#endif

namespace heap_detail {
// Notes that a field of the name record now refers into the cell region of `sel`, so
// that its collection forwards the records listed for it instead of scanning them all.
void NoteNameRecordInto(uint32_t record, uint16_t sel);
}

inline void SetRef(Value cell, unsigned off, Value v) {
#if TAVRINO_CHECK_REFS
  CheckStoredRef(v);
#endif
  heap_detail::SelectorTables& tables = gHeap.selectors;
  uint32_t raw = v.raw();
  const uint16_t sel = cell.selector();
  uint8_t* field = CellPtr(cell) + off;
  const uint16_t here = tables.regionNumber[sel];
  tables.cellsWritten[sel] = true;
  if (here == kNoRegionNumber) {
    // A name record: the count follows the field from its old region to its new one
    // (a value of the same region as the one before leaves the counts as they are).
    // It needs no other note: the name regions' scan covers name records.
    uint32_t old;
    std::memcpy(&old, field, 4);
    if ((old ^ raw) >> 16) {
      --tables.nameRecordRefs[old >> 16];
      ++tables.nameRecordRefs[raw >> 16];
      if (tables.regionNumber[raw >> 16] != kNoRegionNumber)
        heap_detail::NoteNameRecordInto(cell.raw(), static_cast<uint16_t>(raw >> 16));
    }
    StoreCellBytes(field, raw);
    return;
  }
  StoreCellBytes(field, raw);
  // Only a reference between two different cell regions can need a note: one into the
  // cell's own region never does, and null and one into a name region read as
  // kNoRegionNumber.
  if ((raw >> 16) == sel) return;
  uint16_t target = tables.regionNumber[raw >> 16];
  if (target != here && target != kNoRegionNumber) NoteCrossRegionRef(cell, raw);
}

#if TAVRINO_CHECK_REFS
// Fails unless the cell is a name record's, of a name region.
void CheckNameRecordCell(Value cell);
#endif

// SetRef into a field of a name record, when the reference lies in the region of the
// field's old one (both null included), as a variable's new value most often does: then
// SetRef's counts stay as they are and the store is all it does. False, with nothing
// stored, for any other reference, which SetRef then stores.
[[gnu::always_inline]] inline bool SetNameRecordRefInSameRegion(Value record, unsigned off, Value v) {
#if TAVRINO_CHECK_REFS
  CheckStoredRef(v);
  CheckNameRecordCell(record);
#endif
  uint8_t* field = CellPtr(record) + off;
  uint32_t old;
  std::memcpy(&old, field, 4);
  if ((old ^ v.raw()) >> 16) return false;
  gHeap.selectors.cellsWritten[record.selector()] = true;
  StoreCellBytes(field, v.raw());
  return true;
}

// SetRef for several fields of one cell of a cell region (an operand cell, a frame) in
// turn: the same stores and notes as SetRef's, with the cell's address and region found
// once, and the cell marked written at once. Nothing may allocate while it is in use.
class CellRefWriter {
 public:
  explicit CellRefWriter(Value cell)
      : cell_(cell),
        p_(CellPtr(cell)),
        sel_(cell.selector()),
        here_(gHeap.selectors.regionNumber[cell.selector()]) {
#if TAVRINO_CHECK_REFS
    if (here_ == kNoRegionNumber) CheckedCellRefWriterMisuse();
#endif
    gHeap.selectors.cellsWritten[sel_] = true;
  }
  [[gnu::always_inline]] void Set(unsigned off, Value v) {
    const uint32_t raw = Store(off, v);
    if ((raw >> 16) == sel_) return;
    const uint16_t target = gHeap.selectors.regionNumber[raw >> 16];
    if (target != here_ && target != kNoRegionNumber) NoteCrossRegionRef(cell_, raw);
  }

 protected:
  // Set's store, before its note: what the field holds now. A writer that knows more of
  // its cell's region than this one (the fresh cells' writer) notes from it in its own way.
  [[gnu::always_inline]] uint32_t Store(unsigned off, Value v) {
#if TAVRINO_CHECK_REFS
    CheckStoredRef(v);
#endif
    const uint32_t raw = v.raw();
    StoreCellBytes(p_ + off, raw);
    return raw;
  }

  Value cell_;
  uint8_t* p_;
  uint16_t sel_, here_;

 private:
#if TAVRINO_CHECK_REFS
  [[noreturn]] static void CheckedCellRefWriterMisuse();
#endif
};

}  // namespace tav
