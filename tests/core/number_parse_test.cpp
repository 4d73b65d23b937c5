/*
 * Checks how text becomes numbers, in three layers. IsNumberText and IsNumberBytes only judge
 * whether a text has the strict form of a number. ReadWholeNumber and ReadRealNumber convert, and
 * on failure give a position counted from 1. TextToNumber tries the whole-number form first and
 * the real form after it, with the decimal separator taken as a point; the last test feeds it the
 * output of NumberToText.
 */
#include "core/data/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/data/number_text.h"

namespace tav {
namespace {

bool IsNumberWord(const std::string& text, uint8_t separator = '.') {
  return IsNumberText(ByteString(text), separator);
}

TEST(NumberSyntax, LiteralsTheStrictMachineAccepts) {
  const char* numbers[] = {"0", "12", "-1.5", "+7", ".5", "1.", "1e-3", "1E+3", "1e3",
                           "12.5e10", "007", "1.e5", ".5e2", "-0", "99999999999999999999"};
  for (const char* text : numbers) EXPECT_TRUE(IsNumberWord(text)) << text;
}

// A sign must be followed by a digit, so "-.5" is refused although ".5" passes. Blanks and
// hexadecimal digits are refused as well. This check is thus narrower than TextToNumber, which
// converts "-.5", "$FF" and "1e$A".
TEST(NumberSyntax, WordsTheStrictMachineRefuses) {
  const char* others[] = {"", "-", "+", "-.5", ".", "1e", "1e-", "1.2.3", "e5", "$FF", "1e$A",
                          " 1", "1 ", "1e5.0", "1-", "--1", "1e+-3", "+.5", "1ee3", "abc",
                          "1,5", ".e3", "1e3e3", "\xB1\x31"};
  for (const char* text : others) EXPECT_FALSE(IsNumberWord(text)) << text;
}

TEST(NumberSyntax, TheSeparatorActsAsAPoint) {
  EXPECT_TRUE(IsNumberWord("2,5", ','));
  EXPECT_TRUE(IsNumberWord(",5", ','));
  EXPECT_TRUE(IsNumberWord("2.5", ','));  // the point stays valid beside it
  EXPECT_FALSE(IsNumberWord("2,5,", ','));
  // Separator and point count as the same mark, and a number may hold only one of them.
  EXPECT_FALSE(IsNumberWord("2.5,1", ','));
}

TEST(NumberSyntax, OnlyTheFirst255CharactersOfAStringCount) {
  std::string longText(255, '1');
  EXPECT_TRUE(IsNumberWord(longText + "x"));
  // The byte form has no such limit.
  const ByteString bytes(longText + "x");
  EXPECT_FALSE(IsNumberBytes(bytes.data(), bytes.size(), '.'));
}

// Hexadecimal digits fill a 32-bit pattern, so $FFFFFFFF reads as -1, and a minus sign then
// negates that to 1. Decimal digits must stay within the signed range. Leading blanks and leading
// zeros are skipped and do not count towards the size.
TEST(WholeNumberForm, ReadsDecimalAndHexadecimal) {
  struct Row { const char* text; int32_t value; };
  const Row rows[] = {
      {"0", 0}, {"12", 12}, {"-12", -12}, {"+12", 12}, {"   42", 42}, {"  -7", -7},
      {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"000000000000012", 12}, {"$FF", 255}, {"$ff", 255}, {"-$10", -16},
      {"$7FFFFFFF", 2147483647}, {"$FFFFFFFF", -1}, {"$80000000", std::numeric_limits<int32_t>::min()},
      {"-$FFFFFFFF", 1}, {"$00000000FFFFFFFF", -1},
  };
  for (const Row& row : rows) {
    const ByteString text(row.text);
    int32_t value = 99;
    ASSERT_TRUE(ReadWholeNumber(text.data(), text.size(), value).ok) << row.text;
    EXPECT_EQ(value, row.value) << row.text;
  }
}

// The position is that of the first character that cannot be accepted, or one past the end when
// the text stops too early: "-" gives 2 and three blanks give 4. For a number that is too large it
// is the digit that overflows, the tenth in "2147483648". Blanks may lead but not trail, so "12 "
// fails at 3.
TEST(WholeNumberForm, FailuresNameTheOffendingPosition) {
  struct Row { const char* text; size_t position; };
  const Row rows[] = {
      {"", 1}, {"   ", 4}, {"-", 2}, {"$", 2}, {"1x", 2}, {"12 ", 3}, {"x", 1},
      {"2147483648", 10}, {"-2147483649", 11}, {"$100000000", 10}, {"1.5", 2},
      {"$G", 2}, {"--1", 2}, {"- 1", 2},
  };
  for (const Row& row : rows) {
    const ByteString text(row.text);
    int32_t value = 0;
    const ParseResult result = ReadWholeNumber(text.data(), text.size(), value);
    EXPECT_FALSE(result.ok) << row.text;
    EXPECT_EQ(result.errorPosition, row.position) << row.text;
  }
}

// This form is loose: the exponent may be hexadecimal or follow a blank, so "1e$A" is 1e10, and a
// point without digits reads as 0. A result too small for a long double, as from "1e-4998", is 0
// and no failure.
TEST(RealForm, ReadsRealsWithExponents) {
  struct Row { const char* text; long double value; };
  const Row rows[] = {
      {"1.5", 1.5L}, {"-0.25", -0.25L}, {".5", 0.5L}, {"5.", 5.0L}, {"  2.5", 2.5L},
      {"1e3", 1000.0L}, {"1E-3", 0.001L}, {"1e+3", 1000.0L}, {"1e$A", 1e10L},
      {"1e 5", 1e5L}, {"-.", 0.0L}, {".", 0.0L}, {"1.1e4932", 1.1e4932L},
      {"1e-4998", 0.0L}, {"0.1", 0.1L}, {"3.14159265358979323846", 3.14159265358979323846L},
  };
  for (const Row& row : rows) {
    const ByteString text(row.text);
    long double value = 99;
    ASSERT_TRUE(ReadRealNumber(text.data(), text.size(), value).ok) << row.text;
    EXPECT_EQ(value, row.value) << row.text;
  }
}

// A bad character is reported where it stands, but a range failure is reported one past the end:
// "1e4999" has six characters and gives 7. The exponent has a limit of its own, so "1e-4999" is
// refused while "1e-4998" reads as 0. "9e4932" fails by its value, since the largest long double
// is about 1.19e4932.
TEST(RealForm, RefusesMalformedAndOutOfRange) {
  struct Row { const char* text; size_t position; };
  const Row rows[] = {
      {"", 1}, {"-", 2}, {"e5", 1}, {"1e", 3}, {"1.2.3", 4}, {"1x", 2}, {"1e5x", 4},
      {"1e4999", 7}, {"1e-4999", 8}, {"1e5000", 7}, {"1e4998", 7}, {"9e4932", 7},
      {"1,5", 2},
  };
  for (const Row& row : rows) {
    const ByteString text(row.text);
    long double value = 0;
    const ParseResult result = ReadRealNumber(text.data(), text.size(), value);
    EXPECT_FALSE(result.ok) << row.text;
    EXPECT_EQ(result.errorPosition, row.position) << row.text;
  }
}

struct Conversion {
  const char* text;
  uint8_t kind;  // 0 for no number
  long double value;
};

// Text that reads as a 32-bit whole number becomes one; other text gets a second chance as a real.
// So 2147483648 turns real by its size, and "1." by its point. A lone "." is refused although
// ReadRealNumber takes it as 0, yet "-." is still accepted.
TEST(NumberConversion, TextWordsForArithmetic) {
  const Conversion rows[] = {
      {"12", kWholeNumber, 12}, {"-12", kWholeNumber, -12}, {"$FF", kWholeNumber, 255},
      {"  5", kWholeNumber, 5}, {"2147483647", kWholeNumber, 2147483647.0L},
      {"2147483648", kRealNumber, 2147483648.0L}, {"-2147483649", kRealNumber, -2147483649.0L},
      {"1e$A", kRealNumber, 1e10L}, {"-.5", kRealNumber, -0.5L}, {"-.", kRealNumber, 0.0L},
      {"1.", kRealNumber, 1.0L}, {"2.5", kRealNumber, 2.5L}, {"1e-3", kRealNumber, 0.001L},
      {"", 0, 0}, {".", 0, 0}, {"abc", 0, 0}, {"1e", 0, 0}, {"12 ", 0, 0}, {"1.2.3", 0, 0},
      {"2,5", 0, 0}, {"1e99999", 0, 0}, {"1e5000", 0, 0},
  };
  for (const Conversion& row : rows) {
    NumberRecord number;
    const bool ok = TextToNumber(ByteString(row.text), '.', number);
    EXPECT_EQ(ok, row.kind != 0) << row.text;
    if (!ok || row.kind == 0) continue;
    EXPECT_EQ(number.kind, row.kind) << row.text;
    EXPECT_EQ(number.AsReal(), row.value) << row.text;
  }
}

TEST(NumberConversion, TheFirstSeparatorBecomesThePoint) {
  NumberRecord number;
  ASSERT_TRUE(TextToNumber(ByteString("2,5"), ',', number));
  EXPECT_EQ(number.kind, kRealNumber);
  EXPECT_EQ(number.real, 2.5L);
  ASSERT_TRUE(TextToNumber(ByteString("2.5"), ',', number));
  EXPECT_EQ(number.real, 2.5L);
  // Only the first comma is replaced, which leaves "2.5,1", and the real form stops at the second
  // comma.
  EXPECT_FALSE(TextToNumber(ByteString("2,5,1"), ',', number));
  EXPECT_FALSE(TextToNumber(ByteString(","), ',', number));  // "." alone after the swap
  // The whole-number form comes first: with "$" as separator "$5" is hexadecimal.
  ASSERT_TRUE(TextToNumber(ByteString("$5"), '$', number));
  EXPECT_EQ(number.kind, kWholeNumber);
  // The whole-number form stops at the "$", so the real form gets the text with the separator
  // replaced, "1.5".
  ASSERT_TRUE(TextToNumber(ByteString("1$5"), '$', number));
  EXPECT_EQ(number.real, 1.5L);
}

TEST(NumberConversion, OnlyTheFirst255CharactersAreRead) {
  // 255 digits followed by garbage: the garbage is never seen.
  const std::string digits(255, '1');
  NumberRecord number;
  ASSERT_TRUE(TextToNumber(ByteString(digits + "xyz"), '.', number));
  EXPECT_EQ(number.kind, kRealNumber);
  EXPECT_TRUE(std::isfinite(number.real));
  // 255 ones are about 1.11e254, so this bound shows that no digits were lost before the cut.
  EXPECT_GT(number.real, 1e254L);
}

TEST(NumberConversion, TextRoundTripsThroughItsWrittenForm) {
  const long double values[] = {0.5L, 1.0L / 3.0L, -2.0L / 7.0L, 1e20L, 1e-20L, 123.456L,
                                -9.87654321e-300L, 6.02214076e23L, 1e4000L, 2147483648.0L};
  const NumberSettings settings;
  for (long double v : values) {
    const ByteString text = NumberToText(NumberRecord::Real(v), false, settings);
    NumberRecord back;
    ASSERT_TRUE(TextToNumber(text, '.', back)) << text.bytes();
    // 18 significant digits: equal to about one part in 10^17.
    EXPECT_NEAR(static_cast<double>(back.AsReal() / v), 1.0, 1e-17) << text.bytes();
  }
  // The smallest value is written as a subtraction because 2147483648 does not fit an int, and the
  // elements of this list must all have one type.
  for (int32_t w : {0, 1, -1, 2147483647, -2147483647 - 1, 65536}) {
    const ByteString text = NumberToText(NumberRecord::Whole(w), false, settings);
    NumberRecord back;
    ASSERT_TRUE(TextToNumber(text, '.', back));
    EXPECT_EQ(back.kind, kWholeNumber);
    EXPECT_EQ(back.whole, w);
  }
}

}  // namespace
}  // namespace tav
