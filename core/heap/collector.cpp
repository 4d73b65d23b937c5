#include "core/heap/collector.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/heap/cell_walk.h"
#include "core/heap/heap_blocks.h"
#include "core/heap/heap_state.h"
#include "core/heap/heap_verify.h"
#include "core/heap/internal_error.h"
#include "core/heap/region_notes.h"
#include "core/heap/roots.h"
#include "platform/handle_table.h"
#include "core/heap/free_lists.h"
#include "core/heap/heap_regions.h"

namespace tav {

namespace heap_detail {
namespace {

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
  Region* d = gHeap.regions.collection.to;
  uint32_t used = d->used, size = CellSize(p);
  if (used + size > d->capacity) CopyOverflow();
  uint8_t* dst = gHeap.regions.collection.toMem + used;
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
  Region* d = gHeap.regions.collection.to;
  uint32_t used = d->used;
  if (used + kSize > d->capacity) CopyOverflow();
  std::memcpy(gHeap.regions.collection.toMem + used, p, kSize);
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
  if (raw == 0 || (raw >> 16) != gHeap.regions.collection.fromSel) return raw;
  if constexpr (P != Pass::kCopy) {
    // The region's selector and memory are the destination's already.
    MeetInPlace(raw & 0xFFFF, gHeap.regions.collection.toMem);
    return raw;
  } else {
    uint8_t* p = gHeap.regions.collection.fromMem + (raw & 0xFFFF);
    if (p[0] == kTagForwarded) return Rd32(p + forwarded::kNewAddress);
    return CopyCell(p);
  }
}

// The copy's forwarding of one field, with the collected region's selector and memory at
// hand: the writes into the cells may alias the collection's state, which would otherwise
// be read again for every field. The selector is never 0, so a null field never matches;
// it is the upper half of the little-endian reference.
[[gnu::always_inline]] inline void ForwardFieldFrom(uint8_t* cell, unsigned off, uint16_t fromSel,
                                                    uint8_t* fromMem) {
  if (Rd16(cell + off + 2) != fromSel) return;
  uint8_t* p = fromMem + Rd16(cell + off);
  Wr32(cell + off, p[0] == kTagForwarded ? Rd32(p + forwarded::kNewAddress) : CopyCell(p));
}

template <Pass P = Pass::kCopy>
[[gnu::always_inline]] inline void ForwardField(uint8_t* cell, unsigned off) {
  if constexpr (P == Pass::kCopy) {
    ForwardFieldFrom(cell, off, gHeap.regions.collection.fromSel, gHeap.regions.collection.fromMem);
  } else {
    // The check leaves the field as it is; only the selector half tells whether it meets
    // a cell of the region.
    if (Rd16(cell + off + 2) == gHeap.regions.collection.fromSel)
      MeetInPlace(Rd16(cell + off), gHeap.regions.collection.toMem);
  }
}

template <Pass P = Pass::kCopy>
inline void ForwardVar(Value* v) {
  HeapAccess::Refresh(*v, ForwardRaw<P>(v->raw()));
}

uint8_t* MemOf(uint32_t raw) { return gHeap.selectors.blockMem[raw >> 16] + (raw & 0xFFFF); }

// Whether a cell lies in a region older than the one collected (its copies in the
// destination count as the region's own).
inline bool OlderThanCollected(uint32_t raw) {
  uint16_t sel = static_cast<uint16_t>(raw >> 16);
  if (sel == gHeap.regions.collection.fromSel || sel == gHeap.regions.collection.toSel) return false;
  const Region* r = gHeap.host.blocks[sel].region;
  return r && !(r->kind & kNameRegionKind) && r->number < gHeap.regions.collection.fromNumber;
}

// Written cells of the copied region move with it, or go when they died. (After a
// collection in place every cell lived and kept its address.)
void RemapWrittenCells() {
  std::vector<uint32_t> moved;
  for (auto it = gHeap.regions.written.begin(); it != gHeap.regions.written.end();) {
    if ((*it >> 16) != gHeap.regions.collection.fromSel) {
      ++it;
      continue;
    }
    const uint8_t* p = gHeap.regions.collection.fromMem + (*it & 0xFFFF);
    if (p[0] == kTagForwarded) moved.push_back(Rd32(p + forwarded::kNewAddress));
    it = gHeap.regions.written.erase(it);
  }
  gHeap.regions.written.insert(moved.begin(), moved.end());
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

// 1. Operand chains: their tops. The cells below are reached through the copies' fields,
// through the younger cells that refer into the region, or are written cells.
template <Pass P>
void ForwardOperandChains() {
  for (int i = 0; i < TempStCount(); ++i) {
    Value* top = TempStEntry(i);
    ForwardVar<P>(top);
    if (*top && MemOf(top->raw())[0] != kTagOperand) InternalError(kInternalOperandChainBroken);
  }
}

// 2. The roots of their own (core/heap/roots.h): the chain's variable, every cell of the
// chain in turn, and 3. the cell off the chain. Of the cell off the chain (the turtles'
// template) only the first field is ever set: it is on no chain and is never told or
// tinted, so that its other fields are null and forwarding them changes nothing.
template <Pass P>
[[gnu::always_inline]] inline void ForwardOwnRootFields(uint8_t* p) {
  for (unsigned field : kOwnRootFields) ForwardField<P>(p, field);
}

template <Pass P>
void ForwardOwnRoots() {
  const OwnRoots* own = gHeap.roots.own;
  if (!own) return;
  ForwardVar<P>(own->chain);
  for (uint32_t c = own->chain->raw(); c;) {
    uint8_t* p = MemOf(c);
    ForwardOwnRootFields<P>(p);
    c = Rd32(p + kOwnRootLink);
  }
  if (*own->pattern) ForwardOwnRootFields<P>(MemOf(own->pattern->raw()));
}

// 4. Frame chains: their tops, the same way as the operand chains.
template <Pass P>
void ForwardFrameChains() {
  for (int i = 0; i < TempOpCount(); ++i) {
    Value* top = TempOpEntry(i);
    ForwardVar<P>(top);
    if (*top && MemOf(top->raw())[0] != kTagFrame) InternalError(kInternalFrameChainBroken);
  }
}

// The written cells of older regions.
template <Pass P>
void ForwardWrittenCells() {
  for (uint32_t c : gHeap.regions.written) {
    if (!OlderThanCollected(c)) continue;
    uint8_t* p = MemOf(c);
    ForEachCollectedRef(p, [p](unsigned field) { ForwardField<P>(p, field); });
  }
}

// 5. Registered variables.
//
// Most of them refer elsewhere: each is told by its selector, held in a local (the writes
// of the variables could alias the collection's state), and null, whose selector is 0,
// never matches. The marker that a vector's entry points to matches (see RootEntry), so
// one comparison sends both the variables into the region and the vectors on. Only a
// variable into the region changes; the checked builds write every one back, as
// ForwardVar does, which stamps it with the collection's epoch.
template <Pass P>
void ForwardRegisteredVariables() {
  const uint16_t fromSel = gHeap.regions.collection.fromSel;
  Value* const marker = &gHeap.roots.manyMarker;
  HeapAccess::Refresh(*marker, uint32_t{fromSel} << 16);
  auto forward = [fromSel](Value* v) {
    const uint32_t raw = v->raw();
#if TAVRINO_CHECK_REFS
    HeapAccess::Refresh(*v, v->selector() == fromSel ? ForwardRaw<P>(raw) : raw);
#else
    if (v->selector() == fromSel) HeapAccess::Refresh(*v, ForwardRaw<P>(raw));
#endif
  };
  for (const RootEntry* e = gHeap.roots.rootStack, *end = gHeap.roots.rootStack + gHeap.roots.depth; e != end; ++e) {
    Value* const v = e->single;
    if (v->selector() != fromSel) [[likely]] {
#if TAVRINO_CHECK_REFS
      HeapAccess::Refresh(*v, v->raw());
#endif
      continue;
    }
    if (v == marker) {
      for (Value& element : *e->many) forward(&element);
    } else {
      forward(v);
    }
  }
}

// 6. The name records that refer into the region, in the order in which a scan of the
// name regions would meet them; they then refer into the destination. (In place they
// stay listed for the selector, which the destination takes over.)
template <Pass P>
void ForwardNameRecords() {
  if (gHeap.selectors.nameRecordRefs[gHeap.regions.collection.fromSel]) {
    TidyNameRecordList(gHeap.regions.collection.fromSel);
    std::vector<uint32_t>& records = gHeap.notes.nameRecordsInto[gHeap.regions.collection.fromSel];
    // The list is tidy, so every record on it refers into the destination afterwards: a
    // destination without a list of its own (any but a merge's) takes it as it stands.
    [[maybe_unused]] const bool takeList =
        P == Pass::kCopy && gHeap.notes.nameRecordsInto[gHeap.regions.collection.toSel].empty();
    for (uint32_t record : records) {
      uint8_t* p = MemOf(record);
      for (unsigned field : TableFields<kTagNameRecord>())
        if ((Rd32(p + field) >> 16) == gHeap.regions.collection.fromSel) ForwardField<P>(p, field);
      if constexpr (P == Pass::kCopy)
        if (!takeList) NoteNameRecordInto(record, gHeap.regions.collection.toSel);
    }
    if constexpr (P == Pass::kCopy) {
      if (takeList) gHeap.notes.nameRecordsInto[gHeap.regions.collection.toSel].swap(records);
      gHeap.selectors.nameRecordRefs[gHeap.regions.collection.toSel] +=
          gHeap.selectors.nameRecordRefs[gHeap.regions.collection.fromSel];
      gHeap.selectors.nameRecordRefs[gHeap.regions.collection.fromSel] = 0;
    }
  }
  if constexpr (P == Pass::kCopy) ForgetNameRecordList(gHeap.regions.collection.fromSel);
}

// The kinds of cell whose reference fields change only through SetRef and its kin, which
// mark the cell's region written; a word listed among the younger cells is an image.
constexpr uint32_t kKindsMarkingWrites = KindsHolding<RefHolder::kCell, RefHolder::kStackCell>();

// Whether the check's walk of the younger cells that refer into `r` would meet what it
// met the last time it remembered (see Region::incomingCheck): the same lists, none of
// their cells written since, and the same cells of the region met before them.
inline bool IncomingCheckHolds(const Region* r) {
  const IncomingCheck& c = r->incomingCheck;
  if (!c.valid || r->incomingChanged || gSame.end != c.endBefore) return false;
  for (unsigned i = 0; i < c.sources; ++i)
    if (gHeap.selectors.cellsWritten[c.sourceSel[i]] ||
        gHeap.notes.writtenCleared[c.sourceSel[i]] != c.sourceCleared[i])
      return false;
  return true;
}

// Whether what the check's walk meets may be remembered: its lists lie in few regions,
// none of them written.
inline bool MayRememberIncomingCheck(const Region* r) {
  if (r->incoming.size() > kIncomingCheckSources) return false;
  for (const auto& entry : r->incoming)
    if (gHeap.selectors.cellsWritten[entry.first]) return false;
  return true;
}

void RememberIncomingCheck(Region* r, uint32_t endBefore) {
  IncomingCheck& c = r->incomingCheck;
  c.sources = 0;
  for (const auto& entry : r->incoming) {
    c.sourceSel[c.sources] = entry.first;
    c.sourceCleared[c.sources] = gHeap.notes.writtenCleared[entry.first];
    ++c.sources;
  }
  c.endBefore = endBefore;
  c.endAfter = gSame.end;
  c.valid = true;
  r->incomingChanged = false;
}

// The copy's forwarding of every reference field of a listed younger cell.
[[gnu::always_inline]] inline void ForwardCellCopy(uint8_t* p, uint16_t fromSel, uint8_t* fromMem) {
  ForEachRefField<true>(p, [p, fromSel, fromMem](unsigned field) { ForwardFieldFrom(p, field, fromSel, fromMem); });
}

// How many listed cells ahead of the one at hand are fetched.
constexpr size_t kAhead = 16;

// The copy's forwarding of the listed cells from `at` to `end` of the region at `mem`;
// the last ones fetch the first cells of the next list, `next` to `nextEnd` at `nextMem`.
// Everything it needs is held in locals, since its writes into the cells could alias the
// vectors and the collection's state.
void ForwardListCopy(uint8_t* mem, const uint16_t* at, const uint16_t* end, const uint8_t* nextMem,
                     const uint16_t* next, const uint16_t* nextEnd) {
  const uint16_t fromSel = gHeap.regions.collection.fromSel;
  uint8_t* const fromMem = gHeap.regions.collection.fromMem;
  for (; end - at > static_cast<ptrdiff_t>(kAhead); ++at) {
    FetchCell<true>(mem + at[kAhead]);
    ForwardCellCopy(mem + *at, fromSel, fromMem);
  }
  for (; at != end; ++at) {
    if (next != nextEnd) FetchCell<true>(nextMem + *next++);
    ForwardCellCopy(mem + *at, fromSel, fromMem);
  }
}

// The copy's forwarding of every listed younger cell.
void ForwardListedCellsCopy(const IncomingLists& incoming) {
  for (auto it = incoming.begin(); it != incoming.end(); ++it) {
    const std::vector<uint16_t>& offsets = it->second;
    const auto after = std::next(it);
    const uint16_t* next = nullptr;
    const uint16_t* nextEnd = nullptr;
    const uint8_t* nextMem = nullptr;
    if (after != incoming.end()) {
      nextMem = gHeap.selectors.blockMem[after->first];
      next = after->second.data();
      nextEnd = next + std::min(after->second.size(), kAhead);
    }
    ForwardListCopy(gHeap.selectors.blockMem[it->first], offsets.data(), offsets.data() + offsets.size(), nextMem,
                    next, nextEnd);
  }
}

// The check's walk over the fields of every listed younger cell, which it only reads;
// with kKinds, returns the set of the kinds of cell met (1 << tag).
template <bool kKinds = false>
[[gnu::always_inline]] inline uint32_t CheckListedCells(const IncomingLists& incoming) {
  uint32_t kinds = 0;
  for (auto it = incoming.begin(); it != incoming.end(); ++it) {
    if (!gSame.ok) break;  // the check has failed already
    uint8_t* mem = gHeap.selectors.blockMem[it->first];
    const std::vector<uint16_t>& offsets = it->second;
    // Most lists are short: the first cells of the next one are fetched while this one ends.
    const auto after = std::next(it);
    const uint8_t* nextMem = after != incoming.end() ? gHeap.selectors.blockMem[after->first] : nullptr;
    const size_t n = offsets.size(), nextN = nextMem ? after->second.size() : 0;
    for (size_t i = 0; i < n; ++i) {
      const size_t ahead = i + kAhead;
      if (ahead < n) {
        FetchCell<false>(mem + offsets[ahead]);
      } else if (ahead - n < nextN) {
        FetchCell<false>(nextMem + after->second[ahead - n]);
      }
      uint8_t* p = mem + offsets[i];
      if constexpr (kKinds) kinds |= 1u << (p[0] & 31);
      ForwardCellFields<Pass::kCheck>(p);
    }
  }
  return kinds;
}

// 7. When the collection may merge into an older region: the cells of younger regions
// that refer into the one collected. A region that every frame of a deep recursion
// refers to has a long list of them, spread over many regions: the cells a few places
// ahead are fetched while the one at hand is forwarded.
//
// The check of a collection in place only reads them, and mostly they are as they were
// at the region's last collection: what it met then stands (Region::incomingCheck), and
// the cells, spread over the younger regions, are not fetched again. In stress mode it
// walks them anyway and checks that what it remembered tells the same.
template <Pass P>
void ForwardIncomingCells() {
  Region* r = gHeap.regions.collection.from;
  if constexpr (P == Pass::kCopy) {
    ForwardListedCellsCopy(r->incoming);
  } else {
    if (!gSame.ok) return;
    const uint32_t endBefore = gSame.end, endRemembered = r->incomingCheck.endAfter;
    const bool remembered = IncomingCheckHolds(r);
    if (remembered && !gHeap.regions.stress) {
      gSame.end = endRemembered;
      return;
    }
    r->incomingCheck.valid = false;
    if (MayRememberIncomingCheck(r)) {
      const uint32_t kinds = CheckListedCells<true>(r->incoming);
      if (gSame.ok && (kinds & ~kKindsMarkingWrites) == 0) RememberIncomingCheck(r, endBefore);
    } else {
      CheckListedCells(r->incoming);
    }
    if (remembered && (!gSame.ok || gSame.end != endRemembered)) InternalError(kInternalHeapCheckFailed);
  }
}

// Forwards every root that may refer into the collected region, in one fixed order; the
// order decides where the survivors lie. kCheck stops where it first fails, and also
// puts the region's list of name records in order.
template <Pass P = Pass::kCopy>
void ForwardRoots(bool mayMerge) {
  static_assert(P != Pass::kCheckCells, "the roots of a collection in place are met by its check");
  ForwardOperandChains<P>();
  ForwardOwnRoots<P>();
  ForwardFrameChains<P>();
  ForwardWrittenCells<P>();
  if constexpr (P == Pass::kCheck)
    if (!gSame.ok) return;
  ForwardRegisteredVariables<P>();
  ForwardNameRecords<P>();
  if (mayMerge) ForwardIncomingCells<P>();
}

// What the scan of the copies needs at hand.
struct ScanState {
  uint16_t fromSel, toSel, number;
  uint8_t* fromMem;
};

// One reference field of a copy: forwarded when it points into the collected region,
// noted when it points into an older one. In place (kCheckCells), a reference into the
// region stays as it is, as long as the cells keep being met in the order in which they
// lie; one into an older region goes into the region's map. A copy with kMap also puts
// it in the map, as the scan of a collection in place would find it.
template <Pass P, bool kMap = false>
[[gnu::always_inline]] inline void ScanField(const ScanState& st, uint8_t* p, unsigned off, uint16_t here) {
  // The selector, the upper half of the little-endian reference, is 0 only in the null one.
  const uint16_t sel = Rd16(p + off + 2);
  if (!sel) return;
  if (sel == st.fromSel) {
    if constexpr (P == Pass::kCheckCells) {
      MeetInPlace(Rd16(p + off), p - here);
    } else {
      uint8_t* q = st.fromMem + Rd16(p + off);
      Wr32(p + off, q[0] == kTagForwarded ? Rd32(q + forwarded::kNewAddress) : CopyCell(q));
    }
  } else if (gHeap.selectors.regionNumber[sel] < st.number) {
    if constexpr (P == Pass::kCheckCells || kMap)
      gHeap.regions.collection.to->refs.older.emplace_back(here, static_cast<uint16_t>(here + off));
    if constexpr (P != Pass::kCheckCells) NoteIncoming(Rd32(p + off), st.toSel, here);
  }
}

// Scans the copies in the destination from `scan` on (the used end grows while cells are
// copied): each reference into the collected region is forwarded, and each into an
// older region is noted for that region's collection. In place, the scan ends where the
// cells met so far end, or as soon as a cell would not keep its offset. A copy with kMap
// makes the destination's map on the way (see CollectInPlace).
template <Pass P = Pass::kCopy, bool kMap = false>
void ScanCopies(Region* d, uint32_t scan) {
  static_assert(!kMap || P == Pass::kCopy, "the scan in place makes its map anyway");
  const ScanState st{gHeap.regions.collection.fromSel, d->block, d->number, gHeap.regions.collection.fromMem};
  uint8_t* const toMem = gHeap.regions.collection.toMem;
  while (P == Pass::kCheckCells ? scan < gSame.end && gSame.ok : scan < d->used) {
    uint8_t* p = toMem + scan;
    const uint16_t here = static_cast<uint16_t>(scan);
    // The frequent kinds of a fixed size: their fields unrolled from the table, each scan
    // of a field inlined.
    auto field = [&](unsigned off) __attribute__((always_inline)) { ScanField<P, kMap>(st, p, off, here); };
    switch (p[0]) {
      case kTagList:
        ForEachTableField<kTagList>(field);
        scan += kFixedCellSize[kTagList];
        break;
      case kTagOperand:
        ForEachTableField<kTagOperand>(field);
        scan += kFixedCellSize[kTagOperand];
        break;
      case kTagFrame:
        ForEachTableField<kTagFrame>(field);
        scan += kFixedCellSize[kTagFrame];
        break;
      case kTagSavedBinding:
        ForEachTableField<kTagSavedBinding>(field);
        scan += kFixedCellSize[kTagSavedBinding];
        break;
      case kTagJoinedWord:
        ForEachTableField<kTagJoinedWord>(field);
        scan += kFixedCellSize[kTagJoinedWord];
        break;
      case kTagWord:
        if (p[word_node::kSubtype] <= kWordImage) {
          scan += word_node::kData + Rd16(p + word_node::kCapacity);
          break;
        }
        [[fallthrough]];
      default:
        if constexpr (P == Pass::kCheckCells || kMap) gHeap.regions.collection.to->refs.complete = false;
        ForEachCollectedRef(p, [&](unsigned off) { ScanField<P, kMap>(st, p, off, here); });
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
  gHeap.host.blocks[a->block].region = a;
  gHeap.host.blocks[b->block].region = b;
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
  const bool cellsWritten = gHeap.selectors.cellsWritten[r->block];
  const Collection copying = gHeap.regions.collection;
  TradeSelectors(r, d);
  gHeap.regions.collection.fromSel = gHeap.regions.collection.toSel = d->block;
  gHeap.regions.collection.fromMem = gHeap.regions.collection.toMem = gHeap.selectors.blockMem[d->block];
  d->used = r->used;
  // Back to the collection by copy that CollectRegion set up.
  auto undo = [&] {
    d->used = 0;
    TradeSelectors(r, d);
    gHeap.regions.collection = copying;
    return false;
  };
  gSame = {0, true};
  ForwardRoots<Pass::kCheck>(mayMerge);
  if (!gSame.ok) return undo();
  ReferenceMap& map = d->refs;
  const bool mapHolds = r->refs.complete && !cellsWritten && r->refs.rootsEnd == gSame.end;
  // A map made by the copy stands for the scan that the first collection in place after
  // it would make; that collection notes the references again, as after its scan.
  const bool noteAgain = !mapHolds || r->refs.madeByCopy;
  if (mapHolds && !gHeap.regions.stress) {
    // Nothing in the cells changed since their last collection: the notes of their
    // references into older regions stand as that collection left them.
    map = std::move(r->refs);
  } else {
    map.older.clear();
    map.rootsEnd = gSame.end;
    map.complete = true;
    ScanCopies<Pass::kCheckCells>(d, 0);
    if (!gSame.ok) {
      map.Clear();
      return undo();
    }
    if (mapHolds && (map.older != r->refs.older || !map.complete)) InternalError(kInternalHeapCheckFailed);
  }
  if (noteAgain) {
    // The notes are made again from the map, as the copy would make them, so that no
    // note of a reference since overwritten stays, and the lists hold them in the order
    // of the cells (a merge of their region since may have joined two lists).
    ClearNotesFrom(d->block);
    NoteOlderReferences(map, d->block, gHeap.regions.collection.toMem);
  }
  map.madeByCopy = false;
  // As in any region a collection makes, no cell was written since.
  if (gHeap.selectors.cellsWritten[d->block]) {
    gHeap.selectors.cellsWritten[d->block] = false;
    ++gHeap.notes.writtenCleared[d->block];
  }
  return true;
}

// Where a collection puts the survivors of region `r`.
struct Destination {
  Region* region;      // null when none can be had: the collection is skipped
  uint32_t scanStart;  // where the copies begin in it
  bool merged;         // the grown older neighbour rather than a fresh region
};

// A small region merges into its older neighbour when that one can grow in place to hold
// both; otherwise a fresh region of the same capacity takes its place in the chain.
Destination ChooseDestination(Region* r, bool mayMerge, uint32_t smallThreshold) {
  Region* o = r->older;
  if (mayMerge && r->used < smallThreshold && o && uint32_t(r->used) + o->used < gHeap.regions.mergeLimit) {
    uint32_t capacity = uint32_t(o->used) + r->used;
    if (GrowBlock(o->block, kHeaderSize + capacity)) {
      o->capacity = static_cast<uint16_t>(capacity);
      return {o, o->used, true};
    }
  }
  Region* d = CreateRegion(r->capacity, r->kind, r->number, r->collections, r->younger, r->older, true);
  if (d && ChainHead(r) == r) ChainHead(r) = d;
  return {d, 0, false};
}

void BeginCollection(Region* r, Region* d) {
  gHeap.regions.collecting = true;
  ForgetLastIncoming();
  gHeap.regions.collection = {r, r->block, gHeap.selectors.blockMem[r->block], d,
                              gHeap.selectors.blockMem[d->block], d->block, r->number};
  ++gHeap.clock.epoch;
  ++gHeap.clock.generation;
  ++gHeap.regions.collections;
}

// Moves the survivors into the destination, or leaves them where they lie when the
// region may go in place; true when they stayed.
bool MoveSurvivors(Region* r, const Destination& dest, bool mayMerge) {
  Region* d = dest.region;
  // A region that a collection made and that has no phases (whose chain the copy
  // builds anew) may be collected in place.
  const bool mayGoInPlace =
      !dest.merged && mayMerge && r->phaseChain == 0 && r->compacted && gHeap.regions.collectInPlace;
  // The region is not prefetched: the newest was just written and is still in the cache,
  // and an older one is often mostly garbage by its deadline (a long word replaced by a
  // longer one), so bringing all of it in only slows the copy of the few survivors.
  const bool inPlace = mayGoInPlace && CollectInPlace(r, d, mayMerge);
  if (inPlace) ++gHeap.regions.collectionsInPlace;
  if (!inPlace) {
    ForwardRoots(mayMerge);
    if (dest.merged) UnlinkRegion(r);  // after the younger regions were scanned through r's links
    d->refs.Clear();
    if (dest.merged || !mayMerge) {
      ScanCopies(d, dest.scanStart);
    } else {
      // The copy is the scan that the next collection in place would make: it leaves the
      // map of the references, so that that collection need not scan the cells again. A
      // copy of the newest region makes none, since the next collection meets its cells
      // from the younger cells that refer into it first, in an order of their own.
      d->refs.rootsEnd = d->used;
      d->refs.complete = true;
      d->refs.madeByCopy = true;
      ScanCopies<Pass::kCopy, true>(d, dest.scanStart);
    }
  }
  d->compacted = !dest.merged;
  return inPlace;
}

// The younger cells that referred into the region refer into its survivors now.
void HandOverIncoming(Region* r, Region* d, bool merged, bool inPlace) {
  if (merged) {
    for (auto& [sel, offsets] : r->incoming) {
      std::vector<uint16_t>& list = d->incoming[sel];
      list.insert(list.end(), offsets.begin(), offsets.end());
      NoteFeed(sel, d->block);
    }
    d->incomingChanged = true;
  } else {
    d->incoming = std::move(r->incoming);
    // In place the lists stay with the selector they were noted for, and what the check
    // met in them stays true.
    if (inPlace) {
      d->incomingChanged = r->incomingChanged;
      d->incomingCheck = r->incomingCheck;
    } else {
      for (auto& entry : d->incoming) NoteFeed(entry.first, d->block);
    }
  }
  r->incoming.clear();
}

// The phases left in the collected region's chain were not copied: they died, and their
// bitmaps go.
void ReleaseDeadPhases(const Region* r) {
  for (uint32_t c = r->phaseChain; c;) {
    uint8_t* p = gHeap.regions.collection.fromMem + (c & 0xFFFF);
    if (p[0] == kTagPhase) {
      ++gHeap.regions.deletedImages;
      ReleasePhaseBitmaps(p);
    }
    c = Rd32(p + phase::kNext);
  }
}

void EndCollection(bool inPlace) {
  if (!inPlace) RemapWrittenCells();
  ForgetLastIncoming();
  gHeap.regions.collecting = false;
  gHeap.regions.collection = {};
}

// Gives the collected region back. A destination that may merge is packed to its used
// size, or leaves the chain when nothing survived.
Outcome FinishRegion(Region*& var, Region* r, Region* d, bool merged, bool mayMerge) {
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

}  // namespace

Outcome CollectRegion(Region*& var, bool mayMerge, uint32_t smallThreshold) {
  Region* r = var;
  if (r->queued) InternalError(kInternalHeapCheckFailed);
  EmptyFreeLists();
  const Destination dest = ChooseDestination(r, mayMerge, smallThreshold);
  Region* d = dest.region;
  if (!d) return Outcome::kSkipped;
  if (d->collections != 65535) ++d->collections;
  BeginCollection(r, d);
  const bool inPlace = MoveSurvivors(r, dest, mayMerge);
  HandOverIncoming(r, d, dest.merged, inPlace);
  ReleaseDeadPhases(r);
  EndCollection(inPlace);
  return FinishRegion(var, r, d, dest.merged, mayMerge);
}

// Collects the newest region of the chain without merging; the copy becomes the head.
void CollectNewest(ChainHeadVar& head, uint32_t smallThreshold) {
  Region* var = head;
  CollectRegion(var, false, smallThreshold);
  head = var;
}

void CollectOlderRegions(uint32_t smallThreshold) {
  Region* cur = gHeap.regions.cellRegions ? gHeap.regions.cellRegions->older : nullptr;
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
  if (!gHeap.regions.cellRegions) return;
  for (Region* r = gHeap.regions.cellRegions->older; r; r = r->older) QueueRegion(r);
}

void StressCollect() {
  EmptyQueue();
  CollectNewest(gHeap.regions.cellRegions, gHeap.regions.mergeLimit);
  CollectOlderRegions(gHeap.regions.mergeLimit);
  RequeueAll();
  VerifyHeap();
}


void ReleasePhaseBitmaps(uint8_t* p) {
  HandleTable& table = HandleTable::Instance();
  uint16_t colour = Rd16(p + phase::kColour), mask = Rd16(p + phase::kMask);
  if (colour) table.Delete(colour);
  if (mask) table.Delete(mask);
  Wr16(p + phase::kColour, 0);
  Wr16(p + phase::kMask, 0);
}

}  // namespace heap_detail

}  // namespace tav
