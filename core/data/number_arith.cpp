/*
 * Arithmetic on numbers that are either 32-bit whole or real. The basic operations put their
 * result in the first operand, keep it whole while an exact whole result fits, and otherwise go
 * over to the checked real operations. On an error they return its code and leave the first
 * operand as it was. The conversions and headings at the end follow their own limit rules.
 */
#include "core/data/number_arith.h"

#include <cmath>
#include <limits>

#include "core/codes/error_numbers.h"
#include "core/data/float_check.h"
#include "core/data/real48.h"

namespace tav {

namespace {

constexpr int32_t kMinWhole = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxWhole = std::numeric_limits<int32_t>::max();

// π as the program has always used it for headings.
constexpr long double kPi = 3.141592653589793L;

using RealOp = int (*)(long double, long double, long double&);

// Computes into a local, so a faulty result such as infinity never reaches a.
int RealResult(RealOp op, NumberRecord& a, const NumberRecord& b) {
  long double r = 0.0L;
  const int error = op(a.AsReal(), b.AsReal(), r);
  if (error == 0) a = NumberRecord::Real(r);
  return error;
}

bool IsZero(const NumberRecord& n) { return n.IsWhole() ? n.whole == 0 : n.real == 0.0L; }

long double AtanDegrees(long double ratio) { return std::atan(ratio) * 180.0L / kPi; }

}  // namespace

int AddNumbers(NumberRecord& a, const NumberRecord& b) {
  if (a.IsWhole() && b.IsWhole()) {
    int32_t sum = 0;
    // On overflow a is still unchanged and the sum is made again as a real: 2147483647 + 1 gives
    // 2147483648.0.
    if (!__builtin_add_overflow(a.whole, b.whole, &sum)) {
      a.whole = sum;
      return 0;
    }
  }
  return RealResult(CheckedAdd, a, b);
}

int SubtractNumbers(NumberRecord& a, const NumberRecord& b) {
  if (a.IsWhole() && b.IsWhole()) {
    int32_t difference = 0;
    if (!__builtin_sub_overflow(a.whole, b.whole, &difference)) {
      a.whole = difference;
      return 0;
    }
  }
  return RealResult(CheckedSubtract, a, b);
}

int MultiplyNumbers(NumberRecord& a, const NumberRecord& b) {
  if (a.IsWhole() && b.IsWhole()) {
    // The exact product has at most 62 bits, so the extended format holds it exactly.
    const int64_t exact = static_cast<int64_t>(a.whole) * b.whole;
    // 65536 * 65536 = 4294967296 does not fit and becomes a real.
    if (exact >= kMinWhole && exact <= kMaxWhole) {
      a.whole = static_cast<int32_t>(exact);
    } else {
      a = NumberRecord::Real(static_cast<long double>(exact));
    }
    return 0;
  }
  return RealResult(CheckedMultiply, a, b);
}

int DivideNumbers(NumberRecord& a, const NumberRecord& b) {
  if (IsZero(b)) return kErrorDivisionByZero;
  if (a.IsWhole() && b.IsWhole()) {
    // This one quotient, 2147483648, does not fit 32 bits, and in C++ even the remainder below
    // would be undefined for it. The test must therefore come first.
    if (a.whole == kMinWhole && b.whole == -1) {
      a = NumberRecord::Real(2147483648.0L);
      return 0;
    }
    // 6 / 3 stays whole as 2; 7 / 2 leaves a remainder and becomes the real 3.5.
    if (a.whole % b.whole == 0) {
      a.whole /= b.whole;
      return 0;
    }
  }
  return RealResult(CheckedDivide, a, b);
}

void NegateNumber(NumberRecord& a) {
  if (a.IsWhole()) {
    // The smallest whole number has no positive partner in 32 bits, so it turns real.
    if (a.whole == kMinWhole) {
      a = NumberRecord::Real(2147483648.0L);
    } else {
      a.whole = -a.whole;
    }
    return;
  }
  a = NumberRecord::Real(-a.real);
}

int AddPairs(NumberPair& a, const NumberPair& b) {
  // Works on a copy, so that a failure in y does not leave a with only x changed.
  NumberPair r = a;
  if (int error = AddNumbers(r.x, b.x)) return error;
  if (int error = AddNumbers(r.y, b.y)) return error;
  a = r;
  return 0;
}

int SubtractPairs(NumberPair& a, const NumberPair& b) {
  NumberPair r = a;
  if (int error = SubtractNumbers(r.x, b.x)) return error;
  if (int error = SubtractNumbers(r.y, b.y)) return error;
  a = r;
  return 0;
}

int NumberSign(const NumberRecord& a) {
  if (a.IsWhole()) return a.whole > 0 ? 1 : a.whole < 0 ? -1 : 0;
  return a.real > 0.0L ? 1 : a.real < 0.0L ? -1 : 0;
}

bool NumberGreater(const NumberRecord& a, const NumberRecord& b) {
  if (a.IsWhole() && b.IsWhole()) return a.whole > b.whole;
  return a.AsReal() > b.AsReal();
}

int NumberToLongint(const NumberRecord& number, int32_t& value) {
  if (number.IsWhole()) {
    value = number.whole;
    return 0;
  }
  const long double x = number.real;
  // NaN counts as too large. The limits are tested before the fraction is cut, so 2147483647.5 is
  // refused although its whole part would fit.
  if (std::isnan(x) || x > 2147483647.0L) {
    value = kMaxWhole;
    return kErrorNumberTooLarge;
  }
  if (x < -2147483648.0L) {
    value = kMinWhole;
    return kErrorNumberTooLarge;
  }
  value = static_cast<int32_t>(std::trunc(x));
  return 0;
}

int32_t FloorDiv(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (a == kMinWhole && b == -1) return kMaxWhole;
  int32_t q = a / b;
  // C++ division cuts toward zero, so a remainder with unlike signs needs one step down: -7 / 2
  // gives -3, then -4. Division by 0 answers 0.
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  return q;
}

int HeadingOf(long double x, long double y, long double& heading) {
  // Rounding comes first so that the zero tests and quadrants below see the rounded values. On an
  // error the heading is not written.
  if (int error = RoundToReal48(x, x)) return error;
  if (int error = RoundToReal48(y, y)) return error;
  if (y == 0.0L) {
    // On the axis y = 0 the ratio cannot be formed, so the answers are fixed; the point (0, 0)
    // gives 0.
    heading = x == 0.0L ? 0.0L : x < 0.0L ? 270.0L : 90.0L;
  } else if (y > 0.0L) {
    // Degrees run clockwise from the positive y axis: (1, 1) gives 45 and (-1, 1) gives 360 - 45 =
    // 315.
    heading = x >= 0.0L ? AtanDegrees(x / y) : 360.0L - AtanDegrees(-x / y);
  } else {
    // Below the axis, (1, -1) gives 180 - 45 = 135 and (-1, -1) gives 180 + 45 = 225.
    heading = x >= 0.0L ? 180.0L - AtanDegrees(-x / y) : 180.0L + AtanDegrees(x / y);
  }
  return 0;
}

// 2.5 gives 2 and 3.5 gives 4, as long as the unit's rounding mode is left at nearest.
long double RoundHalfEven(long double value) {
  // The unit rounds to nearest with ties to even; the result is integral for every
  // magnitude, so no range check is needed.
  return std::nearbyint(value);
}

}  // namespace tav
