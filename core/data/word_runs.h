#pragma once
// The characters a joined word takes of its rest, and the run of a text word's bytes
// they are in.
//
// A joined word's characters are its leading character, if any, then `length` less the
// leading character of its rest's characters: the first ones of a text word, the last
// ones of a prefix view (a joined word round a text word), and all the characters of any
// other rest. A joined word that counts all of its rest's characters reads the same by
// every rule, as every word read, loaded or made whole does; the others let words share
// the bytes of one text word:
// - a prefix view covers the run of its text word's first bytes: `word` lengthens a word
//   into the spare capacity after the bytes its text word holds
//   (core/data/word_joins.h), and a piece at the start of a word is a prefix view of the
//   word's text word (core/data/words.h);
// - a suffix view, a joined word round a prefix view, covers the run of the prefix
//   view's last bytes: a piece further in, as `butfirst` makes, is one, and so is a word
//   that `word` grows at its front, round a prefix view of all of a text word filled from
//   its end (core/data/word_joins.h).
// The bytes a joined word covers never change (a prefix view that only suffix views
// are round is no word a program sees: the bytes of it that none of them covers are
// free, and `word` may fill them). The readers of a joined word's rest take
// the run through JoinedTextRun, which keeps it inside the text word whatever the
// lengths say (a library may make a joined word of any length round any rest); the one
// shape it does not read, a suffix view that counts the prefix view's leading
// character too, the walks of core/data/words.cpp read by the rule above.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/heap/cell_layout.h"
#include "core/heap/value.h"

namespace tav {

// Bytes in a cell: valid until the next allocation.
struct TextRun {
  const uint8_t* data;
  uint16_t size;
};

// Whether the cell at `p` is a text word.
[[gnu::always_inline]] inline bool IsTextCell(const uint8_t* p) {
  return p[0] == kTagWord && p[word_node::kSubtype] == kWordText;
}

// How many of its rest's characters the joined word at `joined` counts.
[[gnu::always_inline]] inline uint16_t CharsOfRest(const uint8_t* joined) {
  uint16_t length;
  std::memcpy(&length, joined + joined_word::kLength, 2);
  const unsigned lead = joined[joined_word::kLead] ? 1 : 0;
  return static_cast<uint16_t>(length > lead ? length - lead : 0);
}

// The run of the text word at `text` that the joined word at `joined`, its rest, covers.
[[gnu::always_inline]] inline TextRun RunOfRest(const uint8_t* joined, const uint8_t* text) {
  uint16_t have;
  std::memcpy(&have, text + word_node::kLength, 2);
  return {text + word_node::kData, std::min(CharsOfRest(joined), have)};
}

// For a joined word round a prefix view: how many of the view's characters it does not
// count, the first ones. 0 for any other rest. Does not allocate.
inline uint16_t SkippedOfRest(Value joined) {
  const Value rest = GetRef(joined, joined_word::kRest);
  if (!rest || TagOf(rest) != kTagJoinedWord) return 0;
  const Value base = GetRef(rest, joined_word::kRest);
  if (!base || !IsTextCell(CellPtr(base))) return 0;
  const uint8_t* view = CellPtr(rest);
  const uint16_t all = static_cast<uint16_t>((view[joined_word::kLead] ? 1 : 0) + RunOfRest(view, CellPtr(base)).size);
  const uint16_t counted = CharsOfRest(CellPtr(joined));
  return all > counted ? static_cast<uint16_t>(all - counted) : 0;
}

// Whether the text word at `p` has room to grow: more capacity than its length needs.
// Only `word` makes such text words, only joined words refer to them, and their length
// is how far they are filled (core/data/word_joins.h).
[[gnu::always_inline]] inline bool HasRoomToGrow(const uint8_t* text) {
  uint16_t capacity, length;
  std::memcpy(&capacity, text + word_node::kCapacity, 2);
  std::memcpy(&length, text + word_node::kLength, 2);
  return capacity > std::max<unsigned>(length, word_node::kMinCapacity);
}

// For a joined word: whether its characters after the leading character are one run of
// a text word (it is a prefix view, or a suffix view that covers no leading character of
// the prefix view), and then the run and, when asked, the text word. Does not allocate.
[[gnu::always_inline]] inline bool JoinedTextRun(Value joined, TextRun& out, Value* text = nullptr) {
  const Value rest = GetRef(joined, joined_word::kRest);
  if (!rest) return false;
  const uint8_t* r = CellPtr(rest);
  if (IsTextCell(r)) {
    out = RunOfRest(CellPtr(joined), r);
    if (text) *text = rest;
    return true;
  }
  if (r[0] != kTagJoinedWord) return false;
  const Value base = GetRef(rest, joined_word::kRest);
  if (!base) return false;
  const uint8_t* b = CellPtr(base);
  if (!IsTextCell(b)) return false;
  const TextRun whole = RunOfRest(r, b);
  const uint16_t wanted = CharsOfRest(CellPtr(joined));
  if (wanted > whole.size) return false;
  out = {whole.data + (whole.size - wanted), wanted};
  if (text) *text = base;
  return true;
}

}  // namespace tav
