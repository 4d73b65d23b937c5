#pragma once
// The number words of digits alone that the evaluator has read: a cache.
//
// A body that runs many times meets the same number words of its text at every pass. The
// reading tells such a word from a name by its characters, and the evaluator's own
// arithmetic reads the number from them again (a seven-digit word costs a hundred
// instructions a read). This cache keeps, for a word of the reader's plain form (a joined
// word without leading character round a text word) whose text is one to nine digits, the
// whole number those digits make, so that both find it at once.
//
// Owner: the evaluator's reading and its direct arithmetic (evaluator.cpp): the reading
// fills it as it reads a word of digits (RememberDigitWord), the arithmetic when it read the
// number of a word found in none of its entries (WholeOfWordRemembered: a word the reading
// met before its region moved, an input bound to it); both read it (FindDigitWord);
// nothing else touches it.
// Invalidation rule: an entry holds for the word's reference while the word's region keeps
// its cells where they are, that is while RegionEnds of its selector stays the same (every
// collection that may move the region's cells, and the region's end, move it on, so a
// reference handed to another cell never matches). Nothing else can change what an entry
// says: a word's cells never change once made, and the number that one to nine digits make
// depends on no setting (no sign, point, separator or exponent is among them, and they
// cannot overflow). The entries live in the evaluator's record (`Evaluator.DigitWords`),
// whose reset empties them. A stale entry is never removed: it no longer matches, and the next
// word remembered in its slot overwrites it. Nothing of the cache is in the heap: it
// allocates nothing, roots nothing and is never seen by a collection.

#include <cstdint>

#include "core/eval/eval_context.h"
#include "core/heap/cell_heap.h"
#include "core/heap/value.h"

namespace tav {

namespace digit_words_detail {
inline DigitWord& SlotOf(uint32_t raw) { return Evaluator.DigitWords[(raw * 2654435761u) >> (32 - kDigitWordSlotBits)]; }
}  // namespace digit_words_detail

// The entry of `word` (never null), or null when none holds.
inline const DigitWord* FindDigitWord(Value word) {
  const DigitWord& e = digit_words_detail::SlotOf(word.raw());
  if (e.word == word.raw() && e.regionEnds == RegionEnds(word.selector())) return &e;
  return nullptr;
}

// Remembers that `word` (never null, of the reader's plain form) holds the `length`
// (1 to 9) digits at `text`.
void RememberDigitWord(Value word, const uint8_t* text, uint16_t length);
// WordToWhole of `word` (never null) found in no entry; a word of the reader's plain form
// and one to nine digits is remembered.
bool WholeOfWordRemembered(Value word, int32_t& out);

}  // namespace tav
