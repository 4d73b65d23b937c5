/*
 * Checks arithmetic on number records, which hold either a 32-bit whole number or a long double
 * real. The operations work in place: the first operand receives the result, and the return value
 * is 0 or an error number. Most of the tests run tables of operands and expected results, and the
 * four basic operations share one row type and one checker. The later tests cover pairs, sign and
 * order, conversion to 32-bit integers, floor division, headings and rounding.
 */
#include "core/codes/error_numbers.h"
#include "core/data/number_arith.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace tav {
namespace {

// The range is lopsided: -kMin would be 2147483648, one more than kMax, which is why kMin turns up
// in so many of the edge cases below.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

NumberRecord W(int32_t v) { return NumberRecord::Whole(v); }
NumberRecord R(long double v) { return NumberRecord::Real(v); }

using Operation = int (*)(NumberRecord&, const NumberRecord&);

struct ArithRow {
  const char* name;
  Operation op;
  NumberRecord a;
  NumberRecord b;
  int error;
  // Kind and value are compared only when error is 0; rows that expect an error fill both with 0.
  uint8_t kind;
  long double value;
};

void CheckRows(const ArithRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ArithRow& row = rows[i];
    // The operation overwrites its first operand, so it gets a copy and the row keeps the original
    // for the comparison after a failure.
    NumberRecord a = row.a;
    const int error = row.op(a, row.b);
    EXPECT_EQ(error, row.error) << row.name;
    if (error != 0) {
      // A failed operation leaves its target as it was.
      EXPECT_EQ(a.kind, row.a.kind) << row.name;
      EXPECT_EQ(a.AsReal(), row.a.AsReal()) << row.name;
      continue;
    }
    EXPECT_EQ(a.kind, row.kind) << row.name;
    EXPECT_EQ(a.AsReal(), row.value) << row.name;
  }
}

// The exact result decides the kind, not the operands. 46340 * 46340 = 2147395600 fits and stays
// whole, while 46341 * 46341 = 2147488281 exceeds kMax and becomes a real. -1 - kMin is exactly
// kMax and stays whole although kMin cannot be negated on its own. The product kMax * kMax needs
// 62 bits, so it must not pass through a double, whose 53 bits would round it.
TEST(NumberArith, WholeNumbersPromoteAtThe32BitLimits) {
  const ArithRow rows[] = {
      {"1+2", AddNumbers, W(1), W(2), 0, kWholeNumber, 3},
      {"max+1", AddNumbers, W(kMax), W(1), 0, kRealNumber, 2147483648.0L},
      {"min+-1", AddNumbers, W(kMin), W(-1), 0, kRealNumber, -2147483649.0L},
      {"max+max", AddNumbers, W(kMax), W(kMax), 0, kRealNumber, 4294967294.0L},
      {"max+0", AddNumbers, W(kMax), W(0), 0, kWholeNumber, kMax},
      {"min-1", SubtractNumbers, W(kMin), W(1), 0, kRealNumber, -2147483649.0L},
      {"0-min", SubtractNumbers, W(0), W(kMin), 0, kRealNumber, 2147483648.0L},
      {"-1-min", SubtractNumbers, W(-1), W(kMin), 0, kWholeNumber, kMax},
      {"5-7", SubtractNumbers, W(5), W(7), 0, kWholeNumber, -2},
      {"65536*65536", MultiplyNumbers, W(65536), W(65536), 0, kRealNumber, 4294967296.0L},
      {"46341*46341", MultiplyNumbers, W(46341), W(46341), 0, kRealNumber, 2147488281.0L},
      {"46340*46340", MultiplyNumbers, W(46340), W(46340), 0, kWholeNumber, 2147395600.0L},
      {"min*1", MultiplyNumbers, W(kMin), W(1), 0, kWholeNumber, kMin},
      {"min*-1", MultiplyNumbers, W(kMin), W(-1), 0, kRealNumber, 2147483648.0L},
      {"min*min", MultiplyNumbers, W(kMin), W(kMin), 0, kRealNumber, 4611686018427387904.0L},
      {"max*max exactly", MultiplyNumbers, W(kMax), W(kMax), 0, kRealNumber,
       4611686014132420609.0L},
      {"-3*4", MultiplyNumbers, W(-3), W(4), 0, kWholeNumber, -12},
  };
  CheckRows(rows, std::size(rows));
}

