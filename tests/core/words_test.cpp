#include "core/data/words.h"

#include <gtest/gtest.h>

#include "core/data/numbers.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;
using WordTest = testing::HeapTest;

Value Quoted(const char* rest) {
  Root r(MakeWord(ByteString::Ascii(rest)));
  return NewJoinedWord('"', static_cast<uint16_t>(1 + std::strlen(rest)), r);
}

TEST_F(WordTest, CharactersOfEveryShape) {
  Root real(NumberWord(NumberRecord::Real(2.5L)));
  EXPECT_EQ(WordText(real), ByteString::Ascii("2.5"));
  DecimalSeparator = ',';
  EXPECT_EQ(WordText(real), ByteString::Ascii("2,5"));
  EXPECT_EQ(WordLength(real), 3);
  DecimalSeparator = '.';
  Root colon(NewJoinedWord(':', 2, MakeWord(ByteString::Ascii("x"))));
  EXPECT_EQ(WordText(colon), ByteString::Ascii(":x"));
  EXPECT_EQ(FirstChar(colon), ':');
  Root name(NewNameRecord());
  SetRef(name, name_record::kName, MakeWord(ByteString::Ascii("forward")));
  EXPECT_EQ(WordText(name), ByteString::Ascii("forward"));
  EXPECT_EQ(WordLength(name), 7);
  Root image(NewWordNode(kWordImage, 0));
  EXPECT_EQ(WordText(image), ByteString());
  EXPECT_EQ(FirstChar(image), 0);
  EXPECT_EQ(FirstChar(EmptyWord), 0);
}

TEST_F(WordTest, QuotedWordsKeepTheirQuote) {
  Root q(Quoted("abc"));
  EXPECT_EQ(WordLength(q), 4);
  Value rest = GetRef(q, joined_word::kRest);
  EXPECT_EQ(WordButFirst(q), rest) << "no copy";
}

TEST_F(WordTest, Substrings) {
  Root abc(BuildValue("abc"));
  EXPECT_EQ(Substring(abc, 3, 1, true), EmptyWord);
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_FALSE(Substring(abc, 4, 1, true));
  EXPECT_EQ(ErrorCode, 3586);
  EXPECT_EQ(ErrorDatum, abc.get());
  ClearError();
  EXPECT_EQ(DescribeValue(Substring(abc, 1, kToTheEnd, false)), "bc");
  EXPECT_EQ(DescribeValue(WordHead(abc, 2)), "ab");
  // A selected quote becomes the leading character again.
  Root text(BuildValue("x\"yz"));
  Root sub(Substring(text, 1, kToTheEnd, true));
  ASSERT_EQ(TagOf(sub), kTagJoinedWord);
  EXPECT_EQ(GetU8(sub, joined_word::kLead), '"');
  EXPECT_EQ(WordLength(sub), 3);
  EXPECT_EQ(WordText(sub), ByteString::Ascii("\"yz"));
}

TEST_F(WordTest, OrderingWithAndWithoutFolding) {
  struct Row { const char* a; const char* b; int folded, exact; };
  const Row rows[] = {{"a", "B", -1, 1},   {"abc", "ABC", 0, 1}, {"ab", "abc", -1, -1},
                      {"abd", "abc", 1, 1}, {"x", "x", 0, 0}};
  for (const Row& row : rows) {
    Root a(BuildValue(row.a)), b(BuildValue(row.b));
    CaseFolding = 1;
    EXPECT_EQ(CompareWords(a, b), row.folded) << row.a << " " << row.b;
    EXPECT_EQ(CompareWordsExact(a, b), row.exact) << row.a << " " << row.b;
    CaseFolding = 0;
    EXPECT_EQ(CompareWords(a, b), row.exact) << row.a << " " << row.b;
  }
  CaseFolding = 1;
  // Lithuanian letters fold too: "ąžuolas" equals "ĄŽUOLAS".
  Root lower(MakeWord(ByteString(std::string("\xE0\xFEuolas")))), upper(MakeWord(ByteString(std::string("\xC0\xDEUOLAS"))));
  EXPECT_EQ(CompareWords(lower, upper), 0);
}

TEST_F(WordTest, LongWordsCompareWholeButGetStringCuts) {
  std::string a(300, 'a'), b(300, 'a');
  b[299] = 'b';
  Root wa(MakeWord(ByteString(a))), wb(MakeWord(ByteString(b)));
  EXPECT_EQ(GetString(wa).size(), 255u);
  EXPECT_EQ(CompareWords(wa, wb), -1);
  EXPECT_EQ(CompareWordTexts(wa, wb), 0);
}

TEST_F(WordTest, CopyWordChars) {
  Root w(BuildValue("abcdef"));
  uint8_t buf[8] = {};
  EXPECT_EQ(CopyWordChars(w, 2, buf, 3), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "cde");
}

TEST(WordDeathTest, NotAWordInsideAWalk) {
  EXPECT_EXIT(
      {
        InitHeap();
        InitValues();
        PushOperand(EmptyList);
        FirstChar(Stack);  // an operand cell is no word
      },
      ::testing::ExitedWithCode(99), "101");
}

}  // namespace
}  // namespace tav
