/*
 * Clears a name record's value, procedure or property list and records the change. Erasing by name
 * looks the record up in the shared name tree and sets the error state if the item is absent. The
 * whole-workspace walk tests the fields itself and uses the same removal helpers, so it sets no
 * error for absent items.
 */
#include "core/primitives/workspace_erasing.h"

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/names/click_input.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/services/turtle_selection.h"

namespace tav {
namespace {

uint8_t FlagsOf(Value r) { return GetU8(r, name_record::kFlags); }
void SetFlags(Value r, uint8_t flags) { SetU8(r, name_record::kFlags, flags); }

void RemoveVariableItem(Value r) {
  SetRef(r, name_record::kValue, Value());
  // Clears only this item's bit; the other marks in the same byte stay.
  SetFlags(r, FlagsOf(r) & ~kNameVariableBuried);
  // The value is already gone here; the flag only decides how the change is recorded.
  if (ChangeFlagsOf(r) & kKeepVariableListed) {
    MarkChanged(r, kValueChanged);
  } else {
    MarkItemRemoved(r, WorkspaceItem::Variable);
  }
  UpdateVariableBox(r);
}

void RemovePropertiesItem(Value r) {
  SetRef(r, name_record::kProperties, Value());
  SetFlags(r, FlagsOf(r) & ~kNamePropertiesBuried);
  MarkItemRemoved(r, WorkspaceItem::Properties);
  ClearCodeAreaCache();
}

}  // namespace

Value MissingItemDatum(Value record, const ByteString& name) {
  // A record can exist without the wanted item, as when erasing the variable of a name that has
  // only a procedure.
  return record ? GetRef(record, name_record::kName) : MakeWord(name);
}

void EraseProcedure(const ByteString& name) {
  Value r = LookupName(NameStore.NameTree, name);
  if (!r || !GetRef(r, name_record::kProcedure)) {
    // Reached only when no procedure is held, so a name with both a code and a procedure can be
    // erased.
    bool primitive = r && GetU16(r, name_record::kCode) != 0;
    SetError(primitive ? kErrorErasePrimitive : kErrorEraseUnknownProcedure, MissingItemDatum(r, name));
    return;
  }
  if (IsProcedureRunning(r)) {
    SetError(kErrorEraseRunningProcedure, GetRef(r, name_record::kName));
    return;
  }
  RemoveProcedureItem(r);
}

namespace {

// The name's record when its `field` holds something; else the error with the name, and
// no record.
Value RecordHolding(const ByteString& name, unsigned field, uint16_t error) {
  Value r = LookupName(NameStore.NameTree, name);
  if (r && GetRef(r, field)) return r;
  SetError(error, MissingItemDatum(r, name));
  return Value();
}

}  // namespace

void EraseVariable(const ByteString& name) {
  if (Value r = RecordHolding(name, name_record::kValue, kErrorNoValue)) RemoveVariableItem(r);
}

void ErasePropertyList(const ByteString& name) {
  if (Value r = RecordHolding(name, name_record::kProperties, kErrorNoPropertyList)) RemovePropertiesItem(r);
}

void EraseWholeWorkspace() {
  WalkNameTree(NameStore.NameTree, [](Value r) {
    if (GetRef(r, name_record::kValue)) RemoveVariableItem(r);
    if (GetRef(r, name_record::kProcedure)) RemoveProcedureItem(r);
    if (GetRef(r, name_record::kProperties)) RemovePropertiesItem(r);
    // Flags are read again after the removals, so bits cleared there are not restored.
    SetFlags(r, FlagsOf(r) & ~(kNameProcedureBuried | kNameVariableBuried | kNamePropertiesBuried | kNameSecret));
  });
}

}  // namespace tav
