/*
 * Checks how words in the cell heap are read as numbers and how numbers become words and pairs.
 * Words are built from notation or bytes, held in a Root while more cells are made, and read
 * through IsNumber, WordToNumber and WordToWhole. Small tables fix the rules, and a large
 * generated set then compares these reads with TextToNumber on the same bytes. The tests share
 * DataOptions, whose separator and precision change the results, and ErrorState, which tells why a
 * pair was refused.
 */
#include "core/codes/error_numbers.h"
#include "core/data/numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/number_parse.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;
using NumberWordTest = testing::HeapTest;

TEST_F(NumberWordTest, LiteralsAndConversions) {
  // IsNumber is stricter than WordToNumber: "$FF", "1e$A" and "-.5" convert but are not literals,
  // although ".5" is one. In "1e$A" the exponent is hexadecimal, so the value is 1 times 10 to the
  // 10th.
  struct Row { const char* word; bool literal; bool converts; long double value; };
  const Row rows[] = {{"12", true, true, 12},      {"-1.5", true, true, -1.5L}, {".5", true, true, 0.5L},
                      {"1.", true, true, 1},       {"1e-3", true, true, 0.001L}, {"1e$A", false, true, 1e10L},
                      {"$FF", false, true, 255},   {"-.5", false, true, -0.5L}, {"-", false, false, 0},
                      {"1e", false, false, 0},     {"1.2.3", false, false, 0},  {"abc", false, false, 0}};
  for (const Row& row : rows) {
    Root w(BuildValue(row.word));
    EXPECT_EQ(IsNumber(w), row.literal) << row.word;
    NumberRecord n;
    ASSERT_EQ(WordToNumber(w, n), row.converts) << row.word;
    if (row.converts) {
      EXPECT_EQ(n.AsReal(), row.value) << row.word;
    }
  }
  EXPECT_FALSE(IsNumber(EmptyWord));
  // The length 3 counts the quote and the two digits; with the quote in front, the word is no
  // number though its text "12" is.
  Root quoted(NewJoinedWord('"', 3, MakeWord(ByteString::Ascii("12"))));
  EXPECT_FALSE(IsNumber(quoted));
}

// Texts of digits alone, bare and as the reader wraps them, on both sides of the
// longest that cannot overflow: whole numbers up to 2147483647, reals beyond.
TEST_F(NumberWordTest, DigitTextsAsWholeNumbers) {
  struct Row { const char* word; bool whole; long double value; };
  // Nine digits make at most 999999999 and always fit 32 bits. With ten the value decides:
  // "0000000001" and "2147483647" are whole, "2147483648" is one too large and becomes a real.
  const Row rows[] = {{"0", true, 0},
                      {"7", true, 7},
                      {"007", true, 7},
                      {"123456789", true, 123456789},
                      {"999999999", true, 999999999},
                      {"0000000001", true, 1},
                      {"2147483647", true, 2147483647},
                      {"2147483648", false, 2147483648.0L},
                      {"9999999999", false, 9999999999.0L},
                      {"12a", false, 0},
                      {"1-", false, 0}};
  for (const Row& row : rows) {
    Root text(BuildValue(row.word));
    // A first character of 0 means that nothing stands before the text, so the joined word has the
    // text's own length and must read the same.
    Root joined(NewJoinedWord(0, GetU16(text, word_node::kLength), text));
    for (Value w : {text.get(), joined.get()}) {
      int32_t whole = -1;
      ASSERT_EQ(WordToWhole(w, whole), row.whole) << row.word;
      NumberRecord n;
      // A row that is not whole but has a value is a real; one with neither, such as "12a", is no
      // number at all.
      bool number = row.whole || row.value != 0;
      ASSERT_EQ(WordToNumber(w, n), number) << row.word;
      EXPECT_EQ(IsNumber(w), number) << row.word;
      if (row.whole) {
        EXPECT_EQ(whole, static_cast<int32_t>(row.value)) << row.word;
      }
      if (number) {
        EXPECT_EQ(n.AsReal(), row.value) << row.word;
      }
    }
  }
}