// A whole quotient needs two whole operands, no remainder and a result within 32 bits: 6/3 is
// whole, 7/2 has a remainder, kMin/-1 is too large, and 6.0/3 stays real because one operand is
// real. A zero divisor of either kind or sign gives the division error, even with a zero dividend.
TEST(NumberArith, DivisionStaysWholeOnlyWhenExact) {
  const ArithRow rows[] = {
      {"6/3", DivideNumbers, W(6), W(3), 0, kWholeNumber, 2},
      {"7/2", DivideNumbers, W(7), W(2), 0, kRealNumber, 3.5L},
      {"-7/2", DivideNumbers, W(-7), W(2), 0, kRealNumber, -3.5L},
      {"-6/3", DivideNumbers, W(-6), W(3), 0, kWholeNumber, -2},
      {"min/-1", DivideNumbers, W(kMin), W(-1), 0, kRealNumber, 2147483648.0L},
      {"min/1", DivideNumbers, W(kMin), W(1), 0, kWholeNumber, kMin},
      {"1/0", DivideNumbers, W(1), W(0), kErrorDivisionByZero, 0, 0},
      {"1/0.0", DivideNumbers, W(1), R(0.0L), kErrorDivisionByZero, 0, 0},
      {"1/-0.0", DivideNumbers, W(1), R(-0.0L), kErrorDivisionByZero, 0, 0},
      {"0.0/0", DivideNumbers, R(0.0L), W(0), kErrorDivisionByZero, 0, 0},
      {"6.0/3", DivideNumbers, R(6.0L), W(3), 0, kRealNumber, 2.0L},
      {"1/3", DivideNumbers, W(1), W(3), 0, kRealNumber, 1.0L / 3.0L},
  };
  CheckRows(rows, std::size(rows));
}

TEST(NumberArith, RealOperandsGiveReals) {
  NumberRecord special = R(0.5L);
  // Kind 4 is neither of the two ordinary kinds. Such a record counts by its real value, and the
  // result is a plain kRealNumber, so the odd kind does not spread.
  special.kind = 4;
  const ArithRow rows[] = {
      {"1+0.5", AddNumbers, W(1), R(0.5L), 0, kRealNumber, 1.5L},
      {"2.0+2", AddNumbers, R(2.0L), W(2), 0, kRealNumber, 4.0L},
      {"special+1", AddNumbers, special, W(1), 0, kRealNumber, 1.5L},
      {"1-special", SubtractNumbers, W(1), special, 0, kRealNumber, 0.5L},
      {"2*0.5", MultiplyNumbers, W(2), R(0.5L), 0, kRealNumber, 1.0L},
  };
  CheckRows(rows, std::size(rows));
}

TEST(NumberArith, FloatingPointFaultsAreReported) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const ArithRow rows[] = {
      {"max+max", AddNumbers, R(LDBL_MAX), R(LDBL_MAX), kErrorFloatingPoint, 0, 0},
      {"-max-max", SubtractNumbers, R(-LDBL_MAX), R(LDBL_MAX), kErrorFloatingPoint, 0, 0},
      {"max*2", MultiplyNumbers, R(LDBL_MAX), W(2), kErrorFloatingPoint, 0, 0},
      {"1e4000/1e-4000", DivideNumbers, R(1e4000L), R(1e-4000L), kErrorFloatingPoint, 0, 0},
      {"inf-inf", SubtractNumbers, R(inf), R(inf), kErrorFloatingPoint, 0, 0},
      {"inf*0", MultiplyNumbers, R(inf), W(0), kErrorFloatingPoint, 0, 0},
      // Underflow is no fault: the result is simply tiny or 0.
      {"1e-4000*1e-4000", MultiplyNumbers, R(1e-4000L), R(1e-4000L), 0, kRealNumber, 0.0L},
      {"1e-4000/1e4000", DivideNumbers, R(1e-4000L), R(1e4000L), 0, kRealNumber, 0.0L},
      // A quiet NaN passes through without a fault, as in the unit.
      {"nan+1", AddNumbers, R(nan), W(1), 0, kRealNumber, nan},
  };
  // Only the error code is compared here. CheckRows would also compare the values, and the NaN row
  // could never pass that, since a NaN is unequal even to itself.
  for (const ArithRow& row : rows) {
    NumberRecord a = row.a;
    EXPECT_EQ(row.op(a, row.b), row.error) << row.name;
  }
  // A fault does not stick: the next operation is clean.
  NumberRecord a = R(LDBL_MAX);
  EXPECT_EQ(AddNumbers(a, R(LDBL_MAX)), kErrorFloatingPoint);
  // The failed addition left LDBL_MAX in the target, so it needs a new value before the next
  // operation.
  a = R(1.0L);
  EXPECT_EQ(AddNumbers(a, R(1.0L)), 0);
  EXPECT_EQ(a.real, 2.0L);
}

