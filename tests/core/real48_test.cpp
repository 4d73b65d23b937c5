/*
 * Checks the six-byte real format by packing, unpacking and rounding long doubles. Byte 0 holds
 * the exponent with a bias of 129, and a zero there makes the whole value 0. Bytes 1 to 5 hold 39
 * fraction bits, lowest byte first, with the sign in the top bit of byte 5. The tests go from
 * fixed layouts through round trips and ties to both ends of the range.
 */
#include "core/data/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/data/number_record.h"

namespace tav {
namespace {

TEST(Real48, KnownByteLayouts) {
  struct Row { long double value; Real48Bytes bytes; };
  // 10 is 1.25 times 2^3, so byte 0 is 129 + 3 = 0x84 and the fraction 0.25 sets 0x20 in byte 5.
  // The leading 1 is not stored, which leaves bit 7 for the sign: -3 has 0x40 for its fraction 0.5
  // plus 0x80.
  const Row rows[] = {
      {0.0L, {0, 0, 0, 0, 0, 0}},
      {1.0L, {0x81, 0, 0, 0, 0, 0x00}},
      {-1.0L, {0x81, 0, 0, 0, 0, 0x80}},
      {2.0L, {0x82, 0, 0, 0, 0, 0}},
      {0.5L, {0x80, 0, 0, 0, 0, 0}},
      {1.5L, {0x81, 0, 0, 0, 0, 0x40}},
      {-3.0L, {0x82, 0, 0, 0, 0, 0xC0}},
      {10.0L, {0x84, 0, 0, 0, 0, 0x20}},
      {100.0L, {0x87, 0, 0, 0, 0, 0x48}},
      // The lowest fraction bit is bit 0 of byte 1.
      {1.0L + std::ldexp(1.0L, -39), {0x81, 0x01, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    Real48Bytes bytes{};
    ASSERT_EQ(PackReal48(row.value, bytes), 0) << static_cast<double>(row.value);
    EXPECT_EQ(bytes, row.bytes) << static_cast<double>(row.value);
    EXPECT_EQ(UnpackReal48(row.bytes), row.value) << static_cast<double>(row.value);
  }
}

TEST(Real48, ZeroExponentMeansZeroWhateverFollows) {
  EXPECT_EQ(UnpackReal48(Real48Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0.0L);
  // Starts nonzero so that a byte the packing leaves untouched shows up; the sign of -0.0 has to
  // vanish as well.
  Real48Bytes bytes{1, 2, 3, 4, 5, 6};
  ASSERT_EQ(PackReal48(-0.0L, bytes), 0);
  EXPECT_EQ(bytes, (Real48Bytes{0, 0, 0, 0, 0, 0}));
}

TEST(Real48, RoundTripKeepsFortySignificantBits) {
  const long double values[] = {3.141592653589793L, -2.718281828459045L, 1e-30L, 1e30L,
                                123456.789L, -0.001L, 1.0L / 3.0L, 1.7e38L, 3e-39L};
  for (long double v : values) {
    Real48Bytes bytes{};
    ASSERT_EQ(PackReal48(v, bytes), 0) << static_cast<double>(v);
    const long double back = UnpackReal48(bytes);
    // With 40 significant bits the nearest value is at most half a last step away, which never
    // exceeds 2^-40 of the value itself.
    EXPECT_LE(std::fabs(back - v), std::fabs(v) * std::ldexp(1.0L, -40)) << static_cast<double>(v);
    // Packing the unpacked value again gives the same bytes.
    Real48Bytes again{};
    ASSERT_EQ(PackReal48(back, again), 0);
    EXPECT_EQ(again, bytes);
    long double rounded = 0;
    ASSERT_EQ(RoundToReal48(v, rounded), 0);
    EXPECT_EQ(rounded, back);
  }
}

TEST(Real48, RoundsToNearestWithTiesToEven) {
  const long double ulp = std::ldexp(1.0L, -39);
  long double r = 0;
  ASSERT_EQ(RoundToReal48(1.0L + ulp * 0.5L, r), 0);  // a tie: down to the even 1
  EXPECT_EQ(r, 1.0L);
  ASSERT_EQ(RoundToReal48(1.0L + ulp * 1.5L, r), 0);  // a tie: up to the even 1 + 2 ulp
  EXPECT_EQ(r, 1.0L + 2 * ulp);
  ASSERT_EQ(RoundToReal48(1.0L + ulp * 0.75L, r), 0);
  EXPECT_EQ(r, 1.0L + ulp);
  // Rounding up can carry into the exponent.
  ASSERT_EQ(RoundToReal48(2.0L - ulp / 4, r), 0);
  EXPECT_EQ(r, 2.0L);
  // About 12 significant digits survive.
  ASSERT_EQ(RoundToReal48(0.1L, r), 0);
  EXPECT_NE(r, 0.1L);
  EXPECT_NEAR(static_cast<double>(r), 0.1, 1e-12);
}

TEST(Real48, Extremes) {
  const long double max = Real48Max();
  EXPECT_EQ(max, (2.0L - std::ldexp(1.0L, -39)) * std::ldexp(1.0L, 126));
  Real48Bytes bytes{};
  ASSERT_EQ(PackReal48(max, bytes), 0);
  EXPECT_EQ(bytes, (Real48Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  ASSERT_EQ(PackReal48(-max, bytes), 0);
  EXPECT_EQ(bytes, (Real48Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  const long double min = std::ldexp(1.0L, -128);
  ASSERT_EQ(PackReal48(min, bytes), 0);
  EXPECT_EQ(bytes, (Real48Bytes{0x01, 0, 0, 0, 0, 0}));
  EXPECT_EQ(UnpackReal48(bytes), min);

  struct Row { long double value; int error; long double rounded; };
  // The rounded field counts only where the error is 0. Adding 2^86 to max lands exactly halfway
  // to 2^127; the last fraction bit of max is 1, so the tie goes up and overflows.
  const Row rows[] = {
      {std::ldexp(1.0L, 127), kErrorFloatingPoint, 0},
      {1e39L, kErrorFloatingPoint, 0},
      {-1e39L, kErrorFloatingPoint, 0},
      // Just above the largest value rounds up out of the range.
      {max + std::ldexp(1.0L, 126 - 40), kErrorFloatingPoint, 0},
      {std::numeric_limits<long double>::infinity(), kErrorFloatingPoint, 0},
      {std::numeric_limits<long double>::quiet_NaN(), kErrorFloatingPoint, 0},
      // Too small is 0 without a fault; just below the smallest rounds up to it.
      {std::ldexp(1.0L, -129), 0, 0},
      {-1e-40L, 0, 0},
      {1e-4000L, 0, 0},
      {min * (1.0L - std::ldexp(1.0L, -42)), 0, min},
  };
  for (const Row& row : rows) {
    // No row expects -1, so a call that reports success without storing a result fails the check
    // below.
    long double rounded = -1;
    EXPECT_EQ(RoundToReal48(row.value, rounded), row.error) << static_cast<double>(row.value);
    if (row.error == 0) {
      EXPECT_EQ(rounded, row.rounded) << static_cast<double>(row.value);
    }
    EXPECT_EQ(PackReal48(row.value, bytes), row.error);
  }
}

TEST(Real48, EveryExponentByteUnpacks) {
  // Starts at 1 because exponent byte 0 means zero. With an empty fraction and the sign set, 1
  // gives -2^-128, 129 gives -1 and 255 gives -2^126.
  for (int e = 1; e < 256; ++e) {
    const Real48Bytes bytes{static_cast<uint8_t>(e), 0, 0, 0, 0, 0x80};
    EXPECT_EQ(UnpackReal48(bytes), -std::ldexp(1.0L, e - 129)) << e;
  }
}

}  // namespace
}  // namespace tav
