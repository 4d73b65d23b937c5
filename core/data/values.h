#pragma once
// Values and value classes: what kind of value a reference holds. None of the predicates
// allocates. The empty list has two forms that every predicate treats alike: the null
// reference and a list cell whose element and next are both null; `EmptyIfNil` hands out
// the permanent `EmptyList` for null, so no caller outside the interpreter's inner code
// sees null. List elements are never null.

#include <cstdint>

#include "core/heap/cell_layout.h"
#include "core/heap/value.h"

namespace tav {

extern Value EmptyList;  // permanent, registered as a root
extern Value EmptyWord;  // permanent, registered as a root

// The options that decide how words compare and numbers read and print. The option
// primitives and the project files set them; a test sets them back whole
// (`DataOptions = DataOptionsState{}`).
struct DataOptionsState {
  uint8_t CaseFolding = 1;      // 1: word comparisons fold case
  uint8_t NumberPrecision = 2;  // decimals of formatted reals
  // The option "decimal": the character that stands for the decimal point.
  uint8_t DecimalSeparator = '.';
};
extern DataOptionsState DataOptions;

enum ValueClassCode : uint8_t {
  kClassEmptyList = 0,
  kClassList = 1,
  kClassEmptyWord = 2,
  kClassWord = 3,
  kClassEmptyImage = 4,
  kClassImage = 5,
  kClassEmptySpecial = 6,
  kClassSpecial = 7,
};

// Makes the permanent empty values and sets the word settings. Allocates.
void InitValues();

inline bool IsEmptyList(Value v) {
  if (!v) return true;
  return TagOf(v) == kTagList && !GetRef(v, list_cell::kElement) && !GetRef(v, list_cell::kNext);
}
inline bool IsList(Value v) { return v && TagOf(v) == kTagList; }
bool IsNonEmptyList(Value v);
inline bool IsWord(Value v) {
  if (!v) return false;
  uint8_t tag = TagOf(v);
  return tag == kTagWord || tag == kTagJoinedWord || tag == kTagNameRecord;
}
bool IsNonEmptyWord(Value v);
bool IsImage(Value v);
bool IsEmptyImage(Value v);
bool IsNumberWord(Value v);
bool IsEmptyValue(Value v);
inline bool IsNameRecord(Value v) { return v && TagOf(v) == kTagNameRecord; }
bool IsListOfWords(Value v);
bool ContainsImage(Value v);  // Allocates.

inline Value EmptyIfNil(Value v) { return v ? v : EmptyList; }

// Classes 6 and 7 also set error 2 with the value as datum.
uint8_t ValueClass(Value v);
// As ValueClass, and sets the error of an empty value (empty list, word or image).
uint8_t NonEmptyClass(Value v);

// List cell fields, for the many callers that walk lists.
inline Value ListFirst(Value list) { return list ? GetRef(list, list_cell::kElement) : Value(); }
inline Value ListNext(Value list) { return list ? GetRef(list, list_cell::kNext) : Value(); }

}  // namespace tav