TEST(NumberArith, NegationPromotesTheSmallestWhole) {
  NumberRecord a = W(kMin);
  // 2147483648 does not fit in 32 bits, so the record changes its kind; negating kMax below gives
  // -2147483647, which fits and stays whole.
  NegateNumber(a);
  EXPECT_EQ(a.kind, kRealNumber);
  EXPECT_EQ(a.real, 2147483648.0L);
  a = W(kMax);
  NegateNumber(a);
  EXPECT_EQ(a.kind, kWholeNumber);
  EXPECT_EQ(a.whole, -kMax);
  a = R(2.5L);
  NegateNumber(a);
  EXPECT_EQ(a.real, -2.5L);
}

TEST(NumberArith, PairsWorkComponentwise) {
  NumberPair a{W(1), W(2)};
  ASSERT_EQ(AddPairs(a, {W(3), W(4)}), 0);
  EXPECT_EQ(a.x.whole, 4);
  EXPECT_EQ(a.y.whole, 6);
  // The components choose their kinds separately: x overflows to the real 2147483648, while y
  // turns real because 0.5 is added to it.
  a = {W(kMax), W(0)};
  ASSERT_EQ(AddPairs(a, {W(1), R(0.5L)}), 0);
  EXPECT_EQ(a.x.kind, kRealNumber);
  EXPECT_EQ(a.x.real, 2147483648.0L);
  EXPECT_EQ(a.y.real, 0.5L);
  // A fault in the second component leaves the first unchanged too.
  a = {W(1), R(LDBL_MAX)};
  // The first sum, 1 + 1, succeeds on its own, yet x must still be 1 afterwards. Results may
  // therefore be stored only once both components have succeeded.
  EXPECT_EQ(AddPairs(a, {W(1), R(LDBL_MAX)}), kErrorFloatingPoint);
  EXPECT_EQ(a.x.whole, 1);
  a = {W(5), W(5)};
  ASSERT_EQ(SubtractPairs(a, {W(2), W(7)}), 0);
  EXPECT_EQ(a.x.whole, 3);
  EXPECT_EQ(a.y.whole, -2);
}

TEST(NumberArith, SignAndOrder) {
  EXPECT_EQ(NumberSign(W(-3)), -1);
  EXPECT_EQ(NumberSign(W(0)), 0);
  EXPECT_EQ(NumberSign(W(kMax)), 1);
  EXPECT_EQ(NumberSign(R(-0.0L)), 0);
  // This value is below the smallest normal long double and would become 0 as a double, so the
  // sign has to be taken at full precision.
  EXPECT_EQ(NumberSign(R(1e-4940L)), 1);
  EXPECT_EQ(NumberSign(R(-1e-300L)), -1);
  EXPECT_EQ(NumberSign(R(std::numeric_limits<long double>::quiet_NaN())), 0);
  EXPECT_TRUE(NumberGreater(W(2), W(-3)));
  // Comparing by a 32-bit subtraction would overflow for this pair and could give the wrong order.
  EXPECT_FALSE(NumberGreater(W(kMin), W(kMax)));
  EXPECT_FALSE(NumberGreater(W(2), W(2)));
  EXPECT_TRUE(NumberGreater(R(2.5L), W(2)));
  EXPECT_FALSE(NumberGreater(W(2), R(2.0L)));
  EXPECT_TRUE(NumberGreater(R(2147483648.0L), W(kMax)));
}

