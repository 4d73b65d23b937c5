#include "core/eval/quick_calls.h"

#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/eval/eval_context.h"
#include "core/eval/literal_reading.h"
#include "core/eval/quick_expression.h"
#include "core/heap/cell_heap.h"
#include "core/heap/roots.h"
#include "core/names/primitive_name_records.h"
#include "core/names/workspace_names.h"

namespace tav {

// The quick step. The general path carries out `a + b` in four turns of its loop after
// it started the frame of `+`: it pushes `b`, folds the inputs at the end of the
// expression, carries the frame out through the direct arithmetic and counts the value
// in the frame below. The quick step, where the frame of `+` would be started, puts the
// value in place of `a` at once, as if `a + b` had been one literal in the line, and the
// reading goes on after `b`. Its rule:
//
//   It acts only where the general path would give the same value and leave the same
//   state, and nothing it skips could be seen: the top frame is starting the call of the
//   operator (the frame table said so), `a` is the top operand, counted in the top frame;
//   the operator is a name record of `+`, `-`, `*`, `<` or `>` that carries the
//   primitive (no procedure of its name) and wants two inputs; `b`, the next element to
//   read, is read at once as a literal (a number, a dotted name that has a value, a
//   quoted name that holds its record, a list), or it is `repcount` inside a loop, which
//   the quick `repcount` below would count as a literal, or `b` is a quick expression
//   that starts with a parenthesis or a named form or `remainder` of the quick
//   arithmetic and takes the operators that bind tighter than the call's own
//   (quick_expression.cpp: `97 + remainder repcount 26`); the element after `b` ends the
//   call: the end of the list, another literal read at once, the name record of a call,
//   a command or a closing parenthesis, or an infix operator that binds no tighter than
//   the call's own (`*` before `+`, `-` before `-`), which the frame table has carry the
//   call out before it starts (never one that binds tighter, which takes `b` as its own
//   first input); both inputs are whole numbers and a sum, difference or product fits in
//   32 bits; and the root stack has the room the general path would need. In every other
//   case it changes nothing, and the general path reads the same elements as before,
//   with their errors, traces and stops.
//
//   It is tried at every start of such a call, so it gives up at its cheapest facts
//   first: `b` a name that starts no quick expression (a call: `:n + fib :n - 1`), then
//   an operator after a literal `b` that binds tighter (`:total + :i * repcount`),
//   before it reads anything else.
//
// What it skips allocates only the frame and operand cells of the call, which no program
// sees; the one allocation it makes is the value, as the direct arithmetic makes it. No
// line starts and no loop or procedure ends inside the call, so the debugger's stops and
// the polls of STOP fall where they fell. The reading is left as the general path leaves
// it: the last cell read is `b`'s (its last element's), the position the element after
// it, the class before it a literal's (for `repcount`, a complete call's, and after a
// closing parenthesis, which the syntax table reads as a literal's), and the top frame
// counts one operand, the value, where it counted `a`.

namespace {

// Whether a token of class `cls` after a literal starts an expression of its own: the
// syntax table puts an end of expression before a call or a command there.
[[gnu::always_inline]] inline bool StartsExpression(uint8_t cls) {
  return cls == kClassCall || cls == kClassCommand || cls == kClassComplete;
}

// Whether element `e` (null at the end of the list) ends the call of class `opClass`
// after `b` in the way the rule above allows.
[[gnu::always_inline]] inline bool EndsOperand(uint8_t opClass, Value e) {
  if (!e) return true;
  if (TagOf(e) == kTagNameRecord) {
    uint16_t code;
    if (!TokenCodeOfRecord(e, code)) return false;  // no procedure: the general path's error
    uint8_t cls = ClassOfToken(code, GetU8(e, name_record::kInputs));
    return StartsExpression(cls) || cls == kClassClose || InfixCarriedOutBefore(opClass, cls);
  }
  return static_cast<bool>(LiteralAtOnce(e));
}

// The facts of the call itself, after those of `b` and the element after it: the
// operator's record and inputs, `a` counted in the top frame, the root stack's room.
[[gnu::always_inline]] inline bool QuickInfixCallFits(const EvalLevel& L) {
  Value op = L.tokenValue;
  if (!IsNameRecord(op) || GetRef(op, name_record::kProcedure) || GetU8(op, name_record::kInputs) != 2 ||
      L.tokenInputs != 2)
    return false;
  if (!FCollected(gHeap.stacks.opStack)) return false;  // the general path's error
  // The general path checks the room of one more root at the call's end.
  return gHeap.roots.depth + 2 < kRootStackSize;
}

// The call carried out once every fact holds: `second` is the token the reading leaves
// (`b`'s literal, or `repcount`'s record), `cls` the class before the element after `b`.
// Allocates.
[[gnu::always_inline]] inline bool CarryOutQuickInfix(EvalLevel& L, Value secondCell, Value after, Value second,
                                                      uint8_t cls, int32_t b) {
  int32_t a = 0;
  if (!OperandWhole(GetRef(gHeap.stacks.stack, operand_cell::kValue), a) || !QuickCallFits(L.tokenCode, a, b))
    return false;
  L.lastCell = secondCell;
  L.position = after;
  L.tokenValue = second;
  L.prevClass = cls;
  // Allocates: `a`'s operand cell, still on the stack, takes the value; the top frame's
  // count stays as it was.
  Value result = QuickValue(L.tokenCode, a, b);
  CellRefWriter(gHeap.stacks.stack).Set(operand_cell::kValue, result);
  return true;
}

// QuickInfix where `b` is a quick expression that starts with a parenthesis or a call.
bool QuickInfixOfExpression(EvalLevel& L, Value secondCell) {
  QuickExpression second;
  if (!ReadQuickInfixInput(secondCell, L.tokenClass, second)) return false;
  Value after = second.after;
  if (!EndsOperand(L.tokenClass, after ? ListFirst(after) : Value()) || !QuickInfixCallFits(L)) return false;
  int32_t b = 0;
  if (!QuickResultWhole(second.result, b)) return false;
  // The token the reading leaves: the last element's record (`)`, `repcount`) or literal.
  const Value last = ListFirst(second.last);
  const Value token = TagOf(last) == kTagNameRecord ? last : LiteralAtOnce(last);
  return CarryOutQuickInfix(L, second.last, after, token, kClassLiteral, b);
}

// QuickInfix where `b` is a name: `repcount` inside a loop, or the start of a quick
// expression. Out of line, so that the commonest shape keeps its registers.
[[gnu::noinline]] bool QuickInfixOfName(EvalLevel& L, Value secondCell, Value secondElement) {
  if (!IsQuickRepcountRecord(secondElement)) return QuickInfixOfExpression(L, secondCell);
  Value after = ListNext(secondCell);
  if (!EndsOperand(L.tokenClass, after ? ListFirst(after) : Value()) || !QuickInfixCallFits(L)) return false;
  Value loop = InnermostLoopFrame();
  if (!loop) return false;  // the general path's error
  return CarryOutQuickInfix(L, secondCell, after, secondElement, kClassComplete, FCounter(loop));
}

// Whether the element of list cell `cell` (null at the end of the list) ends the
// instruction of a quick `make`: the end of the list, or the name record of a call or a
// command.
[[gnu::always_inline]] inline bool EndsInstruction(Value cell) {
  if (!cell) return true;
  const Value e = ListFirst(cell);
  uint16_t code;
  return e && TagOf(e) == kTagNameRecord && TokenCodeOfRecord(e, code) &&
         StartsExpression(ClassOfToken(code, GetU8(e, name_record::kInputs)));
}

// The quick `make` of variable `record` once its value `value` was read: the reading is
// left after the value's last element. Allocates (a value a call made); the record never
// moves.
[[gnu::always_inline]] inline void StoreQuickMake(EvalLevel& L, Value record, const QuickExpression& value) {
  L.lastCell = value.last;
  L.position = value.after;
  L.prevClass = kClassLiteral;
  L.tokenValue = QuickResultValue(value.result);
  SetVariableRecord(record, L.tokenValue);
}

// The quick `make` of variable `record` by the whole rule of the quick expression, whose
// first element is the element of list cell `valueCell`.
[[gnu::noinline]] bool QuickMakeOfExpression(EvalLevel& L, Value record, Value valueCell) {
  QuickExpression value;
  if (!ReadQuickExpression(valueCell, value) || !EndsInstruction(value.after)) return false;
  StoreQuickMake(L, record, value);
  return true;
}

}  // namespace

bool QuickInfix(EvalLevel& L) {
  // The cheapest facts first: `b` is no name (but `repcount`), and the element after it
  // ends the call.
  Value secondCell = L.position;
  if (!secondCell) return false;
  Value secondElement = ListFirst(secondCell);
  if (!secondElement) return false;
  if (TagOf(secondElement) == kTagNameRecord) return QuickInfixOfName(L, secondCell, secondElement);
  Value after = ListNext(secondCell);
  if (!EndsOperand(L.tokenClass, after ? ListFirst(after) : Value()) || !QuickInfixCallFits(L)) return false;
  Value second = LiteralAtOnce(secondElement);
  int32_t b = 0;
  if (!second || !OperandWhole(second, b)) return false;
  return CarryOutQuickInfix(L, secondCell, after, second, kClassLiteral, b);
}

// The quick `make`. The general path carries out `make "name value` in some six turns
// of its loop and more for every call of the value: it starts the frame of `make`,
// pushes the name and the value, ends the expression and carries the frame out through
// the direct `make`. The quick step, where the frame of `make` would be started, stores
// the value at once and leaves the reading where the general path leaves it once the
// frame was carried out. Its rule:
//
//   The token is the name record of `make` that carries the primitive (the reading gave
//   its code); the top frame wants no value of it and is no parenthesis (the general path
//   would give the no-output error, or read `make` as a call of any number of inputs);
//   the next element is read at once as a name record (a quoted word that holds its
//   record, or a dotted word whose value is one) of a variable no box shows; the value
//   is a quick expression as the input of a command (quick_expression.cpp); the element
//   after it is the end of the list, or the name record of a call or a command (never a
//   literal, an infix operator, a parenthesis), which the syntax table reads after the
//   expression's last element as the start of a new expression; and the root stack has
//   the room the general path would need. In every other case it changes nothing, and
//   the general path reads the same elements as before, with their errors, traces and
//   stops.
//
// What it skips allocates only the frames, operand cells and inner values of the calls,
// which no program sees; the one allocation it makes is the value, when a call made it.
// No line starts and no loop or procedure ends inside the instruction, so the debugger's
// stops and the polls of STOP fall where they fell. The reading is left as after the
// value's last element: the last cell read is that element's, the position the element
// after it, the class before it a literal's (the syntax table reads the end of the list
// and the calls after a closing parenthesis or `repcount` as after a literal); the
// evaluator goes on from there as the general path goes on after carrying out the frame
// (QuickMake's caller in the evaluator).
bool QuickMake(EvalLevel& L) {
  // The cheapest fact, that the value may start a quick expression, was tested by the
  // caller (QuickMakeMayTake).
  Value nameCell = L.position;
  if (!nameCell) return false;
  Value valueCell = ListNext(nameCell);
  if (!valueCell) return false;
  Value valueElement = ListFirst(valueCell);
  if (!valueElement) return false;
  if (L.tokenInputs != 2) return false;
  Value top = gHeap.stacks.opStack;
  if (FLimit(top) || FCode(top) == kCodeOpenParen) return false;
  if (gHeap.roots.depth + 3 >= kRootStackSize) return false;
  Value nameElement = ListFirst(nameCell);
  if (!nameElement || TagOf(nameElement) != kTagJoinedWord) return false;
  Value record = LiteralAtOnce(nameElement);
  if (!record || !IsNameRecord(record) || (GetU8(record, name_record::kFlags) & kNameShownInBox)) return false;
  // The commonest shapes inline, a literal `a` or `a op b` of two literals followed by
  // the end of the instruction; the whole rule out of line for the rest.
  Value a = TagOf(valueElement) == kTagNameRecord ? Value() : LiteralAtOnce(valueElement);
  if (!a) return QuickMakeOfExpression(L, record, valueCell);
  QuickExpression value;
  value.last = valueCell;
  value.after = ListNext(valueCell);
  value.result.literal = a;
  if (const uint16_t op = QuickOperatorAt(value.after)) {
    const Value secondCell = ListNext(value.after);
    const Value second = secondCell ? ListFirst(secondCell) : Value();
    const Value b = second && TagOf(second) != kTagNameRecord ? LiteralAtOnce(second) : Value();
    int32_t x = 0, y = 0;
    if (!b || !OperandWhole(a, x) || !OperandWhole(b, y) || !QuickCallFits(op, x, y))
      return QuickMakeOfExpression(L, record, valueCell);
    value.last = secondCell;
    value.after = ListNext(secondCell);
    value.result = QuickResult{Value(), QuickCallWhole(op, x, y), QuickCallGivesTruth(op)};
  }
  if (!EndsInstruction(value.after)) return QuickMakeOfExpression(L, record, valueCell);
  StoreQuickMake(L, record, value);
  return true;
}

// The quick `repcount`. The general path starts the frame of `repcount`, reads the next
// element, carries the frame out at once (a call of no inputs is complete) and counts
// the value in the frame below; the quick step counts the value in that frame at once,
// as if `repcount` had been a literal. Its rule:
//
//   The token is the name record of `repcount` that carries the primitive (the reading
//   gave its code), of a fixed number of inputs (in parentheses, a call of any number of
//   inputs takes its frame); a loop frame is on the stack, so that the primitive has no
//   error to give; and the root stack has the room the general path would need. The next
//   element is read afterwards as the general path reads it with the frame on top: what
//   it reads does not depend on the frame, and every token that could come next is taken
//   the same way against the frame below once the value is counted there (an end of
//   expression first folds the same inputs of the frame below, an infix operator takes
//   the value as its first input, an end of the line or a closing parenthesis is looked
//   at against the frame below), so the two paths meet at the next token.
//
// What it skips allocates only the frame cell, which no program sees; the value is made
// as the primitive makes it. No line starts and no loop or procedure ends inside the
// call, so the debugger's stops and the polls of STOP fall where they fell.
bool QuickRepcount(EvalLevel& L) {
  if (!IsNameRecord(L.tokenValue) || !IsQuickRepcountRecord(L.tokenValue)) return false;
  if (gHeap.roots.depth + 2 >= kRootStackSize) return false;
  Value loop = InnermostLoopFrame();
  if (!loop) return false;
  // Allocates: the value, then its operand cell, which holds it rooted.
  PushOperandInRoom(IntegerWord(FCounter(loop)));
  Value top = gHeap.stacks.opStack;
  SetFCollected(top, FCollected(top) + 1);
  return true;
}

}  // namespace tav
