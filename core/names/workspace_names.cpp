/*
 * Changes name records and keeps the memory window in step with them. Storing or removing an item
 * only sets bits in the record's change flags and, where the window has something to learn, marks
 * the window dirty. A later refresh walks the name tree, turns those bits into list entries or
 * redrawn views, and clears them. The change bit and the made bit together stand for an item the
 * window has not listed yet, and the marking functions depend on that pairing.
 */
#include "core/names/workspace_names.h"

#include "core/codes/error_numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/services/memory_window_services.h"
#include "core/services/turtle_selection.h"

namespace tav {

MemoryWindowFlagState MemoryWindowFlags;

Value InternName(const ByteString& name) { return MakeName(name); }

Value InternWord(Value word) {
  if (IsNameRecord(word)) return word;
  // An image cannot name anything: the error is set first and control then leaves through the
  // catch point, which therefore has to exist.
  if (IsImage(word)) {
    if (!CatchPointExists()) InternalError(kInternalNoCatchPoint);
    SetError(kErrorNeedsImage, word);
    JumpToCatchPoint();
  }
  return MakeName(GetString(word));
}

// Unlike `InternWord`, this makes no name and raises no error: a value that is no word, or is an
// image, gives null.
Value FindNameOfValue(Value word) {
  if (IsNameRecord(word)) return word;
  if (!IsWord(word) || IsImage(word)) return Value();
  return FindName(word);
}


namespace {
// MarkChanged, inline where every `make` calls it.
[[gnu::always_inline]] inline void MarkRecordChanged(Value record, uint16_t bits) {
  // Bits are added to those already there, so a new item that changes again before the refresh
  // keeps its made bit.
  SetChangeFlags(record, ChangeFlagsOf(record) | bits);
  MemoryWindowFlags.MemoryWindowDirty = true;
}
}  // namespace

void MarkChanged(Value record, uint16_t bits) { MarkRecordChanged(record, bits); }

namespace {

// The bits of one kind of item: the first three belong to the change flags, `buried` to the
// record's name flags.
struct ItemBits {
  uint16_t change;
  uint16_t made;
  uint16_t handled;
  uint8_t buried;
};

ItemBits BitsOf(WorkspaceItem item) {
  switch (item) {
    case WorkspaceItem::Procedure:
      return {kProcedureChanged, kNewProcedure, kProcedureHandled, kNameProcedureBuried};
    case WorkspaceItem::Variable:
      return {kValueChanged, kNewVariable, kVariableHandled, kNameVariableBuried};
    case WorkspaceItem::Properties:
      break;
  }
  return {kPropertiesChanged, kNewProperties, kPropertiesHandled, kNamePropertiesBuried};
}

bool NeverListed(Value record, const ItemBits& bits) {
  uint16_t both = bits.change | bits.made;
  return (ChangeFlagsOf(record) & both) == both;
}

// The entry of one item during a refresh: listed when `listed`, else an open view of it
// is laid out again when the item changed.
void RefreshItem(MemoryWindowServices& window, Value record, WorkspaceItem item, bool listed,
                 MemoryEntryKind kind, unsigned viewField, bool forgetView) {
  ItemBits bits = BitsOf(item);
  // The refresh clears the handled bits of the whole tree before it prunes the window, so a bit
  // found here was set during this same refresh.
  if (ChangeFlagsOf(record) & bits.handled) return;
  if (listed) {
    window.PutEntry(kind, record);
    // With the entry put in the list, the record drops its reference to the view; variables keep
    // theirs.
    if (forgetView) SetU32(record, viewField, 0);
  } else if (ChangeFlagsOf(record) & bits.change) {
    if (uint32_t view = GetU32(record, viewField)) window.RefreshItemView(view);
  }
}

bool gRefreshing = false;

}  // namespace

// An item already marked changed counts as existing. A variable removed and set again between two
// refreshes thus gets the change bit alone, because the window may still list it.
void MarkItemSet(Value record, WorkspaceItem item, bool existed) {
  ItemBits bits = BitsOf(item);
  existed = existed || (ChangeFlagsOf(record) & bits.change);
  MarkChanged(record, existed ? bits.change : static_cast<uint16_t>(bits.change | bits.made));
}

void MarkItemRemoved(Value record, WorkspaceItem item) {
  ItemBits bits = BitsOf(item);
  // An item made and removed between two refreshes was never in the window, so both marks are
  // cancelled and the window is not made dirty.
  if (NeverListed(record, bits)) {
    SetChangeFlags(record, ChangeFlagsOf(record) & ~(bits.change | bits.made));
  } else {
    MarkChanged(record, bits.change);
  }
}

void MarkItemHidden(Value record, WorkspaceItem item) {
  ItemBits bits = BitsOf(item);
  if (NeverListed(record, bits)) {
    // The item still exists, so its change bit stays and only the mark of a new entry goes.
    SetChangeFlags(record, ChangeFlagsOf(record) & ~bits.made);
  } else {
    MarkChanged(record, bits.change);
  }
}

// An item that becomes visible has no entry yet, so it is marked just like a new one.
void MarkItemShown(Value record, WorkspaceItem item) {
  ItemBits bits = BitsOf(item);
  MarkChanged(record, bits.change | bits.made);
}

bool ItemVisible(Value record, WorkspaceItem item) {
  return !(GetU8(record, name_record::kFlags) & BitsOf(item).buried) || BuriedShown();
}

void RefreshMemoryWindow() {
  if (gRefreshing) return;  // the window's own actions may call it again
  struct Guard {
    Guard() { gRefreshing = true; }
    ~Guard() { gRefreshing = false; }
  } guard;
  MemoryWindowServices& window = MemoryWindow();
  if (MemoryWindowFlags.MemoryWindowDirty) {
    window.BeginMemoryListUpdate();
    const uint16_t handled = kProcedureHandled | kVariableHandled | kPropertiesHandled;
    WalkNameTree(NameStore.NameTree, [&](Value r) { SetChangeFlags(r, ChangeFlagsOf(r) & ~handled); });
    window.PruneMemoryWindow();
    WalkNameTree(NameStore.NameTree, [&](Value r) {
      uint8_t flags = GetU8(r, name_record::kFlags);
      // A secret procedure stays out of the list even while buried names are shown.
      bool procedure = GetRef(r, name_record::kProcedure) && ItemVisible(r, WorkspaceItem::Procedure) &&
                       !(flags & kNameSecret);
      RefreshItem(window, r, WorkspaceItem::Procedure, procedure, kEntryProcedure,
                  name_record::kProcedureWindow, true);
      // The keep bit lists a variable even when it has no value or is buried.
      bool variable = (ChangeFlagsOf(r) & kKeepVariableListed) ||
                      (GetRef(r, name_record::kValue) && ItemVisible(r, WorkspaceItem::Variable));
      RefreshItem(window, r, WorkspaceItem::Variable, variable, kEntryVariable,
                  name_record::kVariableWindow, false);
      bool properties = GetRef(r, name_record::kProperties) && ItemVisible(r, WorkspaceItem::Properties);
      RefreshItem(window, r, WorkspaceItem::Properties, properties, kEntryPropertyList,
                  name_record::kPropertiesWindow, true);
      // Everything but the keep bit is used up here; a leftover made or change bit would make the
      // next refresh treat the item as changed again.
      SetChangeFlags(r, ChangeFlagsOf(r) & kKeepVariableListed);
    });
    MemoryWindowFlags.MemoryWindowDirty = false;
    window.EndMemoryListUpdate();
  }
  if (MemoryWindowFlags.MemoryWindowRepaint) {
    // Cleared before the call, so a repaint requested meanwhile is not lost.
    MemoryWindowFlags.MemoryWindowRepaint = false;
    window.RepaintMemoryList(false);
  }
}

namespace {

// Whether the record had a value or was marked changed already, before a new value.
[[gnu::always_inline]] inline uint16_t ValueChangeBits(Value record) {
  const bool had = GetRef(record, name_record::kValue) || (ChangeFlagsOf(record) & kValueChanged);
  return had ? kValueChanged : kValueChanged | kNewVariable;
}

[[gnu::noinline]] void SetVariableRecordThroughSetRef(Value record, Value v) {
  const uint16_t bits = ValueChangeBits(record);
  SetRef(record, name_record::kValue, v);
  MarkRecordChanged(record, bits);
  // Only a variable that a box shows has a box to refresh.
  if (GetU8(record, name_record::kFlags) & kNameShownInBox) UpdateVariableBox(record);
}

}  // namespace

void SetVariableRecord(Value record, Value v) {
  // A value of the old one's region, of a variable that no box shows, the commonest
  // `make`, is stored without a call; everything else takes the general store.
  if (!(GetU8(record, name_record::kFlags) & kNameShownInBox)) {
    // The bits are worked out before the store, since afterwards the value field no longer tells
    // whether there was a value. If the quick store declines, the general one works them out
    // again.
    const uint16_t bits = ValueChangeBits(record);
    if (SetNameRecordRefInSameRegion(record, name_record::kValue, v)) {
      MarkRecordChanged(record, bits);
      return;
    }
  }
  SetVariableRecordThroughSetRef(record, v);
}

void SetVariable(const ByteString& name, Value v) {
  Root value(v);
  Value record = InternName(name);  // allocates: the value is rooted meanwhile
  SetVariableRecord(record, value);
}

void RemoveProcedureItem(Value r) {
  uint8_t flags = GetU8(r, name_record::kFlags);
  // Read before the flags are cleared below: a procedure the window did not show leaves nothing to
  // mark. Clearing them lets a later procedure of this name start neither buried nor secret.
  bool unseen = ((flags & kNameProcedureBuried) && !BuriedShown()) || (flags & kNameSecret);
  SetRef(r, name_record::kProcedure, Value());
  SetU8(r, name_record::kFlags, flags & ~(kNameProcedureBuried | kNameSecret));
  if (!unseen) MarkItemRemoved(r, WorkspaceItem::Procedure);
}

void ForgetProcedure(const ByteString& name) {
  // Looks the name up without making it; a name with no procedure keeps its flags and marks.
  Value r = LookupName(NameStore.NameTree, name);
  if (r && GetRef(r, name_record::kProcedure)) RemoveProcedureItem(r);
}

}  // namespace tav
