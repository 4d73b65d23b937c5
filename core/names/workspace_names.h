#pragma once
// Names and variables of the workspace as every part of the interpreter uses them, and
// the change protocol that tells the memory window what changed. For each kind of item
// (value 0x01 with 0x10, procedure 0x02 with 0x20, property list 0x04 with 0x40):
// making an item that did not exist sets both bits, changing one sets the change bit,
// and every setting of a bit sets `MemoryWindowDirty`. Removing an item the memory window
// never listed (both bits still set) clears both, so it leaves no trace; removing any
// other item sets its change bit. RefreshMemoryWindow hands the marks to the memory
// window (memory_window_services.h) and clears them, keeping only 0x08.

#include <cstdint>

#include "core/heap/cell_layout.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

enum ChangeFlags : uint16_t {
  kValueChanged = 0x01,
  kProcedureChanged = 0x02,
  kPropertiesChanged = 0x04,
  kKeepVariableListed = 0x08,
  kNewVariable = 0x10,
  kNewProcedure = 0x20,
  kNewProperties = 0x40,
  // Set by the memory window while one refresh runs: the entry was already seen.
  kProcedureHandled = 0x100,
  kVariableHandled = 0x200,
  kPropertiesHandled = 0x400,
};

// The three kinds of workspace item a name record can hold.
enum class WorkspaceItem : uint8_t { Procedure, Variable, Properties };

// What the memory window must do at its next refresh, one record that the change
// protocol sets and RefreshMemoryWindow clears.
struct MemoryWindowFlagState {
  bool MemoryWindowDirty = false;    // some name changed: the list is brought up to date
  bool MemoryWindowRepaint = false;  // only the look of entries changed: it repaints
};
extern MemoryWindowFlagState MemoryWindowFlags;

// Finds or makes the record of a name. Allocates.
Value InternName(const ByteString& name);
// The record of a word (a record gives itself); an image is error 1794 at once, through
// the catch point. Allocates.
Value InternWord(Value word);
// The record of a word, null when there is none.
Value FindNameOfValue(Value word);

inline uint16_t ChangeFlagsOf(Value record) { return GetU16(record, name_record::kChangeFlags); }
inline void SetChangeFlags(Value record, uint16_t flags) { SetU16(record, name_record::kChangeFlags, flags); }
// Sets bits and marks the memory window dirty.
void MarkChanged(Value record, uint16_t bits);

// The protocol for one item of a record. `existed`: the item was there before (or its
// change bit was set already).
void MarkItemSet(Value record, WorkspaceItem item, bool existed);
// The item went (erased, or buried while buried items are hidden).
void MarkItemRemoved(Value record, WorkspaceItem item);
// The item leaves the listing but still exists (buried, or buried items hidden): an
// item the window never listed only loses its new bit.
void MarkItemHidden(Value record, WorkspaceItem item);
// The item comes back into the listing as a new one.
void MarkItemShown(Value record, WorkspaceItem item);

// The record's procedure goes, with its buried and secret flags; the memory window hears
// of it unless it never showed the procedure.
void RemoveProcedureItem(Value record);
// The procedure of a name goes without any error, as erasing it would make it go.
void ForgetProcedure(const ByteString& name);

// Whether a buried item of the record counts as visible: not buried, or buried items
// shown.
bool ItemVisible(Value record, WorkspaceItem item);

// Brings the memory window up to date with the change marks (a call made while one runs
// returns at once), then repaints it when `MemoryWindowRepaint` asks for that.
void RefreshMemoryWindow();

// Gives the variable a value with the change bits of the protocol, and refreshes boxes
// that show it.
void SetVariableRecord(Value record, Value v);
void SetVariable(const ByteString& name, Value v);  // Allocates.

}  // namespace tav
