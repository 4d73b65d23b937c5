#pragma once
// One entry of the memory list: the kind of item, its name, whether a window is open on
// it, and the name record it stands for. Its text, kind character + name + " " + state
// character, is the key by which the rest of the program finds an item's entry; a search
// key may leave the state out.
//
// Entries sort by kind first (the start procedure, procedures, variables, property
// lists), then by name: without regard to case while the case-folding option is on, by
// the characters' codes otherwise. The state never takes part.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

enum EntryKindChar : uint8_t {
  kKindStartProcedure = '0',
  kKindProcedure = '1',
  kKindVariable = '2',
  kKindPropertyList = '3',
};

enum EntryStateChar : uint8_t {
  kStateNoWindow = '1',
  kStateViewOpen = '2',
  kStateEditorOpen = '3',
};

struct MemoryEntry {
  uint8_t kind = kKindProcedure;
  ByteString name;
  uint8_t state = kStateNoWindow;
  // The record's reference (name records never move); 0 until it is set.
  uint32_t record = 0;
  // The window open on the item has last been told that the entry is selected.
  bool captionActive = false;
  bool selected = false;

  Value Record() const { return Value::FromRaw(record); }
  bool IsProcedure() const { return kind == kKindStartProcedure || kind == kKindProcedure; }
};

// kind + name + " " + state.
ByteString EntryText(const MemoryEntry& entry);
// The same without the state: kind + name + " ".
ByteString EntryKey(const MemoryEntry& entry);
// The entry a text describes, as entries are added from texts: a text longer than two
// characters whose last but one character is a blank gives kind, name and state; any
// other text is the name of a procedure in state '0'.
MemoryEntry EntryFromText(const ByteString& text);
// A search key: the kind is the first character; with a blank in the text the name runs
// up to the last blank and the state follows it; otherwise the rest is the name.
MemoryEntry KeyFromText(const ByteString& text);

// -1, 0 or 1.
int CompareMemoryEntries(const MemoryEntry& a, const MemoryEntry& b, bool caseFolding);

// The name-record flag that buries an item of the kind.
uint8_t BuriedMaskOf(uint8_t kind);

}  // namespace tav
