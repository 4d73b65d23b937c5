/*
 * Brackets real arithmetic between clearing and reading the floating-point exception flags. The
 * four Checked functions share one helper, while FloatFaultWatch leaves the computing to its
 * caller. Both use the same flags, so a Checked call inside a watched stretch wipes out what the
 * watch has gathered so far.
 */
#include "core/data/float_check.h"

#include <cfenv>

namespace tav {

namespace {

constexpr int kFaultFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

enum class Op { kAdd, kSubtract, kMultiply, kDivide };

int Checked(Op op, long double a, long double b, long double& result) {
  volatile long double va = a;
  volatile long double vb = b;
  std::feclearexcept(FE_ALL_EXCEPT);
  long double r = 0.0L;
  switch (op) {
    case Op::kAdd: r = va + vb; break;
    case Op::kSubtract: r = va - vb; break;
    case Op::kMultiply: r = va * vb; break;
    case Op::kDivide: r = va / vb; break;
  }
  volatile long double vr = r;
  const bool fault = std::fetestexcept(kFaultFlags) != 0;
  result = vr;
  // A fault still leaves the unit's value in the result: 1 / 0 stores infinity and gives the
  // error.
  return fault ? kErrorFloatingPoint : 0;
}

}  // namespace

int CheckedAdd(long double a, long double b, long double& result) {
  return Checked(Op::kAdd, a, b, result);
}
int CheckedSubtract(long double a, long double b, long double& result) {
  return Checked(Op::kSubtract, a, b, result);
}
int CheckedMultiply(long double a, long double b, long double& result) {
  return Checked(Op::kMultiply, a, b, result);
}
int CheckedDivide(long double a, long double b, long double& result) {
  return Checked(Op::kDivide, a, b, result);
}

FloatFaultWatch::FloatFaultWatch() { std::feclearexcept(FE_ALL_EXCEPT); }

int FloatFaultWatch::Fault() const {
  return std::fetestexcept(kFaultFlags) != 0 ? kErrorFloatingPoint : 0;
}

}  // namespace tav
