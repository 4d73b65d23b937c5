#pragma once
// Arithmetic on number records. Whole numbers stay whole while the exact result fits in
// 32 bits and continue as reals when it does not; a real operand (kinds 2, 3 and 4) makes
// the result a real of kind 2. Reals are computed in the 80-bit extended format with
// round-to-nearest, and every real operation is fault-checked (float_check.h).
//
// Errors follow number_record.h: the return value is 0 or an error number, and on an
// error the target record is left as it was.
//
// A pair, the vector (x, y) of a two-number list, is two records; the list form is the
// business of the list code, which converts to and from NumberPair.

#include <cstdint>

#include "core/codes/error_numbers.h"
#include "core/data/number_record.h"

namespace tav {

struct NumberPair {
  NumberRecord x;
  NumberRecord y;
};

// a := a + b, a − b, a × b, a / b. Faults give kErrorFloatingPoint; a zero divisor (whole
// 0 or real ±0.0) gives kErrorDivisionByZero.
[[nodiscard]] int AddNumbers(NumberRecord& a, const NumberRecord& b);
[[nodiscard]] int SubtractNumbers(NumberRecord& a, const NumberRecord& b);
[[nodiscard]] int MultiplyNumbers(NumberRecord& a, const NumberRecord& b);
[[nodiscard]] int DivideNumbers(NumberRecord& a, const NumberRecord& b);
// a := −a; the whole number −2147483648 becomes the real 2147483648.
void NegateNumber(NumberRecord& a);

// Componentwise; on an error neither component of a changes.
[[nodiscard]] int AddPairs(NumberPair& a, const NumberPair& b);
[[nodiscard]] int SubtractPairs(NumberPair& a, const NumberPair& b);

// −1, 0 or 1 (0 also for a NaN).
int NumberSign(const NumberRecord& a);
// a > b: two whole numbers as 32-bit values, otherwise as extended reals.
bool NumberGreater(const NumberRecord& a, const NumberRecord& b);

// A whole number as it is; a real truncated toward zero. A real below −2147483648.0
// gives −2147483648, one above 2147483647.0 or a NaN gives 2147483647; those three give
// kErrorNumberTooLarge.
[[nodiscard]] int NumberToLongint(const NumberRecord& number, int32_t& value);

// The quotient rounded toward minus infinity and the remainder with the sign of b.
// b = 0 gives 0 (callers test for zero first). −2147483648 by −1, whose quotient does not
// fit, gives 2147483647 and the remainder 0.
int32_t FloorDiv(int32_t a, int32_t b);
// Inline: the evaluator's own call of `remainder` takes it in loops.
inline int32_t FloorMod(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (a == INT32_MIN && b == -1) return 0;
  int32_t r = a % b;
  if (r != 0 && ((a < 0) != (b < 0))) r += b;
  return r;
}

// The heading in degrees of the vector (x, y) as turtles count headings: 0 upwards,
// clockwise. x and y are first rounded to 6-byte reals, so a component
// too large for them is a floating-point fault.
[[nodiscard]] int HeadingOf(long double x, long double y, long double& heading);

// The nearest integral value, halves to the even neighbour, for any magnitude.
long double RoundHalfEven(long double value);

}  // namespace tav
