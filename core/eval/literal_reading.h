#pragma once
// The elements of a line that the evaluator reads as literals at once, allocating
// nothing, and the whole number of an input of its direct arithmetic. Shared by the
// reading (evaluator.cpp) and the quick step of infix calls (quick_calls.cpp), so that
// both read an element by one rule.

#include <cstdint>

#include "core/data/numbers.h"
#include "core/data/word_runs.h"
#include "core/data/words.h"
#include "core/eval/digit_words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/value.h"

namespace tav {

// The literal that element `e` (never null) of a line gives at once, or null when the
// element takes the general reading: a dotted word that holds its record gives the
// variable's value (null when it has none: the general reading's error), a quoted word
// that holds its record the record, a word of the reader's plain form that is a number
// the word itself (one of digits alone is remembered), and a list, a number word or an
// image itself. Allocates nothing.
[[gnu::always_inline]] inline Value LiteralAtOnce(Value e) {
  uint8_t tag = TagOf(e);
  if (tag == kTagJoinedWord) {
    Value rest = GetRef(e, joined_word::kRest);
    uint8_t lead = GetU8(e, joined_word::kLead);
    if (lead == ':' && IsNameRecord(rest)) return GetRef(rest, name_record::kValue);
    if (lead == '"' && IsNameRecord(rest)) return rest;
    if (lead) return Value();
    if (FindDigitWord(e)) return e;  // a number of digits alone, read before
    if (TextRun run; JoinedTextRun(e, run) && run.size) {
      // Digits alone always make a number, whatever the decimal separator; other words
      // take the number test.
      const uint8_t* text = run.data;
      const uint16_t length = run.size;
      uint16_t digits = 0;
      while (digits < length && unsigned(text[digits]) - '0' <= 9) ++digits;
      uint8_t first = text[0];
      if (digits == length) {
        if (length <= 9) RememberDigitWord(e, text, length);
        return e;
      }
      if (first != ';' && first != '"' && first != ':' && IsNumber(e)) return e;
    }
    return Value();
  }
  if (tag == kTagList || (tag == kTagWord && GetU8(e, word_node::kSubtype) != kWordText)) return e;
  return Value();
}

// WordToWhole for an input of the direct arithmetic: a whole number word, or a word of
// digits that the reading remembered, at once; any other word through its digits.
[[gnu::always_inline]] inline bool OperandWhole(Value v, int32_t& out) {
  if (v && TagOf(v) == kTagWord && GetU8(v, word_node::kSubtype) == kWordWhole) {
    out = GetI32(v, word_node::kData);
    return true;
  }
  if (!v) return false;
  if (const DigitWord* d = FindDigitWord(v)) {
    out = d->whole;
    return true;
  }
  return WholeOfWordRemembered(v, out);
}

}  // namespace tav
