/*
 * Finds, makes and marks the name records that hold workspace variables. Setting a variable
 * interns its name, stores the value in the record, sets the change bits and then refreshes the
 * boxes that show it. MarkChanged also raises MemoryWindowDirty, while SetChangeFlags writes the
 * flags alone.
 */
#include "core/workspace_names.h"

#include "core/catch_point.h"
#include "core/cell_layout.h"
#include "core/error_state.h"
#include "core/internal_error.h"
#include "core/name_tree.h"
#include "core/roots.h"
#include "core/turtle_selection.h"
#include "core/values.h"
#include "core/words.h"

namespace tav {

bool MemoryWindowDirty = false;
bool MemoryWindowRepaint = false;

Value InternName(const ByteString& name) { return MakeName(name); }

Value InternWord(Value word) {
  if (IsNameRecord(word)) return word;
  if (IsImage(word)) {
    if (!CatchPointExists()) InternalError(99);
    SetError(1794, word);
    JumpToCatchPoint();
  }
  return MakeName(GetString(word));
}

Value FindNameOfValue(Value word) {
  if (IsNameRecord(word)) return word;
  if (!IsWord(word) || IsImage(word)) return Value();
  return FindName(word);
}

uint16_t ChangeFlagsOf(Value record) { return GetU16(record, name_record::kChangeFlags); }
void SetChangeFlags(Value record, uint16_t flags) { SetU16(record, name_record::kChangeFlags, flags); }

void MarkChanged(Value record, uint16_t bits) {
  SetChangeFlags(record, ChangeFlagsOf(record) | bits);
  MemoryWindowDirty = true;
}

void SetVariableRecord(Value record, Value v) {
  // Must be read before SetRef overwrites the value. A record without a value but with the change
  // bit already set does not count as new: it gets 0x01, a new one 0x01 and 0x10.
  bool had = GetRef(record, name_record::kValue) || (ChangeFlagsOf(record) & kValueChanged);
  SetRef(record, name_record::kValue, v);
  MarkChanged(record, had ? kValueChanged : kValueChanged | kNewVariable);
  UpdateVariableBox(record);
}

void SetVariable(const ByteString& name, Value v) {
  Root value(v);
  Value record = InternName(name);  // allocates: the value is rooted meanwhile
  SetVariableRecord(record, value);
}

}  // namespace tav
