#pragma once
// The quick expression: the value of an input that the evaluator can give at once from
// the elements of the line, without the frames of its calls (quick_expression.cpp states
// its rule). The quick `make` reads its value through it, and the quick infix step its
// second input.

#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/eval/eval_internal.h"
#include "core/eval/literal_reading.h"
#include "core/eval/quick_arithmetic.h"
#include "core/heap/cell_layout.h"
#include "core/heap/value.h"
#include "core/names/name_tree.h"

namespace tav {

// A value of a quick expression, made or on its way: a literal as it stands (no call made
// the value), else null, with `whole` the value made and `truth` whether it is a truth
// value (`whole` 1 for true).
struct QuickResult {
  Value literal;
  int32_t whole = 0;
  bool truth = false;
};

// The whole number of `v`, for an input of a further call: false for a truth value or a
// literal that is no whole number.
[[gnu::always_inline]] inline bool QuickResultWhole(const QuickResult& v, int32_t& out) {
  if (v.literal) return OperandWhole(v.literal, out);
  out = v.whole;
  return !v.truth;
}

// The value `v` stands for: its literal, or the word made of its whole number. Allocates
// when a call made the value.
[[gnu::always_inline]] inline Value QuickResultValue(const QuickResult& v) {
  return v.literal ? v.literal : QuickWord(v.truth, v.whole);
}

// What a quick expression gave, once every fact of the rule held.
struct QuickExpression {
  Value last;   // the list cell of its last element
  Value after;  // the list cell after it (null at the end of the list)
  QuickResult result;
};

// Reads the quick expression that starts at list cell `cell` as the input of a command:
// true, with `out` filled, when every fact of the rule holds; else false. Reads the line
// and the frames only: allocates nothing and changes nothing.
bool ReadQuickExpression(Value cell, QuickExpression& out);

// The same for the second input of an infix call of class `opClass` (`+` in `97 +
// remainder repcount 26`): the expression takes only the operators that bind tighter
// than the call's own, as the frame table has it.
bool ReadQuickInfixInput(Value cell, uint8_t opClass, QuickExpression& out);

// The code of the quick operator (`+`, `-`, `*`, `<`, `>`, carrying the primitive, of two
// inputs) that is the element of list cell `cell`, or 0 for anything else and at the end
// of the list (`cell` null).
[[gnu::always_inline]] inline uint16_t QuickOperatorAt(Value cell) {
  const Value e = cell ? ListFirst(cell) : Value();
  uint16_t code;
  if (!e || TagOf(e) != kTagNameRecord || !TokenCodeOfRecord(e, code) || !IsQuickInfixCode(code) ||
      GetU8(e, name_record::kInputs) != 2)
    return 0;
  return code;
}

// Whether name record `e` reads as `repcount`, the primitive, as the quick `repcount`
// takes it: no procedure comes first, no inputs, and a fixed number of them (in
// parentheses a call of any number of inputs takes its frame).
[[gnu::always_inline]] inline bool IsQuickRepcountRecord(Value e) {
  uint16_t code;
  return TokenCodeOfRecord(e, code) && code == kCodeRepCount && GetU8(e, name_record::kInputs) == 0 &&
         !(GetU8(e, name_record::kFlags) & kNameVariableInputs);
}

// Whether the element of list cell `cell` (never null) may start a quick expression, the
// cheapest fact of the rule, tested before any call: it is no name record, or the record
// of `repcount`, a named form or `remainder` of the quick arithmetic, or an opening
// parenthesis whose next element is no name record or one of those (commonest where the
// rule gives up: `make "s word :s ...`, `(fib :n - 1) + ...`).
[[gnu::always_inline]] inline bool QuickExpressionMayStartIn(Value cell) {
  Value e = ListFirst(cell);
  if (!e || TagOf(e) != kTagNameRecord) return static_cast<bool>(e);
  uint16_t code = GetU16(e, name_record::kCode);
  if (code == kCodeOpenParen) {
    const Value inside = ListNext(cell);
    e = inside ? ListFirst(inside) : Value();
    if (!e || TagOf(e) != kTagNameRecord) return static_cast<bool>(e);
    code = GetU16(e, name_record::kCode);
  }
  return code == kCodeRepCount || code == kCodeOpenParen || IsQuickPrefixCode(code);
}

}  // namespace tav
