/*
 * Reads words and two-item lists as number records and builds them back from records. Reading
 * first reduces a value to a plain word node, then takes either its binary payload or its text,
 * parsed with the shared decimal separator. Pair functions split the list first and then convert
 * each item the same way.
 */
#include "core/numbers.h"

#include "core/cell_heap.h"
#include "core/cell_layout.h"
#include "core/error_state.h"
#include "core/number_arith.h"
#include "core/number_parse.h"
#include "core/number_text.h"
#include "core/roots.h"
#include "core/values.h"
#include "core/words.h"

namespace tav {

uint8_t DecimalSeparator = '.';

NumberSettings CurrentNumberSettings() { return {DecimalSeparator, NumberPrecision}; }

namespace {

// A name record stands for its name, a joined word without leading character for its
// rest. Null when the word cannot be a number that way.
Value Unwrap(Value v) {
  // Layers can nest, for instance a name record whose name is a joined word, so it peels until a
  // word node or a null is reached.
  for (;;) {
    if (!v) return Value();
    switch (TagOf(v)) {
      case kTagNameRecord: v = GetRef(v, name_record::kName); continue;
      case kTagJoinedWord:
        // A nonzero leading character makes the word something other than its rest, so it cannot
        // be read as a number.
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
  return NumberFromPayload(Subtype(word), CellPtr(word) + word_node::kData,
                           GetU16(word, word_node::kLength));
}

// Succeeds for exactly two items; the outputs stay untouched otherwise.
bool TwoItems(Value v, Value& first, Value& second) {
  if (!IsList(v) || IsEmptyList(v)) return false;
  Value rest = ListNext(v);
  if (!rest || ListNext(rest)) return false;
  first = ListFirst(v);
  second = ListFirst(rest);
  return true;
}

}  // namespace

bool IsNumber(Value v) {
  Value w = Unwrap(v);
  if (!w) return false;
  uint8_t subtype = Subtype(w);
  if (subtype == kWordWhole || subtype == kWordReal) return true;
  // Narrower than WordToNumber, which also reads the special subtypes that are refused here.
  if (subtype != kWordText) return false;
  return IsNumberBytes(CellPtr(w) + word_node::kData, GetU16(w, word_node::kLength), DecimalSeparator);
}

bool WordToNumber(Value v, NumberRecord& out) {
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
  return TextToNumber(CellPtr(w) + word_node::kData, length < 255 ? length : 255, DecimalSeparator, out);
}

Value NumberWord(const NumberRecord& number) {
  ByteString payload = NumberPayload(number);
  // A special kind keeps its own subtype; a kind that is neither whole nor at least kWordReal is
  // stored as a real.
  uint8_t subtype = number.IsWhole() ? kWordWhole : (number.kind >= kWordReal ? number.kind : kWordReal);
  Value w = NewWordNode(subtype, static_cast<uint16_t>(payload.size()));
  std::memcpy(CellPtr(w) + word_node::kData, payload.data(), payload.size());
  return w;
}

Value IntegerWord(int32_t value) { return NumberWord(NumberRecord::Whole(value)); }

ByteString NumberToText(Value numberWord, bool formatted) {
  return NumberToText(RecordOfNumberWord(numberWord), formatted, CurrentNumberSettings());
}

// The conversion result is not checked, so the caller must pass a value WordToNumber accepts.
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

// Returns true on failure, the reverse of TryNumberPair. A wrong list shape gives 4354 and an item
// that is no number 3074; both name the whole input.
bool GetNumberPair(Value v, NumberRecord& x, NumberRecord& y) {
  Value a, b;
  if (!TwoItems(v, a, b)) {
    SetError(4354, v);
    return true;
  }
  if (!WordToNumber(a, x) || !WordToNumber(b, y)) {
    SetError(3074, v);
    return true;
  }
  return false;
}

// Built from the back: for 3 and 4, the word 4 and its cell come first, then 3 and the head cell.
// Roots hold each finished piece while the next is allocated.
Value MakeNumberPair(const NumberRecord& x, const NumberRecord& y) {
  Root second(NumberWord(y));
  Root last(NewListCell(0, second, Value()));
  Root first(NumberWord(x));
  return NewListCell(0, first, last);
}

}  // namespace tav