// The words' conversions against the conversion of their bytes, for every text of up to
// four characters from signs, digits, points, separators, exponents, "$", blanks and a
// letter, and for longer texts round the limits: bare and as the reader wraps them, with
// either decimal separator. The reads of words take short ways for the commonest texts.
TEST_F(NumberWordTest, WordReadsAgreeWithTheTextConversion) {
  const std::string alphabet = "019-+.,e$ a";
  std::vector<std::string> texts = {"", "00000000", "000000000", "0000000000", "123456789", "1234567890",
                                    "2147483647", "2147483648", "-2147483648", "-2147483649", "+2147483647",
                                    "99999999999", "0000000000012", "4294967295", "$7FFFFFFF", "$80000000",
                                    "$FFFFFFFF", "$100000000", "1e4998", "1e4999", "-1e-4998", "12345678a",
                                    "1234567 8", "1.5e$A", ",5", "1,", "1,5e3", "  42"};
  // Digit texts of every length to eleven with one character changed in any place, to one
  // below "0" and one above "9" among others.
  const std::string digits = "98765432101";
  // Each length gives the leading and the trailing digits, "987" and "101" for three, and then the
  // leading ones with every single place replaced in turn.
  for (size_t n = 1; n <= digits.size(); ++n) {
    texts.push_back(digits.substr(0, n));
    texts.push_back(digits.substr(digits.size() - n));
    for (size_t i = 0; i < n; ++i) {
      for (char c : std::string("/:.e -+a\xff")) {
        std::string text = digits.substr(0, n);
        text[i] = c;
        texts.push_back(text);
      }
    }
  }
  for (size_t n = 0, count = 1; n <= 4; ++n, count *= alphabet.size()) {
    for (size_t k = 0; k < count; ++k) {
      std::string text;
      // Takes k as a number in base 11, the size of the alphabet, lowest digit first: for n = 2, k
      // = 25 gives the digits 3 and 2, hence "-9". Lengths 0 to 4 make 16105 texts in all.
      for (size_t rest = k, i = 0; i < n; ++i, rest /= alphabet.size()) text += alphabet[rest % alphabet.size()];
      texts.push_back(text);
    }
  }
  for (uint8_t separator : {uint8_t('.'), uint8_t(',')}) {
    // The reads of words take the separator from this option, while TextToNumber is handed it;
    // both must be the same for the comparison to hold.
    DataOptions.DecimalSeparator = separator;
    for (const std::string& s : texts) {
      const ByteString bytes = ByteString::Ascii(s.c_str());
      NumberRecord expected;
      const bool number = TextToNumber(bytes, separator, expected);
      Root text(MakeWord(bytes));
      Root joined(NewJoinedWord(0, static_cast<uint16_t>(bytes.size()), text));
      for (Value w : {text.get(), joined.get()}) {
        NumberRecord n;
        ASSERT_EQ(WordToNumber(w, n), number) << s << " " << separator;
        if (number) {
          ASSERT_EQ(n.IsWhole(), expected.IsWhole()) << s;
          ASSERT_EQ(n.AsReal(), expected.AsReal()) << s;
        }
        int32_t whole = -1;
        // WordToWhole must refuse reals too, so it succeeds exactly when the reference finds a
        // number and that number is whole.
        ASSERT_EQ(WordToWhole(w, whole), number && expected.IsWhole()) << s << " " << separator;
        if (number && expected.IsWhole()) {
          ASSERT_EQ(whole, expected.whole) << s;
        }
      }
      // One longer than the text, for the quote; no text may read as a number behind it.
      Root quoted(NewJoinedWord('"', static_cast<uint16_t>(bytes.size() + 1), text));
      int32_t whole = -1;
      NumberRecord n;
      ASSERT_FALSE(WordToWhole(quoted, whole)) << s;
      ASSERT_FALSE(WordToNumber(quoted, n)) << s;
    }
  }
  // The loop ends with the comma set, so the point is put back for whatever reads the option next.
  DataOptions.DecimalSeparator = '.';
}

TEST_F(NumberWordTest, NumberWordsReadAsTheirText) {
  Root whole(IntegerWord(-42)), real(NumberWord(NumberRecord::Real(1e20L)));
  EXPECT_TRUE(IsNumber(whole));
  EXPECT_EQ(WordText(whole), ByteString::Ascii("-42"));
  EXPECT_EQ(WordText(real), ByteString::Ascii("100000000000000000000"));
  // Set only after the texts above are checked; with two decimals, 3.14159 is written as 3.14.
  DataOptions.NumberPrecision = 2;
  Root pi(NumberWord(NumberRecord::Real(3.14159L)));
  EXPECT_EQ(NumberToText(pi, true), ByteString::Ascii("3.14"));
  EXPECT_EQ(NumberSign(whole), -1);
  EXPECT_TRUE(NumberGreater(pi, whole));
}

TEST_F(NumberWordTest, Pairs) {
  NumberRecord x, y;
  Root good(BuildValue("[3 -4.5]"));
  EXPECT_TRUE(IsNumberPair(good));
  // GetNumberPair returns true on failure, so false here means that x and y were filled.
  EXPECT_FALSE(GetNumberPair(good, x, y));
  EXPECT_EQ(x.AsReal(), 3);
  EXPECT_EQ(y.AsReal(), -4.5L);
  Root three(BuildValue("[1 2 3]")), word(BuildValue("[1 a]"));
  EXPECT_TRUE(GetNumberPair(three, x, y));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNeedsPair);
  EXPECT_TRUE(GetNumberPair(word, x, y));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorBadListItem);
  // The datum reported is the whole list, not the item "a" that spoils it.
  EXPECT_EQ(ErrorState.ErrorDatum, word.get());
  ClearError();
  EXPECT_EQ(DescribeValue(MakeNumberPair(NumberRecord::Whole(7), NumberRecord::Real(0.5L))), "[7 0.5]");
}

}  // namespace
}  // namespace tav