// Fractions are cut towards zero, so -2.7 gives -2. The range is tested on the value before the
// cut: 2147483647.5 is reported as too large although its whole part would fit. A NaN gives the
// error together with kMax.
TEST(NumberArith, NumberToLongintTruncatesAndClamps) {
  struct Row { NumberRecord n; int error; int32_t value; };
  const Row rows[] = {
      {W(-17), 0, -17},
      {R(2.7L), 0, 2},
      {R(-2.7L), 0, -2},
      {R(2147483647.0L), 0, kMax},
      {R(-2147483648.0L), 0, kMin},
      {R(2147483647.5L), kErrorNumberTooLarge, kMax},
      {R(-2147483648.5L), kErrorNumberTooLarge, kMin},
      {R(1e20L), kErrorNumberTooLarge, kMax},
      // Large negatives clamp low, so a loop count of -1e20 never runs.
      {R(-1e20L), kErrorNumberTooLarge, kMin},
      {R(std::numeric_limits<long double>::quiet_NaN()), kErrorNumberTooLarge, kMax},
  };
  for (const Row& row : rows) {
    // No row expects 12345, so the check below also proves that the output is written when an
    // error is returned.
    int32_t value = 12345;
    EXPECT_EQ(NumberToLongint(row.n, value), row.error) << static_cast<double>(row.n.AsReal());
    EXPECT_EQ(value, row.value) << static_cast<double>(row.n.AsReal());
  }
}

// The quotient rounds down and the remainder takes the sign of the divisor, so a = b * div + mod:
// -7 by 2 gives -4 and 1, as 2 * -4 + 1 = -7. Two rows break that rule on purpose: a divisor of 0
// gives 0 for both results, and kMin by -1 gives kMax with remainder 0, because the true quotient
// does not fit.
TEST(NumberArith, FloorDivisionAndModulo) {
  struct Row { int32_t a, b, div, mod; };
  const Row rows[] = {
      {7, 2, 3, 1},        {-7, 2, -4, 1},     {7, -2, -4, -1},   {-7, -2, 3, -1},
      {6, 3, 2, 0},        {-6, 3, -2, 0},     {0, 5, 0, 0},      {1, 0, 0, 0},
      {kMin, 1, kMin, 0},  {kMin, 2, -1073741824, 0},              {kMax, -1, -kMax, 0},
      {kMin, -1, kMax, 0}, {kMin, kMax, -2, kMax - 1},              {-1, kMax, -1, kMax - 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FloorDiv(row.a, row.b), row.div) << row.a << " div " << row.b;
    EXPECT_EQ(FloorMod(row.a, row.b), row.mod) << row.a << " mod " << row.b;
  }
}

TEST(NumberArith, HeadingsCountClockwiseFromUp) {
  struct Row { long double x, y, heading; };
  const Row rows[] = {
      {0, 0, 0},     {0, 10, 0},     {10, 0, 90},    {0, -10, 180},  {-10, 0, 270},
      {1, 1, 45},    {1, -1, 135},   {-1, -1, 225},  {-1, 1, 315},
  };
  for (const Row& row : rows) {
    // No heading is negative, so an output left unwritten fails the comparison.
    long double heading = -1;
    ASSERT_EQ(HeadingOf(row.x, row.y, heading), 0);
    EXPECT_NEAR(static_cast<double>(heading), static_cast<double>(row.heading), 1e-12)
        << row.x << " " << row.y;
  }
  long double heading = 0;
  // The axes are exact.
  ASSERT_EQ(HeadingOf(10, 0, heading), 0);
  EXPECT_EQ(heading, 90.0L);
  ASSERT_EQ(HeadingOf(0, -3, heading), 0);
  EXPECT_EQ(heading, 180.0L);
  // Components go through 6-byte reals first: too large is a fault, too small is 0.
  EXPECT_EQ(HeadingOf(1e39L, 1, heading), kErrorFloatingPoint);
  EXPECT_EQ(HeadingOf(1, std::numeric_limits<long double>::quiet_NaN(), heading),
            kErrorFloatingPoint);
  // The tiny x becomes 0, so the point lies exactly on the downward axis and the heading is
  // exactly 180.
  ASSERT_EQ(HeadingOf(1e-40L, -1, heading), 0);
  EXPECT_EQ(heading, 180.0L);
}

// Ties go to the even side: 2.5 gives 2 but 3.5 gives 4. The last rows lie outside the 32-bit
// range, so the rounding must not pass through an int32_t. For -0.5 the comparison accepts either
// zero, since -0.0 equals 0.0.
TEST(NumberArith, RoundingGoesToTheEvenNeighbour) {
  struct Row { long double in, out; };
  const Row rows[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {2.4L, 2}, {2.6L, 3}, {-0.5L, -0.0L},
                      {1e30L, 1e30L}, {4294967296.5L, 4294967296.0L}, {-2147483648.5L, -2147483648.0L}};
  for (const Row& row : rows) EXPECT_EQ(RoundHalfEven(row.in), row.out) << static_cast<double>(row.in);
}

}  // namespace
}  // namespace tav
