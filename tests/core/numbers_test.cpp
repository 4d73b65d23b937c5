#include "core/codes/error_numbers.h"
#include "core/data/numbers.h"

#include <gtest/gtest.h>

#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;
using NumberWordTest = testing::HeapTest;

TEST_F(NumberWordTest, LiteralsAndConversions) {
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
  Root quoted(NewJoinedWord('"', 3, MakeWord(ByteString::Ascii("12"))));
  EXPECT_FALSE(IsNumber(quoted));
}

// Texts of digits alone, bare and as the reader wraps them, on both sides of the
// longest that cannot overflow: whole numbers up to 2147483647, reals beyond.
TEST_F(NumberWordTest, DigitTextsAsWholeNumbers) {
  struct Row { const char* word; bool whole; long double value; };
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
    Root joined(NewJoinedWord(0, GetU16(text, word_node::kLength), text));
    for (Value w : {text.get(), joined.get()}) {
      int32_t whole = -1;
      ASSERT_EQ(WordToWhole(w, whole), row.whole) << row.word;
      NumberRecord n;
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

TEST_F(NumberWordTest, NumberWordsReadAsTheirText) {
  Root whole(IntegerWord(-42)), real(NumberWord(NumberRecord::Real(1e20L)));
  EXPECT_TRUE(IsNumber(whole));
  EXPECT_EQ(WordText(whole), ByteString::Ascii("-42"));
  EXPECT_EQ(WordText(real), ByteString::Ascii("100000000000000000000"));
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
  EXPECT_FALSE(GetNumberPair(good, x, y));
  EXPECT_EQ(x.AsReal(), 3);
  EXPECT_EQ(y.AsReal(), -4.5L);
  Root three(BuildValue("[1 2 3]")), word(BuildValue("[1 a]"));
  EXPECT_TRUE(GetNumberPair(three, x, y));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNeedsPair);
  EXPECT_TRUE(GetNumberPair(word, x, y));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorBadListItem);
  EXPECT_EQ(ErrorState.ErrorDatum, word.get());
  ClearError();
  EXPECT_EQ(DescribeValue(MakeNumberPair(NumberRecord::Whole(7), NumberRecord::Real(0.5L))), "[7 0.5]");
}

}  // namespace
}  // namespace tav
