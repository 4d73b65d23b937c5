#pragma once
// Number words: words that hold a whole (32-bit) or real (80-bit) number in binary, and
// the conversion of any word to a number.
// FIXME: the exact number formats and recognition come with the numbers unit; this is
// the narrow interface the words and lists units rely on meanwhile.

#include <cstdint>

#include "core/value.h"
#include "platform/byte_string.h"

namespace tav {

struct NumberValue {
  bool whole = true;
  int32_t i = 0;
  long double r = 0;
  long double AsReal() const { return whole ? static_cast<long double>(i) : r; }
};

// Whether the word (a number word, or text that reads as a number) is a number.
// Does not allocate.
bool WordToNumber(Value word, NumberValue& out);
// The text of a number word (subtypes 1 to 4).
ByteString NumberWordText(Value numberWord, bool formatted);
Value NewWholeWord(int32_t v);
Value NewRealWord(long double v);

}  // namespace tav
