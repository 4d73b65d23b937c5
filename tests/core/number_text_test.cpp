/*
 * Checks how number records are written as text. NumberToText has an unformatted form with up to
 * 18 decimals and a formatted one rounded to the precision in the settings; both drop trailing
 * zeros after the point and use the given separator. RealFixedText and RealScientificText produce
 * the longer raw forms, with their padding still in place, and are tested on their own at the end.
 */
#include "core/data/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace tav {
namespace {

// The precision matters only when formatted is true; the separator applies to both forms.
std::string Text(const NumberRecord& n, bool formatted, int precision = 2, uint8_t separator = '.') {
  NumberSettings settings;
  settings.numberPrecision = precision;
  settings.decimalSeparator = separator;
  return NumberToText(n, formatted, settings).bytes();
}

std::string Real(long double v, bool formatted = false, int precision = 2) {
  return Text(NumberRecord::Real(v), formatted, precision);
}

TEST(NumberText, WholeNumbersAreTheirDigits) {
  struct Row { int32_t value; const char* text; };
  const Row rows[] = {{0, "0"}, {7, "7"}, {-5, "-5"}, {2147483647, "2147483647"},
                      {std::numeric_limits<int32_t>::min(), "-2147483648"}};
  for (const Row& row : rows) {
    EXPECT_EQ(Text(NumberRecord::Whole(row.value), false), row.text);
    // Neither the precision nor the separator touches a whole number.
    EXPECT_EQ(Text(NumberRecord::Whole(row.value), true, 0, ','), row.text);
  }
}

// Decimals are rounded at the 18th place and then trimmed, so 2/3 ends in 7 while 0.5 keeps a
// single digit. A whole real loses its point too, and negative zero loses its sign.
TEST(NumberText, UnformattedRealsUseEighteenDecimals) {
  const long double third = 1.0L / 3.0L;
  struct Row { long double value; const char* text; };
  const Row rows[] = {
      {0.5L, "0.5"},
      {third, "0.333333333333333333"},
      {2.0L / 3.0L, "0.666666666666666667"},
      {2.0L, "2"},
      {0.1L, "0.1"},
      {0.0L, "0"},
      {-0.0L, "0"},
      {-2.25L, "-2.25"},
      {2147483648.0L, "2147483648"},
      {4294967296.0L, "4294967296"},
      {123456789.123456789L, "123456789.123456789"},
      {1e20L, "100000000000000000000"},
      {1e35L, "100000000000000000000000000000000000"},
      // Only 18 significant digits are kept; the places after them are zeros.
      {std::ldexp(1.0L, 100), "1267650600228229400000000000000"},
      // The 19th decimal rounds the 18th up.
      {5e-19L, "0.000000000000000001"},
  };
  for (const Row& row : rows) EXPECT_EQ(Real(row.value), row.text) << static_cast<double>(row.value);
}

// Below 5e-19 the 18 decimals would all be 0, so 4e-19 changes to the scientific form while 5e-19
// still rounds up to a last digit of 1. At the upper end the change comes between 1e35 and 1e36.
// Small values keep 15 significant digits but large ones 18, as the row for LDBL_MAX shows. The
// exponent has no plus sign and no leading zeros.
TEST(NumberText, TinyAndHugeRealsTakeTheShortScientificForm) {
  struct Row { long double value; const char* text; };
  const Row rows[] = {
      {1e-20L, "1e-20"},
      {1.5e-25L, "1.5e-25"},
      {-1.5e-20L, "-1.5e-20"},
      {4e-19L, "4e-19"},
      {-4e-19L, "-4e-19"},
      // The second writing has 15 significant digits.
      {1.0L / 3.0L * 1e-20L, "3.33333333333333e-21"},
      {1e36L, "1e36"},
      {-1e36L, "-1e36"},
      {1e40L, "1e40"},
      {1.25e100L, "1.25e100"},
      {1e4000L, "1e4000"},
      {1e-4000L, "1e-4000"},
      {LDBL_MAX, "1.18973149535723177e4932"},
  };
  for (const Row& row : rows) EXPECT_EQ(Real(row.value), row.text);
}

TEST(NumberText, ValuesThatAreNoNumbers) {
  const long double inf = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(Real(std::numeric_limits<long double>::quiet_NaN()), "NAN");
  EXPECT_EQ(Real(inf), "INF");
  EXPECT_EQ(Real(-inf), "-INF");
  EXPECT_EQ(Real(inf, true, 2), "INF");
}

// Halves move away from zero, so -2.5 gives -3, unlike RoundHalfEven, which gives -2. The
// formatted form does not change to scientific for small values: 0.001 with two decimals is just
// "0", and a negative value that rounds to zero loses its sign. A precision of 20 still yields no
// more than 18 decimals. Zeros are dropped only after the point, so 120 keeps its last digit.
TEST(NumberText, FormattedRealsRoundHalfUpAfterEighteenDigits) {
  struct Row { long double value; int precision; const char* text; };
  const Row rows[] = {
      {3.14159L, 2, "3.14"},
      {3.10L, 2, "3.1"},
      {0.001L, 2, "0"},
      {-0.001L, 2, "0"},
      {1e-5L, 2, "0"},
      {2.5L, 0, "3"},
      {2.49L, 0, "2"},
      {-2.5L, 0, "-3"},
      {120.0L, 0, "120"},
      {99.5L, 0, "100"},
      {0.999L, 2, "1"},
      // In binary these lie just below the half; the 18-digit rounding comes first.
      {1.005L, 2, "1.01"},
      {2.675L, 2, "2.68"},
      {9.995L, 2, "10"},
      {0.45L, 1, "0.5"},
      {0.35L, 1, "0.4"},
      // An exact half goes up, not to even.
      {0.125L, 2, "0.13"},
      {1.0L / 3.0L, 20, "0.333333333333333333"},
      {1.0L / 3.0L, 5, "0.33333"},
      {1e36L, 2, "1e36"},
      {2.0L, 2, "2"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Real(row.value, true, row.precision), row.text)
        << static_cast<double>(row.value) << " with " << row.precision;
  }
}

TEST(NumberText, DecimalSeparatorReplacesThePoint) {
  EXPECT_EQ(Text(NumberRecord::Real(2.5L), false, 2, ','), "2,5");
  EXPECT_EQ(Text(NumberRecord::Real(3.14159L), true, 2, ','), "3,14");
  // The separator replaces the point inside the scientific form as well.
  EXPECT_EQ(Text(NumberRecord::Real(1.5e-25L), false, 2, ','), "1,5e-25");
  EXPECT_EQ(Text(NumberRecord::Real(2.0L), false, 2, ','), "2");
}

TEST(NumberText, SpecialKindsReadAsReals) {
  NumberRecord special = NumberRecord::Real(0.5L);
  special.kind = 3;
  EXPECT_EQ(Text(special, false), "0.5");
  special.kind = 4;
  EXPECT_EQ(Text(special, false), "0.5");
}

// These raw forms keep what NumberToText leaves out: trailing zeros, the sign of "-0.00" and a
// signed exponent of four digits. A positive number in scientific form starts with a blank in the
// place of the sign. From 1e36 on, the fixed form also turns scientific, with 17 decimals whatever
// number was asked for.
TEST(NumberText, ConversionFormsBeforeShortening) {
  struct Row { long double value; int decimals; const char* text; };
  const Row fixed[] = {
      {2.5L, 0, "3"},
      {10.0L, 1, "10.0"},
      {-0.001L, 2, "-0.00"},
      {0.5L, 3, "0.500"},
      {1e36L, 2, " 1.00000000000000000E+0036"},
      {-1e40L, 0, "-1.00000000000000000E+0040"},
  };
  for (const Row& row : fixed) EXPECT_EQ(RealFixedText(row.value, row.decimals).bytes(), row.text);
  // Rounding can carry into a new digit: 9.96 with one decimal becomes 10.0, which is written as
  // 1.0 with the exponent raised to 1.
  const Row scientific[] = {
      {1.5e-25L, 14, " 1.50000000000000E-0025"},
      {-1.5L, 0, "-2E+0000"},
      {9.96L, 1, " 1.0E+0001"},
      {1e4000L, 3, " 1.000E+4000"},
      {0.0L, 2, " 0.00E+0000"},
  };
  for (const Row& row : scientific) {
    EXPECT_EQ(RealScientificText(row.value, row.decimals).bytes(), row.text);
  }
}

}  // namespace
}  // namespace tav
