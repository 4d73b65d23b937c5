#include "core/data/input_checks.h"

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

bool Fail(uint16_t code, Value v) {
  SetError(code, v);
  return true;
}

bool ItemCount(Value v, int n, uint16_t code) {
  if (!IsNonEmptyList(v)) return Fail(code, v);
  int count = 0;
  for (Value c = v; c; c = ListNext(c)) ++count;
  return count == n ? false : Fail(code, v);
}

constexpr uint16_t kNotANumber = 4098;
constexpr uint16_t kOutOfRange = 6;

}  // namespace

bool CheckList(Value v) { return IsList(v) ? false : Fail(1538, v); }
bool CheckTwoItemList(Value v) { return ItemCount(v, 2, 4354); }
bool CheckFourItemList(Value v) { return ItemCount(v, 4, 4610); }
bool CheckFiveItemList(Value v) { return ItemCount(v, 5, 5890); }
bool CheckSixItemList(Value v) { return ItemCount(v, 6, 5890); }
bool CheckWord(Value v) { return IsWord(v) ? false : Fail(258, v); }
bool CheckNonImageWord(Value v) { return IsWord(v) && !IsImage(v) ? false : Fail(2050, v); }

bool CheckNameWord(Value v) {
  if (IsNameRecord(v)) return false;
  if (!IsWord(v) || IsImage(v)) return Fail(2050, v);
  return IsNonEmptyWord(v) && WordLength(v) > 0 ? false : Fail(1026, v);
}

bool CheckImage(Value v) { return IsImage(v) ? false : Fail(1794, v); }

bool CheckNotEmpty(Value v) {
  switch (ValueClass(v)) {
    case 0: return Fail(770, v);
    case 2: return Fail(1026, v);
    case 4: return Fail(6146, v);
    case 6: return Fail(2, v);
    default: return false;
  }
}

bool CheckInputCount(int count, int minimum, int maximum) {
  if (count < minimum) return Fail(7, Value());
  if (count > maximum) return Fail(17, Value());
  return false;
}

bool CheckNewName(const ByteString& name) {
  if (ErrorCode) return false;
  bool bad = name.empty() || IsNumberText(name, DecimalSeparator) || name[0] == '"' || name[0] == ':';
  for (size_t i = 0; !bad && i < name.size(); ++i) bad = name[i] < 33;
  if (!bad) return false;
  SetError(42, MakeWord(name));
  return true;
}

bool IsProcedureRunning(Value nameRecord) {
  bool afterProcedure = false;
  for (Value f = OpStack; f; f = GetRef(f, frame::kNext)) {
    if (afterProcedure && GetRef(f, frame::kSubject) == nameRecord) return true;
    afterProcedure = GetU16(f, frame::kCode) == 291;
  }
  return false;
}

bool GetNumberInput(Value v, NumberRecord& out) {
  if (WordToNumber(v, out)) return true;
  SetError(kNotANumber, v);
  return false;
}

bool PopNumberInput(NumberRecord& out) { return GetNumberInput(PopOperand(), out); }

bool PopTwoNumbers(NumberRecord& first, NumberRecord& second) {
  if (!PopNumberInput(second)) {
    PopOperand();
    return false;
  }
  return PopNumberInput(first);
}

int32_t GetIntegerInput(Value v, int32_t minimum, int32_t maximum) {
  if (ErrorCode) return 0;
  bool ranged = minimum < maximum;
  NumberRecord n;
  bool bad = !WordToNumber(v, n);
  int32_t value = 0;
  if (!bad) {
    int32_t whole = 0;
    (void)NumberToLongint(n, whole);  // out of range gives the nearest limit, no error here
    value = whole;
    bad = ranged && (value < minimum || value > maximum);
  }
  if (!bad) return value;
  if (!ranged) {
    SetError(kNotANumber, v);
    return 0;
  }
  Root datum(v);
  PushOperand(IntegerWord(minimum));
  PushOperand(IntegerWord(maximum));
  PushOperand(datum);
  SetError(kOutOfRange, MakeList(3));
  return 0;
}

int32_t PopIntegerInput(int32_t minimum, int32_t maximum) {
  return GetIntegerInput(PopOperand(), minimum, maximum);
}

}  // namespace tav
