/*
 * Checks the two byte forms of a number record. The packed form has a fixed 11 bytes, the kind
 * first and the value after it; the payload form leaves the kind out, so the caller must pass it
 * to NumberFromPayload when reading back.
 */
#include "core/data/number_record.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace tav {
namespace {

TEST(NumberRecord, WholeNumbersPackLittleEndianInElevenBytes) {
  const auto bytes = PackNumberRecord(NumberRecord::Whole(-2));
  // The first byte is the kind. -2 is 0xFFFFFFFE, stored lowest byte first, and the six bytes a
  // whole number does not need are 0.
  const std::array<uint8_t, 11> expected = {1, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(bytes, expected);
  const NumberRecord back = UnpackNumberRecord(bytes.data());
  EXPECT_EQ(back.kind, kWholeNumber);
  EXPECT_EQ(back.whole, -2);
}

TEST(NumberRecord, RealsPackAsTheExtendedFormat) {
  // 1.0: exponent 0x3FFF, explicit integer bit set.
  const auto one = PackNumberRecord(NumberRecord::Real(1.0L));
  const std::array<uint8_t, 11> expected = {2, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(one, expected);
  const auto minusTwo = PackNumberRecord(NumberRecord::Real(-2.0L));
  // -2.0 has exponent 0x4000, and the sign bit on top makes 0xC000; the high byte comes last.
  EXPECT_EQ(minusTwo[10], 0xC0);
  EXPECT_EQ(minusTwo[9], 0x00);
}

TEST(NumberRecord, RoundTripsEveryKindOfValue) {
  const long double reals[] = {0.0L, -0.0L, 1.0L / 3.0L, -1e4000L, LDBL_MAX, LDBL_TRUE_MIN,
                               std::numeric_limits<long double>::infinity()};
  for (long double v : reals) {
    const auto bytes = PackNumberRecord(NumberRecord::Real(v));
    const NumberRecord back = UnpackNumberRecord(bytes.data());
    EXPECT_EQ(back.kind, kRealNumber);
    EXPECT_EQ(back.real, v);
    // -0.0 compares equal to 0.0, so the sign of zero needs a check of its own.
    EXPECT_EQ(std::signbit(back.real), std::signbit(v));
  }
  // A NaN is unequal to itself and cannot join the loop above.
  const auto nan = PackNumberRecord(NumberRecord::Real(std::numeric_limits<long double>::quiet_NaN()));
  EXPECT_TRUE(std::isnan(UnpackNumberRecord(nan.data()).real));
  for (int32_t w : {0, 1, -1, 2147483647, -2147483647 - 1}) {
    const auto bytes = PackNumberRecord(NumberRecord::Whole(w));
    EXPECT_EQ(UnpackNumberRecord(bytes.data()).whole, w);
  }
}

TEST(NumberRecord, PayloadsOfNumberWords) {
  // 258 is 0x0102, so the low byte 2 comes first. The explicit length keeps the zero bytes, at
  // which a plain C string would end.
  EXPECT_EQ(NumberPayload(NumberRecord::Whole(258)).bytes(), std::string("\x02\x01\x00\x00", 4));
  EXPECT_EQ(NumberPayload(NumberRecord::Real(1.0L)).size(), 10u);
  NumberRecord special = NumberRecord::Real(2.5L);
  special.kind = 3;
  const ByteString payload = NumberPayload(special);
  ASSERT_EQ(payload.size(), 10u);
  const NumberRecord back = NumberFromPayload(3, payload.data(), payload.size());
  EXPECT_EQ(back.kind, 3);
  EXPECT_EQ(back.real, 2.5L);
  EXPECT_FALSE(back.IsWhole());
  EXPECT_EQ(back.AsReal(), 2.5L);
}

TEST(NumberRecord, ShortAndOddPayloadsAreSafe) {
  // A special word made elsewhere may hold fewer bytes: the missing ones are 0.
  const uint8_t two[] = {0x05, 0x01};
  // The bytes 05 01 are completed with two zeros and read as 0x00000105, which is 261.
  EXPECT_EQ(NumberFromPayload(kWholeNumber, two, 2).whole, 0x105);
  EXPECT_EQ(NumberFromPayload(4, two, 0).real, 0.0L);
  // An exponent without the integer bit is no valid operand: it reads as NaN.
  const uint8_t unnormal[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
  // The exponent is that of 1.0, but the top byte of the significand is 0x40, so its highest bit,
  // 0x80, is clear.
  EXPECT_TRUE(std::isnan(LoadExtended(unnormal)));
}

}  // namespace
}  // namespace tav
