#include "core/data/values.h"

#include "core/codes/error_numbers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/internal_error.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"

namespace tav {

Value EmptyList;
Value EmptyWord;
DataOptionsState DataOptions;

namespace {

uint8_t SubtypeOf(Value word) { return GetU8(word, word_node::kSubtype); }

}  // namespace

void InitValues() {
  EmptyList = Value();
  EmptyWord = Value();
  PushRoot(&EmptyList);
  PushRoot(&EmptyWord);
  EmptyList = NewListCell(0, Value(), Value());
  EmptyWord = NewJoinedWord(0, 0, Value());
  DataOptions.CaseFolding = 1;
  DataOptions.NumberPrecision = 2;
}




bool IsNonEmptyList(Value v) { return IsList(v) && GetRef(v, list_cell::kElement); }


bool IsNonEmptyWord(Value v) {
  if (!v) return false;
  switch (TagOf(v)) {
    case kTagWord:
    case kTagNameRecord: return true;
    case kTagJoinedWord: return GetU16(v, joined_word::kLength) != 0;
    default: return false;
  }
}

bool IsImage(Value v) { return v && TagOf(v) == kTagWord && SubtypeOf(v) >= kWordImage; }
bool IsEmptyImage(Value v) { return v && TagOf(v) == kTagWord && SubtypeOf(v) == kWordImage; }

bool IsNumberWord(Value v) {
  if (!v || TagOf(v) != kTagWord) return false;
  uint8_t s = SubtypeOf(v);
  return s >= kWordWhole && s <= kWordSpecial4;
}

uint8_t ValueClass(Value v) {
  for (;;) {
    if (!v) return kClassEmptyList;
    switch (TagOf(v)) {
      case kTagList:
        return GetRef(v, list_cell::kElement) || GetRef(v, list_cell::kNext) ? kClassList : kClassEmptyList;
      case kTagNameRecord:
        v = GetRef(v, name_record::kName);
        continue;
      case kTagJoinedWord:
        if (GetU8(v, joined_word::kLead)) return kClassWord;
        v = GetRef(v, joined_word::kRest);
        if (!v) return kClassEmptyWord;
        continue;
      case kTagWord: {
        uint8_t s = SubtypeOf(v);
        uint16_t length = GetU16(v, word_node::kLength);
        switch (s) {
          case kWordText: return length ? kClassWord : kClassEmptyWord;
          case kWordWhole:
          case kWordReal: return kClassWord;
          case kWordSpecial3:
          case kWordSpecial4: SetError(kErrorBadInput, v); return length ? kClassSpecial : kClassEmptySpecial;
          case kWordImage: return kClassEmptyImage;
          default: return kClassImage;
        }
      }
      default: return kClassEmptyList;
    }
  }
}

bool IsEmptyValue(Value v) { return ValueClass(v) % 2 == 0; }

uint8_t NonEmptyClass(Value v) {
  uint8_t cls = ValueClass(v);
  switch (cls) {
    case kClassEmptyList: SetErrorCode(kErrorEmptyList); break;
    case kClassEmptyWord: SetErrorCode(kErrorEmptyWord); break;
    case kClassEmptyImage: SetErrorCode(kErrorEmptyImage); break;
    case kClassEmptySpecial: SetErrorCode(kErrorBadInput); break;
    default: break;
  }
  if (ErrorState.ErrorCode) SetErrorDatum(v);
  return cls;
}

bool ContainsImage(Value v) {
  // Depth-first over elements, then the rest, with pending lists on the operand stack.
  int pending = 0;
  bool found = false;
  auto visit = [&](Value x) -> bool {  // true when x is (or is known to hold) an image
    for (;;) {
      if (!x) return false;
      switch (TagOf(x)) {
        case kTagWord: return SubtypeOf(x) >= kWordImage;
        case kTagPhase: return true;
        case kTagNameRecord: return false;
        case kTagJoinedWord:
          x = GetRef(x, joined_word::kRest);
          continue;
        case kTagList: {
          Value first = GetRef(x, list_cell::kElement);
          Value rest = GetRef(x, list_cell::kNext);
          if (rest) {
            Root keep(first);
            PushOperand(rest);
            ++pending;
            first = keep;
          }
          x = first;
          continue;
        }
        default: InternalError(kInternalBadListCell);
      }
    }
  };
  found = visit(v);
  while (!found && pending > 0) {
    --pending;
    found = visit(PopOperand());
  }
  DropOperands(pending);
  return found;
}

bool IsListOfWords(Value v) {
  if (IsEmptyList(v)) return true;
  if (!IsList(v)) return false;
  for (; v; v = GetRef(v, list_cell::kNext)) {
    Value e = GetRef(v, list_cell::kElement);
    if (IsList(e) || IsImage(e)) return false;
  }
  return true;
}

}  // namespace tav
