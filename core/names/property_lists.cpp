/*
 * Keeps a name's properties as one flat list in which property cells and value cells alternate.
 * Lookup and removal share a single pair search, and setting a property is removal followed by a
 * new pair put in front, so the property set last comes first. Each change ends with the list
 * stored in the name record, the record marked for the memory window and the code-area cache
 * cleared. Functions that build cells hold what they still need in roots, because building
 * allocates.
 */
#include "core/names/property_lists.h"

#include <cstring>

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/click_input.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"

namespace tav {
namespace {


// The addresses of the cells along one walk of a list. A list's cells mostly lie one
// after another in a region, so the region's base is read again only where the walk
// crosses into another region: the load of the next cell then waits only on the
// reference before it, not on the region table as well.
class WalkAddresses {
 public:
  const uint8_t* At(Value cell) {
#if TAVRINO_CHECK_REFS
    return CellPtr(cell);
#else
    if (cell.selector() != selector_) {
      selector_ = cell.selector();
      base_ = gHeap.selectors.blockMem[selector_];
    }
    return base_ + cell.offset();
#endif
  }

#if !TAVRINO_CHECK_REFS
 private:
  uint32_t selector_ = 0x10000;  // no selector yet
  const uint8_t* base_ = nullptr;
#endif
};

Value RefAt(const uint8_t* cell, unsigned off) {
  uint32_t raw;
  std::memcpy(&raw, cell + off, sizeof raw);
  return Value::FromRaw(raw);
}

// The cell of the pair's property, null when the list has no such pair. Only words name
// properties.
Value PairCell(Value plist, Value property, int* index) {
  // On a match `index` is the number of cells before the pair, not of pairs: looking for b in [a 1
  // b 2] gives 2. It stays untouched when nothing matches.
  if (!IsWord(property)) return Value();
  const WordMatcher wanted(property);
  WalkAddresses pairs;
  int i = 0;
  for (Value c = IsEmptyList(plist) ? Value() : plist; c; i += 2) {
    const uint8_t* p = pairs.At(c);
    Value value = RefAt(p, list_cell::kNext);
    // A last property without a value ends the walk, so a cell that is returned has a value cell
    // after it and callers may step to it unchecked.
    if (!value) break;
    Value key = RefAt(p, list_cell::kElement);
    if (IsWord(key) && wanted.Matches(key)) {
      *index = i;
      return c;
    }
    c = RefAt(pairs.At(value), list_cell::kNext);
  }
  return Value();
}

Value Properties(Value record) { return GetRef(record, name_record::kProperties); }
bool HasProperties(Value record) { return !IsEmptyList(Properties(record)); }

// `had` must be read before the store. An empty list is stored as null, which is what the memory
// window's refresh tests for.
void StoreProperties(Value record, Value list, bool had) {
  SetRef(record, name_record::kProperties, IsEmptyList(list) ? Value() : list);
  if (IsEmptyList(list)) {
    if (had) MarkItemRemoved(record, WorkspaceItem::Properties);
  } else {
    MarkItemSet(record, WorkspaceItem::Properties, had);
  }
  ClearCodeAreaCache();
}

}  // namespace

// A missing property and one whose value is the empty list give the same result.
Value GetProperty(Value plist, Value property) {
  int index = 0;
  Value cell = PairCell(plist, property, &index);
  return cell ? ListFirst(ListNext(cell)) : EmptyList;
}

// Without a match the same list comes back. Otherwise only the first matching pair goes: for b in
// [a 1 b 2 c 3] the elements a and 1 are collected, the tail [c 3] is shared, and the new cells
// are put before it from the back, giving [a 1 c 3].
Value ListWithoutProperty(Value plistIn, Value property) {
  Root plist(plistIn);
  int index = 0;
  Value cell = PairCell(plist, property, &index);
  if (!cell) return plist;
  RootedList before;
  Value c = plist;
  for (int i = 0; i < index; ++i, c = ListNext(c)) before.push_back(ListFirst(c));
  Root tail(ListNext(ListNext(cell)));
  for (size_t i = before.size(); i-- > 0;) tail = NewListCell(0, before[i], tail);
  return tail;
}

Value PutProperty(const ByteString& name, Value propertyIn, Value valueIn) {
  if (name.empty()) {
    SetError(kErrorEmptyWord, EmptyWord);
    return Value();
  }
  if (CheckNameWord(propertyIn)) return Value();
  Root property(propertyIn), value(valueIn);
  Root record(InternName(name));
  bool had = HasProperties(record);
  Root rest(ListWithoutProperty(Properties(record), property));
  // A cell is made with its successor, so the value's cell comes before the property's.
  Root pairValue(NewListCell(0, value, rest));
  Value list = NewListCell(0, property, pairValue);
  StoreProperties(record, list, had);
  return record;
}

Value SetPropertyList(const ByteString& name, Value listIn) {
  if (name.empty()) {
    SetError(kErrorEmptyWord, EmptyWord);
    return Value();
  }
  Root list(listIn);
  if (CheckList(list)) return Value();
  // The whole list is checked before any record is made or changed, so a bad list leaves the name
  // as it was. Repeated properties are accepted, and lookup then finds the first.
  for (Value c = IsEmptyList(list) ? Value() : list.get(); c; c = ListNext(ListNext(c))) {
    if (CheckNameWord(ListFirst(c))) return Value();
    if (!ListNext(c)) {
      SetError(kErrorPropertyWithoutValue, c);
      return Value();
    }
  }
  if (IsEmptyList(list)) {
    // Clearing looks the name up without making it; an unknown name gives null with no error set
    // here.
    Value record = LookupName(NameStore.NameTree, name);
    if (record) StoreProperties(record, Value(), HasProperties(record));
    return record;
  }
  Root record(InternName(name));
  StoreProperties(record, list, HasProperties(record));
  return record;
}

void RemoveProperty(const ByteString& name, Value propertyIn) {
  Root property(propertyIn);
  Root record(LookupName(NameStore.NameTree, name));
  if (record.get() && HasProperties(record)) {
    Value list = ListWithoutProperty(Properties(record), property);
    SetRef(record, name_record::kProperties, IsEmptyList(list) ? Value() : list);
    if (IsEmptyList(list)) {
      MarkItemRemoved(record, WorkspaceItem::Properties);
    } else {
      // The list existed before, so the change bit alone is enough, without the bit for a new one.
      MarkChanged(record, kPropertiesChanged);
    }
  }
  ClearCodeAreaCache();
}

}  // namespace tav
