#pragma once
// The arithmetic of the quick steps (quick_calls.h) and of the quick expression
// (quick_expression.h), which the evaluator's direct arithmetic shares: which calls of two
// whole numbers they carry out, how tightly the infix operators bind, and the values.

#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/data/number_arith.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/value.h"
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

// The calls of two whole numbers that the quick steps and the evaluator's direct
// arithmetic carry out by one rule: the infix operators above, their named forms (`sum`,
// `difference`, `product`, `less?`, `greater?`) and `remainder` (`mod`). A call's
// operator is its infix form (QuickOperatorOf); QuickCallFits says whether its value is
// made here (a sum, difference or product that fits in 32 bits, a divisor other than 0),
// QuickCallWhole gives it (a comparison 1 for true, 0 for false) and QuickValue makes it.
// Anything else takes the primitive's handler: what does not fit (a product as a real
// number), the errors and the other inputs.
constexpr uint16_t QuickOperatorOf(uint16_t code) {
  switch (code) {
    case kCodeSum: return kCodePlus;
    case kCodeDifference: return kCodeMinus;
    case kCodeProduct: return kCodeTimes;
    case kCodeLessP: return kCodeLess;
    case kCodeGreaterP: return kCodeGreater;
    default: return code;
  }
}

// Whether primitive `code` is a named form or `remainder` that the rule above takes.
constexpr bool IsQuickPrefixCode(uint16_t code) {
  return code == kCodeMod || QuickOperatorOf(code) != code;
}

// The three below take the call's operator, as QuickOperatorOf gives it: an infix
// operator, or `remainder`'s own code.

// Whether a quick call gives a truth value (a comparison) rather than a number.
constexpr bool QuickCallGivesTruth(uint16_t op) { return op == kCodeLess || op == kCodeGreater; }

[[gnu::always_inline]] inline bool QuickCallFits(uint16_t op, int32_t a, int32_t b) {
  if (op == kCodeMod) return b != 0;
  int32_t whole;
  switch (op) {
    case kCodePlus: return !__builtin_add_overflow(b, a, &whole);
    case kCodeMinus: return !__builtin_sub_overflow(a, b, &whole);
    case kCodeTimes: return !__builtin_mul_overflow(a, b, &whole);
    case kCodeLess:
    case kCodeGreater: return true;
    default: return false;
  }
}

// The value of the quick call QuickCallFits allowed, as a whole number.
[[gnu::always_inline]] inline int32_t QuickCallWhole(uint16_t op, int32_t a, int32_t b) {
  if (op == kCodeMod) return FloorMod(a, b);
  switch (op) {
    case kCodePlus: return b + a;
    case kCodeMinus: return a - b;
    case kCodeTimes: return a * b;
    case kCodeLess: return a < b;
    default: return a > b;
  }
}

// A value the quick arithmetic made: a truth value (`whole` 1 for true) or a whole
// number. Allocates.
[[gnu::always_inline]] inline Value QuickWord(bool truth, int32_t whole) {
  return truth ? BooleanWord(whole != 0) : IntegerWord(whole);
}

// The value of the quick call `a op b` that QuickCallFits allowed. Allocates.
[[gnu::always_inline]] inline Value QuickValue(uint16_t op, int32_t a, int32_t b) {
  return QuickWord(QuickCallGivesTruth(op), QuickCallWhole(op, a, b));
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

}  // namespace tav
