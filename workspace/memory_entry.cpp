/*
 * Turns memory list entries into their text form and back, and gives them their order. The parsers
 * rely on the blank that EntryKey puts after the name.
 */
#include "workspace/memory_entry.h"

#include "core/data/words.h"
#include "core/names/name_tree.h"

namespace tav {

ByteString EntryKey(const MemoryEntry& entry) {
  ByteString text;
  // The 3 covers the kind, the blank and the state that EntryText adds.
  text.reserve(entry.name.size() + 3);
  text.push_back(entry.kind);
  text.append(entry.name);
  text.push_back(' ');
  return text;
}

ByteString EntryText(const MemoryEntry& entry) {
  ByteString text = EntryKey(entry);
  text.push_back(entry.state);
  return text;
}

MemoryEntry EntryFromText(const ByteString& text) {
  MemoryEntry entry;
  // "2size 1" gives kind 2, name size and state 1, while "size" alone becomes a procedure.
  if (text.size() > 2 && text[text.size() - 2] == ' ') {
    entry.kind = text[0];
    entry.state = text.back();
    entry.name = text.substr(1, text.size() - 3);
  } else {
    entry.kind = kKindProcedure;
    entry.state = '0';
    entry.name = text;
  }
  return entry;
}

MemoryEntry KeyFromText(const ByteString& text) {
  MemoryEntry key;
  key.state = '0';
  if (text.empty()) return key;
  key.kind = text[0];
  // The last blank counts, so "1my proc 2" gives the name my proc. Without its trailing blank,
  // "1my proc" would be cut to my.
  const size_t blank = text.view().find_last_of(' ');
  if (blank != std::string::npos && blank > 0) {
    key.name = text.substr(1, blank - 1);
    if (blank + 1 < text.size()) key.state = text[blank + 1];
  } else {
    key.name = text.substr(1);
  }
  return key;
}

int CompareMemoryEntries(const MemoryEntry& a, const MemoryEntry& b, bool caseFolding) {
  if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
  if (caseFolding) {
    // Names differing only in case are equal here, so a search finds either spelling.
    const int c = CompareFolded(a.name, b.name);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  const auto order = a.name <=> b.name;
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

uint8_t BuriedMaskOf(uint8_t kind) {
  switch (kind) {
    case kKindVariable: return kNameVariableBuried;
    case kKindPropertyList: return kNamePropertiesBuried;
    default: return kNameProcedureBuried;
  }
}

}  // namespace tav
