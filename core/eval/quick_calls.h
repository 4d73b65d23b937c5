#pragma once
// The quick steps of the commonest infix calls, of `make` and of `repcount`
// (quick_calls.cpp states their rules).

#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/eval/eval_internal.h"
#include "core/eval/quick_arithmetic.h"
#include "core/eval/quick_expression.h"
#include "core/heap/cell_layout.h"
#include "core/heap/value.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"

namespace tav {

// The frame of an infix call of a quick operator is about to be started, its operator
// the token read: true when the quick step carried the call out, its value in place of
// the top operand and the reading past the call's second input; else false, with
// nothing changed. Allocates (the value) when it carries the call out.
bool QuickInfix(EvalLevel& L);

// The frame of `make` (the primitive) is about to be started, its name record the token
// read: true when the quick step stored the value, the reading past the instruction's
// last element and the class before it a literal's; else false, with nothing changed.
// Allocates (a value of an infix call) when it stores.
bool QuickMake(EvalLevel& L);

// The frame of `repcount` (the primitive) is about to be started, its name record the
// token read: true when the quick step counted its value in the top frame at once, as a
// literal read there; else false, with nothing changed. Allocates (the value) when it
// counts.
bool QuickRepcount(EvalLevel& L);

// QuickMake's first fact, tested where the call would start, before any call: the
// element after the name, the value, may start a quick expression.
[[gnu::always_inline]] inline bool QuickMakeMayTake(const EvalLevel& L) {
  const Value nameCell = L.position;
  if (!nameCell) return false;
  const Value valueCell = ListNext(nameCell);
  return valueCell && QuickExpressionMayStartIn(valueCell);
}

// QuickInfix's first fact, tested where the call would start, before any call: the
// next element, the call's second input, may start a quick expression (a call of
// another primitive or a procedure, commonest where the step gives up, starts none).
[[gnu::always_inline]] inline bool QuickInfixMayTake(const EvalLevel& L) {
  const Value cell = L.position;
  return cell && QuickExpressionMayStartIn(cell);
}

}  // namespace tav
