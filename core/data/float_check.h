#pragma once
// Fault checks of real arithmetic. The interpreter never runs with floating-point traps
// armed; instead each real operation clears the unit's exception flags, computes, and
// reads them back. Overflow, an invalid operation and a division by zero are faults
// (kErrorFloatingPoint); an underflow is not: the result is whatever the unit delivers
// with underflow masked, a tiny or zero value.
//
// The operands pass through volatile storage on both sides, so the compiler can neither
// fold the operation at compile time nor move it out of the window between clearing
// and reading the flags.

#include "core/data/number_record.h"

namespace tav {

// Each gives 0 or kErrorFloatingPoint; `result` is written in both cases.
[[nodiscard]] int CheckedAdd(long double a, long double b, long double& result);
[[nodiscard]] int CheckedSubtract(long double a, long double b, long double& result);
[[nodiscard]] int CheckedMultiply(long double a, long double b, long double& result);
[[nodiscard]] int CheckedDivide(long double a, long double b, long double& result);

// Starts a checked stretch of real computation (for run-time functions such as atan):
// construct, compute through volatile values, then ask Fault().
class FloatFaultWatch {
 public:
  FloatFaultWatch();
  // kErrorFloatingPoint when the unit saw an overflow, an invalid operation or a
  // division by zero since construction, else 0.
  int Fault() const;
};

}  // namespace tav
