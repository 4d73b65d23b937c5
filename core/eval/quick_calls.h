#pragma once
// The quick step of the commonest infix calls (quick_calls.cpp states its rule).

#include <cstdint>

#include "core/codes/primitive_codes.h"
#include "core/eval/eval_internal.h"
#include "core/heap/value.h"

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

// The element of `cell` is the name record `op` of a quick infix operator, read after a
// literal that is the top operand, and the top frame would start its call: the value of
// the call when the quick step carried it out, with the literal taken off the stack and
// the top frame's count and the reading past the call's second input, for the reading to
// give back as a literal read; else null, with nothing changed. Allocates (the value)
// when it carries the call out.
Value QuickInfix(EvalLevel& L, Value cell, Value op);

}  // namespace tav
