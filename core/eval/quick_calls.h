#pragma once
// The quick steps of the commonest infix calls, of `make` and of `repcount`
// (quick_calls.cpp states their rules).

#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/eval/eval_internal.h"
#include "core/heap/cell_layout.h"
#include "core/heap/value.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"

namespace tav {

// The infix operators the quick step carries out.
constexpr uint32_t kQuickInfixCodes = 1u << (kCodePlus - kCodePlus) | 1u << (kCodeMinus - kCodePlus) |
                                      1u << (kCodeTimes - kCodePlus) | 1u << (kCodeLess - kCodePlus) |
                                      1u << (kCodeGreater - kCodePlus);
static_assert(kCodeMinus > kCodePlus && kCodeTimes > kCodePlus && kCodeLess > kCodePlus && kCodeGreater > kCodePlus &&
              kCodeGreater - kCodePlus < 32);
constexpr bool IsQuickInfixCode(uint16_t code) {
  const unsigned bit = unsigned(code) - kCodePlus;
  return bit < 32 && (kQuickInfixCodes >> bit & 1u);
}

// Whether the value of `a op b` for quick operator `code` fits in 32 bits (a comparison
// always does), so that QuickValue can make it. The evaluator's direct arithmetic reads
// by these two as well.
[[gnu::always_inline]] inline bool QuickValueFits(uint16_t code, int32_t a, int32_t b) {
  int32_t whole;
  switch (code) {
    case kCodePlus: return !__builtin_add_overflow(b, a, &whole);
    case kCodeMinus: return !__builtin_sub_overflow(a, b, &whole);
    case kCodeTimes: return !__builtin_mul_overflow(a, b, &whole);
    case kCodeLess:
    case kCodeGreater: return true;
    default: return false;
  }
}

// The value of `a op b`, which QuickValueFits allowed. Allocates.
[[gnu::always_inline]] inline Value QuickValue(uint16_t code, int32_t a, int32_t b) {
  switch (code) {
    case kCodePlus: return IntegerWord(b + a);
    case kCodeMinus: return IntegerWord(a - b);
    case kCodeTimes: return IntegerWord(a * b);
    case kCodeLess: return BooleanWord(a < b);
    default: return BooleanWord(a > b);
  }
}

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

// Whether name record `e` reads as `repcount`, the primitive, as the quick `repcount`
// takes it: no procedure comes first, no inputs, and a fixed number of them (in
// parentheses a call of any number of inputs takes its frame).
[[gnu::always_inline]] inline bool IsQuickRepcountRecord(Value e) {
  uint16_t code;
  return TokenCodeOfRecord(e, code) && code == kCodeRepCount && GetU8(e, name_record::kInputs) == 0 &&
         !(GetU8(e, name_record::kFlags) & kNameVariableInputs);
}

// How tightly the infix classes bind: `*` before `+` and `-`, those before `<` and `>`.
constexpr int InfixBinding(uint8_t cls) {
  return cls == kClassMultiply ? 2 : cls == kClassAdd ? 1 : cls == kClassCompare ? 0 : -1;
}
// Whether an infix operator of class `next` after the second input of an infix call of
// class `opClass` has the call carried out before it starts (it binds no tighter); the
// evaluator checks this against its frame table.
constexpr bool InfixCarriedOutBefore(uint8_t opClass, uint8_t next) {
  return InfixBinding(next) >= 0 && InfixBinding(opClass) >= InfixBinding(next);
}

// QuickMake's first fact, tested where the call would start, before any call: the
// element after the name, the value, is no name (a call of its own, commonest where the
// step gives up: `make "s word :s ...`).
[[gnu::always_inline]] inline bool QuickMakeMayTake(const EvalLevel& L) {
  const Value nameCell = L.position;
  if (!nameCell) return false;
  const Value valueCell = ListNext(nameCell);
  if (!valueCell) return false;
  const Value e = ListFirst(valueCell);
  return e && TagOf(e) != kTagNameRecord;
}

// QuickInfix's first fact, tested where the call would start, before any call: the
// next element, the call's second input, is no name but `repcount` (a call of its own,
// commonest where the step gives up: `char 97 + remainder ...`).
[[gnu::always_inline]] inline bool QuickInfixMayTake(const EvalLevel& L) {
  const Value cell = L.position;
  if (!cell) return false;
  const Value e = ListFirst(cell);
  return e && (TagOf(e) != kTagNameRecord || GetU16(e, name_record::kCode) == kCodeRepCount);
}

}  // namespace tav
