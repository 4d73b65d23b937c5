#include "core/data/numbers.h"

#include <algorithm>
#include <cstring>

#include "core/codes/error_numbers.h"
#include "core/data/number_arith.h"
#include "core/data/number_parse.h"
#include "core/data/number_text.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"

namespace tav {

NumberSettings CurrentNumberSettings() { return {DataOptions.DecimalSeparator, DataOptions.NumberPrecision}; }

namespace {

// A name record stands for its name, a joined word without leading character for its
// rest. Null when the word cannot be a number that way.
Value Unwrap(Value v) {
  for (;;) {
    if (!v) return Value();
    switch (TagOf(v)) {
      case kTagNameRecord: v = GetRef(v, name_record::kName); continue;
      case kTagJoinedWord:
        if (GetU8(v, joined_word::kLead)) return Value();
        v = GetRef(v, joined_word::kRest);
        continue;
      case kTagWord: return v;
      default: return Value();
    }
  }
}

uint8_t Subtype(Value word) { return GetU8(word, word_node::kSubtype); }

NumberRecord RecordOfNumberWord(Value word) {
  uint8_t subtype = Subtype(word);
  if (subtype == kWordWhole) return NumberRecord::Whole(GetI32(word, word_node::kData));
  return NumberFromPayload(subtype, CellPtr(word) + word_node::kData, GetU16(word, word_node::kLength));
}

bool TwoItems(Value v, Value& first, Value& second) {
  if (!IsList(v) || IsEmptyList(v)) return false;
  Value rest = ListNext(v);
  if (!rest || ListNext(rest)) return false;
  first = ListFirst(v);
  second = ListFirst(rest);
  return true;
}

}  // namespace

// Answers of the strict syntax for text words read lately, kept like the conversions
// below: the evaluator asks it of every word of every line it runs.
struct CheckedText {
  uint32_t raw = 0;
  uint64_t collections = 0;
  uint8_t separator = 0;
  bool isNumber = false;
};
CheckedText gChecked[256];

bool IsNumber(Value v) {
  Value w = Unwrap(v);
  if (!w) return false;
  uint8_t subtype = Subtype(w);
  if (subtype == kWordWhole || subtype == kWordReal) return true;
  if (subtype != kWordText) return false;
  CheckedText& entry = gChecked[(w.raw() ^ (w.raw() >> 11)) & 255];
  uint64_t collections = CollectionCount();
  if (entry.raw != w.raw() || entry.collections != collections || entry.separator != DataOptions.DecimalSeparator) {
    entry.raw = w.raw();
    entry.collections = collections;
    entry.separator = DataOptions.DecimalSeparator;
    entry.isNumber = IsNumberBytes(CellPtr(w) + word_node::kData, GetU16(w, word_node::kLength), DataOptions.DecimalSeparator);
  }
  return entry.isNumber;
}

// The conversions of text words made lately. Text words never change, so an entry holds
// until a collection may have moved the word (the heap's collection count changes) or
// the decimal separator changes.
struct ConvertedText {
  uint32_t raw = 0;
  uint64_t collections = 0;
  uint8_t separator = 0;
  bool isNumber = false;
  NumberRecord number;
};
ConvertedText gConverted[256];

namespace {

// A text of one to nine digits and nothing else is the whole number they spell, whatever
// the decimal separator: nothing in it can be a sign, a point or an exponent, and it
// cannot overflow. Such texts are the most frequent numbers of procedure texts.
bool ShortDigits(Value w, uint16_t length, int32_t& out) {
  if (length == 0 || length > 9) return false;
  const uint8_t* text = CellPtr(w) + word_node::kData;
  int32_t value = 0;
  for (uint16_t i = 0; i < length; ++i) {
    const unsigned digit = unsigned(text[i]) - '0';
    if (digit > 9) return false;
    value = value * 10 + int32_t(digit);
  }
  out = value;
  return true;
}

// The conversion of a text word of `length` > 0 bytes, from the table or made now.
const ConvertedText& ConvertedEntry(Value w, uint16_t length) {
  ConvertedText& entry = gConverted[(w.raw() ^ (w.raw() >> 11)) & 255];
  uint64_t collections = CollectionCount();
  if (entry.raw != w.raw() || entry.collections != collections || entry.separator != DataOptions.DecimalSeparator) {
    entry.raw = w.raw();
    entry.collections = collections;
    entry.separator = DataOptions.DecimalSeparator;
    entry.isNumber = TextToNumber(CellPtr(w) + word_node::kData, length < 255 ? length : 255, DataOptions.DecimalSeparator,
                                  entry.number);
  }
  return entry;
}

}  // namespace

bool numbers_detail::ConvertWord(Value v, NumberRecord& out) {
  Value w = Unwrap(v);
  if (!w) return false;
  uint8_t subtype = Subtype(w);
  if (subtype >= kWordWhole && subtype <= kWordSpecial4) {
    out = RecordOfNumberWord(w);
    return true;
  }
  if (subtype != kWordText) return false;
  uint16_t length = GetU16(w, word_node::kLength);
  if (length == 0) return false;
  if (int32_t whole; ShortDigits(w, length, whole)) {
    out = NumberRecord::Whole(whole);
    return true;
  }
  const ConvertedText& entry = ConvertedEntry(w, length);
  if (entry.isNumber) out = entry.number;
  return entry.isNumber;
}

namespace {

// WholeOfWord for a text word of `length` bytes that is not nine digits or fewer.
[[gnu::noinline]] bool WholeOfText(Value w, uint16_t length, int32_t& out) {
  if (length == 0) return false;
  const ConvertedText& entry = ConvertedEntry(w, length);
  if (!entry.isNumber || !entry.number.IsWhole()) return false;
  out = entry.number.whole;
  return true;
}

// WholeOfWord for any word, through the general walk.
[[gnu::noinline]] bool WholeOfAnyWord(Value v, int32_t& out) {
  Value w = Unwrap(v);
  if (!w) return false;
  uint8_t subtype = Subtype(w);
  if (subtype == kWordWhole) {
    out = GetI32(w, word_node::kData);
    return true;
  }
  if (subtype != kWordText) return false;
  uint16_t length = GetU16(w, word_node::kLength);
  if (ShortDigits(w, length, out)) return true;
  return WholeOfText(w, length, out);
}

}  // namespace

bool numbers_detail::WholeOfWord(Value v, int32_t& out) {
  // The reader's plain words (a joined word without leading character round a text word)
  // and bare text words are found here without the general walk, and a single digit, the
  // commonest input of arithmetic in procedure texts, is read at once. Only tail calls
  // leave this function, so that it keeps nothing on the stack.
  if (!v) return false;
  Value w = v;
  const uint8_t* p = CellPtr(w);
  if (p[0] == kTagJoinedWord) {
    if (p[joined_word::kLead]) return false;
    w = GetRef(w, joined_word::kRest);
    if (!w) return false;
    p = CellPtr(w);
  }
  if (p[0] != kTagWord || p[word_node::kSubtype] != kWordText) return WholeOfAnyWord(v, out);
  uint16_t length;
  std::memcpy(&length, p + word_node::kLength, 2);
  const unsigned digit = unsigned(p[word_node::kData]) - '0';
  if (length == 1 && digit <= 9) {
    out = int32_t(digit);
    return true;
  }
  if (ShortDigits(w, length, out)) return true;
  return WholeOfText(w, length, out);
}

Value NumberWord(const NumberRecord& number) {
  if (number.IsWhole()) return NewWholeWord(number.whole);
  uint8_t subtype = std::max<uint8_t>(number.kind, kWordReal);
  Value w = NewWordNode(subtype, 10);
  StoreExtended(number.real, CellPtr(w) + word_node::kData);
  return w;
}

ByteString NumberToText(Value numberWord, bool formatted) {
  return NumberToText(RecordOfNumberWord(numberWord), formatted, CurrentNumberSettings());
}

int NumberSign(Value numberWord) {
  NumberRecord n;
  WordToNumber(numberWord, n);
  return NumberSign(n);
}

bool NumberGreater(Value a, Value b) {
  NumberRecord x, y;
  WordToNumber(a, x);
  WordToNumber(b, y);
  return NumberGreater(x, y);
}

bool IsNumberPair(Value v) {
  Value a, b;
  return TwoItems(v, a, b) && IsNumber(a) && IsNumber(b);
}

bool TryNumberPair(Value v, NumberRecord& x, NumberRecord& y) {
  Value a, b;
  return TwoItems(v, a, b) && WordToNumber(a, x) && WordToNumber(b, y);
}

bool GetNumberPair(Value v, NumberRecord& x, NumberRecord& y) {
  Value a, b;
  if (!TwoItems(v, a, b)) {
    SetError(kErrorNeedsPair, v);
    return true;
  }
  if (!WordToNumber(a, x) || !WordToNumber(b, y)) {
    SetError(kErrorBadListItem, v);
    return true;
  }
  return false;
}

Value MakeNumberPair(const NumberRecord& x, const NumberRecord& y) {
  Root second(NumberWord(y));
  Root last(NewListCell(0, second, Value()));
  Root first(NumberWord(x));
  return NewListCell(0, first, last);
}

}  // namespace tav
