#include "core/data/numbers.h"

#include <algorithm>
#include <cstring>

#include "core/codes/error_numbers.h"
#include "core/data/number_arith.h"
#include "core/data/number_parse.h"
#include "core/data/number_text.h"
#include "core/data/values.h"
#include "core/data/word_runs.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"

namespace tav {

NumberSettings CurrentNumberSettings() { return {DataOptions.DecimalSeparator, DataOptions.NumberPrecision}; }

namespace {

// A word as the number conversions read it: a number word, or the bytes of a text word
// that the word is or that a joined word without leading character covers
// (core/data/word_runs.h). A name record stands for its name.
struct NumberSource {
  Value word;  // the number word or text word; null when the word cannot be a number
  const uint8_t* text = nullptr;  // a text word's bytes that count, valid until the next allocation
  uint16_t length = 0;
  uint16_t offset = 0;  // of `text` in the text word
};

NumberSource TextSource(Value w, const uint8_t* cell, TextRun run) {
  return {w, run.data, run.size, static_cast<uint16_t>(run.data - (cell + word_node::kData))};
}

NumberSource Unwrap(Value v) {
  for (;;) {
    if (!v) return {};
    switch (TagOf(v)) {
      case kTagNameRecord: v = GetRef(v, name_record::kName); continue;
      case kTagJoinedWord: {
        if (GetU8(v, joined_word::kLead)) return {};
        TextRun run;
        Value text;
        if (JoinedTextRun(v, run, &text)) return TextSource(text, CellPtr(text), run);
        v = GetRef(v, joined_word::kRest);
        continue;
      }
      case kTagWord: {
        const uint8_t* p = CellPtr(v);
        return TextSource(v, p, {p + word_node::kData, GetU16(v, word_node::kLength)});
      }
      default: return {};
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
// below: the evaluator asks it of every word of every line it runs. An entry names the
// bytes it read by their text word, offset and length.
struct CheckedText {
  uint32_t raw = 0;
  uint16_t offset = 0, length = 0;
  uint64_t collections = 0;
  uint8_t separator = 0;
  bool isNumber = false;
};
CheckedText gChecked[256];

namespace {

unsigned SlotOf(const NumberSource& s) { return (s.word.raw() ^ (s.word.raw() >> 11) ^ s.offset) & 255; }

template <class Entry>
bool Holds(const Entry& entry, const NumberSource& s, uint64_t collections) {
  return entry.raw == s.word.raw() && entry.offset == s.offset && entry.length == s.length &&
         entry.collections == collections && entry.separator == DataOptions.DecimalSeparator;
}

template <class Entry>
void Claim(Entry& entry, const NumberSource& s, uint64_t collections) {
  entry.raw = s.word.raw();
  entry.offset = s.offset;
  entry.length = s.length;
  entry.collections = collections;
  entry.separator = DataOptions.DecimalSeparator;
}

}  // namespace

bool IsNumber(Value v) {
  const NumberSource s = Unwrap(v);
  if (!s.word) return false;
  uint8_t subtype = Subtype(s.word);
  if (subtype == kWordWhole || subtype == kWordReal) return true;
  if (subtype != kWordText) return false;
  CheckedText& entry = gChecked[SlotOf(s)];
  uint64_t collections = CollectionCount();
  if (!Holds(entry, s, collections)) {
    Claim(entry, s, collections);
    entry.isNumber = IsNumberBytes(s.text, s.length, DataOptions.DecimalSeparator);
  }
  return entry.isNumber;
}

// The conversions of text words made lately. The bytes a text word holds, and those a
// joined word covers, never change, so an entry holds until a collection may have moved
// the word (the heap's collection count changes) or the decimal separator changes.
struct ConvertedText {
  uint32_t raw = 0;
  uint16_t offset = 0, length = 0;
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
bool ShortDigits(const uint8_t* text, uint16_t length, int32_t& out) {
  if (length == 0 || length > 9) return false;
  int32_t value = 0;
  for (uint16_t i = 0; i < length; ++i) {
    const unsigned digit = unsigned(text[i]) - '0';
    if (digit > 9) return false;
    value = value * 10 + int32_t(digit);
  }
  out = value;
  return true;
}

// The conversion of a text of `length` > 0 bytes, from the table or made now.
const ConvertedText& ConvertedEntry(const NumberSource& s) {
  ConvertedText& entry = gConverted[SlotOf(s)];
  uint64_t collections = CollectionCount();
  if (!Holds(entry, s, collections)) {
    Claim(entry, s, collections);
    entry.isNumber = TextToNumber(s.text, s.length < 255 ? s.length : 255, DataOptions.DecimalSeparator, entry.number);
  }
  return entry;
}

}  // namespace

bool numbers_detail::ConvertWord(Value v, NumberRecord& out) {
  const NumberSource s = Unwrap(v);
  if (!s.word) return false;
  uint8_t subtype = Subtype(s.word);
  if (subtype >= kWordWhole && subtype <= kWordSpecial4) {
    out = RecordOfNumberWord(s.word);
    return true;
  }
  if (subtype != kWordText) return false;
  if (s.length == 0) return false;
  if (int32_t whole; ShortDigits(s.text, s.length, whole)) {
    out = NumberRecord::Whole(whole);
    return true;
  }
  const ConvertedText& entry = ConvertedEntry(s);
  if (entry.isNumber) out = entry.number;
  return entry.isNumber;
}

namespace {

// WholeOfWord for a text that is not nine digits or fewer.
[[gnu::noinline]] bool WholeOfText(const NumberSource& s, int32_t& out) {
  if (s.length == 0) return false;
  const ConvertedText& entry = ConvertedEntry(s);
  if (!entry.isNumber || !entry.number.IsWhole()) return false;
  out = entry.number.whole;
  return true;
}

// WholeOfWord for any word, through the general walk.
[[gnu::noinline]] bool WholeOfAnyWord(Value v, int32_t& out) {
  const NumberSource s = Unwrap(v);
  if (!s.word) return false;
  uint8_t subtype = Subtype(s.word);
  if (subtype == kWordWhole) {
    out = GetI32(s.word, word_node::kData);
    return true;
  }
  if (subtype != kWordText) return false;
  if (ShortDigits(s.text, s.length, out)) return true;
  return WholeOfText(s, out);
}

}  // namespace

bool numbers_detail::WholeOfWord(Value v, int32_t& out) {
  // The reader's plain words (a joined word without leading character round a text word)
  // and bare text words are found here without the general walk, and a single digit, the
  // commonest input of arithmetic in procedure texts, is read at once. Only tail calls
  // leave this function, so that it keeps nothing on the stack.
  if (!v) return false;
  const uint8_t* p = CellPtr(v);
  NumberSource s;
  if (p[0] == kTagJoinedWord) {
    if (p[joined_word::kLead]) return false;
    const Value rest = GetRef(v, joined_word::kRest);
    if (!rest) return false;
    const uint8_t* t = CellPtr(rest);
    if (!IsTextCell(t)) return WholeOfAnyWord(v, out);
    s = TextSource(rest, t, RunOfRest(p, t));
  } else if (IsTextCell(p)) {
    uint16_t length;
    std::memcpy(&length, p + word_node::kLength, 2);
    s = TextSource(v, p, {p + word_node::kData, length});
  } else {
    return WholeOfAnyWord(v, out);
  }
  if (s.length == 1 && unsigned(s.text[0]) - '0' <= 9) {
    out = int32_t(s.text[0] - '0');
    return true;
  }
  if (ShortDigits(s.text, s.length, out)) return true;
  return WholeOfText(s, out);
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
