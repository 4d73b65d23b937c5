#include "core/eval/quick_calls.h"

#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/eval/eval_context.h"
#include "core/eval/literal_reading.h"
#include "core/heap/cell_heap.h"
#include "core/heap/roots.h"
#include "core/names/primitive_name_records.h"

namespace tav {

// The quick step. The general reading carries out `a + b` in five turns of its loop
// after it pushed `a`: it starts a frame for `+` that takes `a` back, pushes `b`, folds
// the inputs at the end of the expression, carries the frame out through the direct
// arithmetic and counts the value in the frame below. The quick step, at the reading of
// the operator, puts the value in place of `a` at once, as if `a + b` had been one
// literal in the line, and the reading goes on after `b`. Its rule:
//
//   It acts only where the general path would give the same value and leave the same
//   state, and nothing it skips could be seen: the token before the operator was a
//   literal, now the top operand, counted in the top frame; the operator is a name
//   record of `+`, `-`, `*`, `<` or `>` that carries the primitive (no procedure of its
//   name) and wants two inputs, and the top frame would start its call (the reading
//   checks the frame table); `b` is an element read at once as a literal (a number, a
//   dotted name that has a value, a quoted name that holds its record, a list); the
//   element after `b` ends the expression: the end of the list, another literal read at
//   once, or the name record of a call, a command or a closing parenthesis (never an
//   infix operator, which could bind `b` first or carry the call out in another order);
//   both inputs are whole numbers and a sum, difference or product fits in 32 bits; and
//   the root stack has the room the general path would need. In every other case it
//   changes nothing, and the general path reads the same elements as before, with their
//   errors, traces and stops.
//
// What it skips allocates only the frame and operand cells of the call, which no program
// sees; the one allocation it makes is the value, as the direct arithmetic makes it. No
// line starts and no loop or procedure ends inside the call, so the debugger's stops and
// the polls of STOP fall where they fell. The reading is left as the general path leaves
// it: the last cell read is `b`'s, the position the element after `b`, the class before
// it a literal's, and the top frame counts one operand, the value, where it counted `a`.

namespace {

// Whether element `e` (null at the end of the list) ends the expression of `b` in the
// way the rule above allows.
bool EndsOperand(Value e) {
  if (!e) return true;
  if (TagOf(e) == kTagNameRecord) {
    uint16_t code = GetU16(e, name_record::kCode);
    bool hasProcedure = static_cast<bool>(GetRef(e, name_record::kProcedure));
    if (!code && !hasProcedure) return false;  // no procedure: the general path's error
    if (hasProcedure && code && Evaluator.PrimitivesFirstCount == 0) code = kCodeProcedure;
    uint8_t cls = ClassOfToken(code, GetU8(e, name_record::kInputs));
    return cls == kClassCall || cls == kClassCommand || cls == kClassComplete || cls == kClassClose;
  }
  return static_cast<bool>(LiteralAtOnce(e));
}

}  // namespace

Value QuickInfix(EvalLevel& L, Value cell, Value op) {
  if (GetRef(op, name_record::kProcedure) || GetU8(op, name_record::kInputs) != 2) return Value();
  if (!FCollected(gHeap.stacks.opStack)) return Value();  // the general path's error
  // The general path checks the room of one more root at the call's end.
  if (gHeap.roots.depth + 2 >= kRootStackSize) return Value();
  Value secondCell = ListNext(cell);
  Value secondElement = ListFirst(secondCell);
  if (!secondElement) return Value();
  Value second = LiteralAtOnce(secondElement);
  if (!second) return Value();
  Value after = ListNext(secondCell);
  if (!EndsOperand(ListFirst(after))) return Value();
  int32_t a = 0, b = 0, whole = 0;
  if (!OperandWhole(GetRef(gHeap.stacks.stack, operand_cell::kValue), a) || !OperandWhole(second, b))
    return Value();
  Value result;
  switch (GetU16(op, name_record::kCode)) {
    case kCodePlus:
      if (__builtin_add_overflow(b, a, &whole)) return Value();
      break;
    case kCodeMinus:
      if (__builtin_sub_overflow(a, b, &whole)) return Value();
      break;
    case kCodeTimes:
      if (__builtin_mul_overflow(a, b, &whole)) return Value();
      break;
    case kCodeLess: result = BooleanWord(a < b); break;
    case kCodeGreater: result = BooleanWord(a > b); break;
    default: return Value();
  }
  L.lastCell = secondCell;
  L.position = after;
  L.tokenValue = second;
  // `a` leaves the stack and the top frame's count; the value takes its place when the
  // reading gives it back, as a literal read.
  DropOperands(1);
  Value top = gHeap.stacks.opStack;
  SetFCollected(top, FCollected(top) - 1);
  // Allocates: nothing is held across it but the roots.
  return result ? result : IntegerWord(whole);
}

}  // namespace tav
