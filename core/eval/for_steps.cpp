/*
 * Moves a loop value by its step and compares it with the end, the sign of the step choosing the
 * direction of the comparison. The end itself is included: 1 to 10 by 4 gives 1, 5 and 9, and
 * stops at 13. Nothing is kept between calls, so the caller passes value, end and step each time.
 */
#include "core/eval/for_steps.h"

namespace tav {

namespace {

// Whether `value` has gone beyond `end` in the direction of a step of sign `sign`.
bool HasPassed(const NumberRecord& value, const NumberRecord& end, int sign) {
  if (sign > 0) return NumberGreater(value, end);
  if (sign < 0) return NumberGreater(end, value);
  return false;
}

}  // namespace

int DefaultForStep(const NumberRecord& start, const NumberRecord& end, NumberRecord& step) {
  NumberRecord difference = end;
  if (int error = SubtractNumbers(difference, start)) return error;
  step = NumberRecord::Whole(NumberSign(difference));
  return 0;
}

// `step` is written only once both components have succeeded.
int DefaultForStep(const NumberPair& start, const NumberPair& end, NumberPair& step) {
  NumberPair result;
  if (int error = DefaultForStep(start.x, end.x, result.x)) return error;
  if (int error = DefaultForStep(start.y, end.y, result.y)) return error;
  step = result;
  return 0;
}

bool ForContinues(const NumberRecord& value, const NumberRecord& end, const NumberRecord& step) {
  return !HasPassed(value, end, NumberSign(step));
}

// Both components must be in range: [1 5] to [3 2] by [1 1] runs no round, as y is already above
// its end.
bool ForContinues(const NumberPair& value, const NumberPair& end, const NumberPair& step) {
  return !HasPassed(value.x, end.x, NumberSign(step.x)) &&
         !HasPassed(value.y, end.y, NumberSign(step.y));
}

int ForStep(NumberRecord& value, const NumberRecord& end, const NumberRecord& step, bool& goOn) {
  goOn = false;
  const int sign = NumberSign(step);
  if (sign == 0) return 0;
  NumberRecord next = value;
  if (int error = AddNumbers(next, step)) return error;
  if (HasPassed(next, end, sign)) return 0;
  value = next;
  goOn = true;
  return 0;
}

// From [1 1] to [2 2] by [1 1] the values are [1 1], [2 1], [1 2], [2 2]; then x and y both pass 2
// and the loop ends.
int ForStep(NumberPair& value, const NumberRecord& startX, const NumberPair& end,
            const NumberPair& step, bool& goOn) {
  goOn = false;
  const int signX = NumberSign(step.x);
  const int signY = NumberSign(step.y);
  if (signX == 0 && signY == 0) return 0;
  if (signX != 0) {
    NumberPair next = value;
    if (int error = AddPairs(next, {step.x, NumberRecord::Whole(0)})) return error;
    if (!HasPassed(next.x, end.x, signX)) {
      value = next;
      goOn = true;
      return 0;
    }
  }
  if (signY == 0) return 0;
  // Built from `value` again, dropping the x move that went too far; without an x step the current
  // x is kept.
  NumberPair next = signX != 0 ? NumberPair{startX, value.y} : value;
  if (int error = AddPairs(next, {NumberRecord::Whole(0), step.y})) return error;
  if (HasPassed(next.y, end.y, signY)) return 0;
  value = next;
  goOn = true;
  return 0;
}

}  // namespace tav
