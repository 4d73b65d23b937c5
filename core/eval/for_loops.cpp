/*
 * Completes the control list of a `for` and then drives the loop variable from it. CheckForControl
 * has to run first, because the other two functions read end and step from its result without
 * testing them again. The state that changes between rounds is the value in the variable's name
 * record, so an assignment to it in the body affects the next step.
 */
#include "core/eval/for_loops.h"

#include "core/codes/error_numbers.h"
#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/eval/for_steps.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/workspace_names.h"

namespace tav {
namespace {


// Gives a null value when the list has no cell at index i.
Value Item(Value list, int i) {
  Value c = list;
  while (i-- > 0 && c) c = ListNext(c);
  return c ? ListFirst(c) : Value();
}

int Length(Value list) { return IsEmptyList(list) ? 0 : CountOf(list); }

bool Pair(Value v, NumberPair& p) { return TryNumberPair(v, p.x, p.y); }

}  // namespace

// The error is set before the first test, so each early return already carries it; a failing
// default step replaces it with its own number, and success clears it. The start decides between
// numbers and pairs, and end and step must be of the same kind.
bool CheckForControl(Value& control) {
  Root list(control);
  SetError(kErrorBadListItem, list);
  if (!IsList(list)) return true;
  int n = Length(list);
  if (n != 2 && n != 3) return true;
  Root start(Item(list, 0)), end(Item(list, 1)), step(n == 3 ? Item(list, 2) : Value());
  bool pairs = !IsNumber(start);
  if (pairs && !IsNumberPair(start)) return true;
  if (pairs ? !IsNumberPair(end) : !IsNumber(end)) return true;
  if (step.get() && (pairs ? !IsNumberPair(step) : !IsNumber(step))) return true;
  if (!step.get()) {
    if (pairs) {
      NumberPair s, e, d;
      Pair(start, s);
      Pair(end, e);
      if (int err = DefaultForStep(s, e, d)) return SetError(static_cast<uint16_t>(err)), true;
      step = MakeNumberPair(d.x, d.y);
    } else {
      NumberRecord s, e, d;
      WordToNumber(start, s);
      WordToNumber(end, e);
      if (int err = DefaultForStep(s, e, d)) return SetError(static_cast<uint16_t>(err)), true;
      step = NumberWord(d);
    }
  }
  // The start pair's own cells serve as the tail: [[1 1] [3 2]] becomes [[1 1] [3 2] [1 1] 1 1].
  Root tail(pairs ? start.get() : Value());
  tail = NewListCell(0, step, tail);
  tail = NewListCell(0, end, tail);
  control = NewListCell(0, start, tail);
  ClearError();
  return false;
}

// A value that does not fit the kind of the end gives false without an error, where ForStep sets
// one.
bool ForContinues(Value rest, Value variable) {
  Value value = GetRef(variable, name_record::kValue);
  if (IsEmptyValue(value)) return false;
  Value end = Item(rest, 0), step = Item(rest, 1);
  if (IsNumber(end)) {
    NumberRecord v, e, s;
    if (!WordToNumber(value, v)) return false;
    WordToNumber(end, e);
    WordToNumber(step, s);
    return ForContinues(v, e, s);
  }
  NumberPair v, e, s;
  if (!Pair(value, v)) return false;
  Pair(end, e);
  Pair(step, s);
  return ForContinues(v, e, s);
}

bool ForStep(Value variable, Value rest) {
  Root record(variable);
  Value value = GetRef(record, name_record::kValue);
  Value end = Item(rest, 0), step = Item(rest, 1);
  bool goOn = false;
  if (IsNumber(end)) {
    NumberRecord v, e, s;
    if (!WordToNumber(value, v)) return SetError(kErrorNeedsNumber, value), false;
    WordToNumber(end, e);
    WordToNumber(step, s);
    if (int err = ForStep(v, e, s, goOn)) return SetError(static_cast<uint16_t>(err)), false;
    if (goOn) SetVariableRecord(record, NumberWord(v));
    return goOn;
  }
  NumberPair v, e, s;
  NumberRecord startX;
  if (!Pair(value, v)) return SetError(kErrorNeedsNumber, value), false;
  Pair(end, e);
  Pair(step, s);
  // Index 2 is start.x, since `rest` begins with end and step.
  WordToNumber(Item(rest, 2), startX);
  if (int err = ForStep(v, startX, e, s, goOn)) return SetError(static_cast<uint16_t>(err)), false;
  if (goOn) SetVariableRecord(record, MakeNumberPair(v.x, v.y));
  return goOn;
}

}  // namespace tav
