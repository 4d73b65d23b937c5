/*
 * Tests the inputs of primitives and records the error for a bad one. The Check functions answer
 * true on failure, whereas the number functions answer false or 0, so callers must not mix up the
 * two senses. The Pop variants take their value off the operand stack first, so it is gone whether
 * or not it passes.
 */
#include "core/data/input_checks.h"

#include "core/codes/error_numbers.h"
#include "core/data/lists.h"
#include "core/data/number_arith.h"
#include "core/data/number_parse.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"

namespace tav {
namespace {

// Answers true so that a check can set the error and return its result in one expression.
bool Fail(uint16_t code, Value v) {
  SetError(code, v);
  return true;
}

// The empty list fails before the count, with the same error as a list of the wrong length.
bool ItemCount(Value v, int n, uint16_t code) {
  if (!IsNonEmptyList(v)) return Fail(code, v);
  int count = 0;
  for (Value c = v; c; c = ListNext(c)) ++count;
  return count == n ? false : Fail(code, v);
}


}  // namespace

bool CheckList(Value v) { return IsList(v) ? false : Fail(kErrorNeedsList, v); }
bool CheckTwoItemList(Value v) { return ItemCount(v, 2, 4354); }
bool CheckFourItemList(Value v) { return ItemCount(v, 4, 4610); }
bool CheckFiveItemList(Value v) { return ItemCount(v, 5, 5890); }
bool CheckSixItemList(Value v) { return ItemCount(v, 6, 5890); }
bool CheckWord(Value v) { return IsWord(v) ? false : Fail(kErrorNeedsWord, v); }
bool CheckNonImageWord(Value v) { return IsWord(v) && !IsImage(v) ? false : Fail(kErrorNeedsPlainWord, v); }

bool CheckNameWord(Value v) {
  // A name record passes at once, without the word tests.
  if (IsNameRecord(v)) return false;
  if (!IsWord(v) || IsImage(v)) return Fail(kErrorNeedsPlainWord, v);
  return IsNonEmptyWord(v) && WordLength(v) > 0 ? false : Fail(kErrorEmptyWord, v);
}

bool CheckImage(Value v) { return IsImage(v) ? false : Fail(kErrorNeedsImage, v); }

// Each empty kind has its own error; a class not listed here counts as not empty.
bool CheckNotEmpty(Value v) {
  switch (ValueClass(v)) {
    case 0: return Fail(kErrorEmptyList, v);
    case 2: return Fail(kErrorEmptyWord, v);
    case 4: return Fail(kErrorEmptyImage, v);
    case 6: return Fail(kErrorBadInput, v);
    default: return false;
  }
}

bool CheckInputCount(int count, int minimum, int maximum) {
  if (count < minimum) return Fail(kErrorTooFewInputs, Value());
  if (count > maximum) return Fail(kErrorTooManyInputs, Value());
  return false;
}

bool CheckInputCountDropping(int count, int minimum, int maximum) {
  if (!CheckInputCount(count, minimum, maximum)) return false;
  DropOperands(count);
  return true;
}

bool CheckNewName(const ByteString& name) {
  if (ErrorState.ErrorCode) return false;
  // Text that reads as a number, or starts with a quote or colon, is refused. The loop then
  // refuses bytes below 33, so "a b" fails at its space.
  bool bad = name.empty() || IsNumberText(name, DataOptions.DecimalSeparator) || name[0] == '"' || name[0] == ':';
  for (size_t i = 0; !bad && i < name.size(); ++i) bad = name[i] < 33;
  if (!bad) return false;
  SetError(kErrorBadName, MakeWord(name));
  return true;
}

bool IsProcedureRunning(Value nameRecord) {
  // Every frame chain the heap holds: the running one, those the levels below it saved,
  // and the run the debugger holds suspended between its steps.
  for (int i = 0; i < TempOpCount(); ++i) {
    bool afterProcedure = false;
    for (Value f = *TempOpEntry(i); f; f = GetRef(f, frame::kNext)) {
      // The test comes before the update, so the flag tells about the frame just passed: a subject
      // counts only in the frame that follows a procedure frame.
      if (afterProcedure && GetRef(f, frame::kSubject) == nameRecord) return true;
      afterProcedure = GetU16(f, frame::kCode) == kFrameProcedure;
    }
  }
  return false;
}

bool GetNumberInput(Value v, NumberRecord& out) {
  if (WordToNumber(v, out)) return true;
  SetError(kErrorNeedsNumber, v);
  return false;
}

bool PopNumberInput(NumberRecord& out) { return GetNumberInput(PopOperand(), out); }

bool PopTwoNumbers(NumberRecord& first, NumberRecord& second) {
  // The second input lies on top. If it is bad, the first is popped unread, so both leave the
  // stack on every path.
  if (!PopNumberInput(second)) {
    PopOperand();
    return false;
  }
  return PopNumberInput(first);
}

int32_t GetIntegerInput(Value v, int32_t minimum, int32_t maximum) {
  if (ErrorState.ErrorCode) return 0;
  // Equal or reversed limits switch the range off. With 0 and 0, an input of 3000000000 then gives
  // 2147483647 and no error.
  bool ranged = minimum < maximum;
  NumberRecord n;
  bool bad = !WordToNumber(v, n);
  int32_t value = 0;
  if (!bad) {
    int32_t whole = 0;
    // Out of 32 bits gives the nearest limit and no error of its own; in a range it is
    // out of the range even when that limit is the range's end.
    const bool beyond = NumberToLongint(n, whole) != 0;
    // Fractions are cut before the range test: for 1 to 5, 5.9 passes as 5 and 0.9 fails as 0.
    value = whole;
    bad = ranged && (beyond || value < minimum || value > maximum);
  }
  if (!bad) return value;
  if (!ranged) {
    SetError(kErrorNeedsNumber, v);
    return 0;
  }
  // With a range, a value that is no number at all also gets this error, not the one for a missing
  // number.
  SetOutOfRange(v, minimum, maximum);
  return 0;
}

void SetOutOfRange(Value v, int32_t minimum, int32_t maximum) {
  // Rooted because making the two limit words allocates before the value itself is pushed.
  Root datum(v);
  PushOperand(IntegerWord(minimum));
  PushOperand(IntegerWord(maximum));
  PushOperand(datum);
  SetError(kErrorOutOfRange, MakeList(3));
}

int32_t PopIntegerInput(int32_t minimum, int32_t maximum) {
  return GetIntegerInput(PopOperand(), minimum, maximum);
}

}  // namespace tav
