#pragma once
// Numbers as words: number words keep a whole (32-bit) or real (80-bit) number in
// binary and read as the text they stand for; text words convert to numbers for
// arithmetic. The record-level routines (number_record.h, number_parse.h,
// number_text.h, number_arith.h) do the work; this unit applies them to heap words
// with the settings in force.

#include <cstdint>

#include "core/data/number_record.h"
#include "core/data/values.h"
#include "core/heap/cell_constructors.h"
#include "core/heap/cell_layout.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

NumberSettings CurrentNumberSettings();

// The strict number syntax: whether the word is a number literal. Number words of
// subtype 1 and 2 are; subtypes 3 and 4, images, quoted words and lists are not.
bool IsNumber(Value v);
// The conversion for arithmetic. False for anything that is no number; sets no error.
// Does not allocate.
inline bool WordToNumber(Value v, NumberRecord& out);
// New number words. Allocate.
Value NumberWord(const NumberRecord& number);
inline Value IntegerWord(int32_t value) { return NewWholeWord(value); }  // Allocates.
// The text of a number word (subtypes 1 to 4).
ByteString NumberToText(Value numberWord, bool formatted);
// Both assume their inputs are numbers.
int NumberSign(Value numberWord);
bool NumberGreater(Value a, Value b);

// Pairs: lists of exactly two numbers, taken as vectors.
bool IsNumberPair(Value v);
bool TryNumberPair(Value v, NumberRecord& x, NumberRecord& y);
// True on failure, with error 4354 (not a list of two) or 3074 (an item no number).
bool GetNumberPair(Value v, NumberRecord& x, NumberRecord& y);
Value MakeNumberPair(const NumberRecord& x, const NumberRecord& y);

namespace numbers_detail {
// WordToNumber for every word but a whole number word.
bool ConvertWord(Value v, NumberRecord& out);
// WordToWhole for every word but a whole number word.
bool WholeOfWord(Value v, int32_t& out);
}

// Whole number words, which arithmetic makes and reads most, are read here directly.
inline bool WordToNumber(Value v, NumberRecord& out) {
  if (v && TagOf(v) == kTagWord && GetU8(v, word_node::kSubtype) == kWordWhole) {
    out = NumberRecord::Whole(GetI32(v, word_node::kData));
    return true;
  }
  return numbers_detail::ConvertWord(v, out);
}

// Whether WordToNumber gives a whole number for the word, and that number. False for
// every other word, numbers that are reals included. Does not allocate.
inline bool WordToWhole(Value v, int32_t& out) {
  if (v && TagOf(v) == kTagWord && GetU8(v, word_node::kSubtype) == kWordWhole) {
    out = GetI32(v, word_node::kData);
    return true;
  }
  return numbers_detail::WholeOfWord(v, out);
}

}  // namespace tav
