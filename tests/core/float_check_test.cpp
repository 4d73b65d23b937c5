/*
 * Checks the two ways to notice floating-point faults: checked operations that return an error
 * number beside their result, and a watch object that reports faults raised by library calls
 * during its lifetime. Overflow, invalid operations and division by zero count; underflow and
 * rounding do not.
 */
#include "core/data/float_check.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace tav {
namespace {

TEST(FloatCheck, OperationsReportOverflowInvalidAndDivisionByZero) {
  long double r = 0;
  EXPECT_EQ(CheckedMultiply(LDBL_MAX, 2.0L, r), kErrorFloatingPoint);
  EXPECT_EQ(CheckedDivide(1.0L, 0.0L, r), kErrorFloatingPoint);
  EXPECT_EQ(CheckedDivide(0.0L, 0.0L, r), kErrorFloatingPoint);
  EXPECT_EQ(CheckedSubtract(INFINITY, INFINITY, r), kErrorFloatingPoint);
  // Underflow and inexact results are no faults.
  EXPECT_EQ(CheckedMultiply(LDBL_MIN, LDBL_MIN, r), 0);
  EXPECT_EQ(r, 0.0L);
  EXPECT_EQ(CheckedDivide(1.0L, 3.0L, r), 0);
  EXPECT_EQ(r, 1.0L / 3.0L);
  EXPECT_EQ(CheckedAdd(0.1L, 0.2L, r), 0);
}

TEST(FloatCheck, WatchCoversRunTimeFunctions) {
  {
    FloatFaultWatch watch;
    // Being volatile, the argument is read at run time; otherwise the compiler could work out the
    // result itself and no fault flag would be raised for the watch to see.
    volatile long double x = 20000.0L;
    volatile long double r = std::exp(x);
    (void)r;
    EXPECT_EQ(watch.Fault(), kErrorFloatingPoint);
  }
  {
    FloatFaultWatch watch;
    volatile long double x = -1.0L;
    volatile long double r = std::sqrt(x);
    (void)r;
    EXPECT_EQ(watch.Fault(), kErrorFloatingPoint);
  }
  {
    // Flags left over from earlier work do not count.
    long double r = 0;
    (void)CheckedDivide(1.0L, 0.0L, r);
    FloatFaultWatch watch;
    volatile long double x = 2.0L;
    volatile long double s = std::sqrt(x);
    (void)s;
    EXPECT_EQ(watch.Fault(), 0);
  }
}

}  // namespace
}  // namespace tav
