#pragma once
// The memory window's commands that change the workspace or take items out of it: erase,
// bury and unbury the selected items, show buried names, make a new procedure, variable
// or property list, copy the selection to the clipboard and paste it back, save the
// selection as a project or a Logo file. Each works on the memory window's selection and
// reports its errors over the memory window (or the main window for the clipboard), as
// the interpreter's reporter does.
//
// An item is named to the workspace primitives by its word: the name for a procedure,
// the name after a colon for a variable, after a double quote for a property list.

#include <cstdint>

#include "core/heap/value.h"
#include "workspace/memory_entry.h"

namespace tav {

class MemoryWindowHost;

// The item's word (a new word). Allocates.
Value ItemWord(const MemoryEntry& entry);

// 900: asks first; each selected item is erased, except a running procedure (error 299)
// and a variable without a value (error 43), which are reported.
void DeleteSelectedEntries(MemoryWindowHost& memory);
// 908 and 909: `code` is the primitive code of bury (18) or unbury (19).
void BurySelectedEntries(MemoryWindowHost& memory, uint16_t code);
// 910.
void ToggleShowBuried(MemoryWindowHost& memory);
// 901, 902, 903: the question runs until it is cancelled, left empty, or the item is made
// and its editor opened.
void NewProcedure(MemoryWindowHost& memory);
void NewVariable(MemoryWindowHost& memory);
void NewPropertyList(MemoryWindowHost& memory);
// 24321: the selected items as Logo text and as a project on the clipboard; 0, or 99
// after an error (reported over the main window).
int CopySelection(MemoryWindowHost& memory);
// 24322.
void PasteIntoWorkspace(MemoryWindowHost& memory);
// 24334.
void SaveSelection(MemoryWindowHost& memory);
// Whether the clipboard holds a project or text (24322 enabled).
bool ClipboardHasItems();

}  // namespace tav
