#include "core/eval/digit_words.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/numbers.h"
#include "core/data/words.h"
#include "core/heap/cell_constructors.h"
#include "core/heap/heap_allocation.h"
#include "core/heap/cell_layout.h"
#include "core/heap/roots.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using DigitWordsTest = testing::HeapTest;

// A word as the reader makes it: a joined word without leading character round a text word.
Value PlainWord(const std::string& text) {
  Root rest(MakeWord(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint16_t>(text.size())));
  return NewJoinedWord(0, static_cast<uint16_t>(text.size()), rest);
}

void Remember(Value word) {
  Value rest = GetRef(word, joined_word::kRest);
  RememberDigitWord(word, CellPtr(rest) + word_node::kData, GetU16(rest, word_node::kLength));
}

TEST_F(DigitWordsTest, RemembersTheNumberThatTheDigitsMake) {
  for (const char* text : {"0", "7", "007", "10", "99", "1000003", "2147", "123456789", "999999999", "000000000",
                           "100000000"}) {
    Root word(PlainWord(text));
    Remember(word);
    int32_t whole = -1;
    ASSERT_TRUE(WordToWhole(word, whole)) << text;
    const DigitWord* d = FindDigitWord(word);
    ASSERT_NE(d, nullptr) << text;
    EXPECT_EQ(d->whole, whole) << text;
  }
}

TEST_F(DigitWordsTest, TheArithmeticReadsAsWordToWholeAndRemembersOnlyOneToNineDigits) {
  struct Row {
    const char* text;
    bool remembered;
  };
  for (const Row& row : {Row{"42", true}, Row{"000000007", true}, Row{"1234567890", false}, Row{"-5", false},
                         Row{"+5", false}, Row{"1.5", false}, Row{"5e2", false}, Row{"2.0", false},
                         Row{"abc", false}}) {
    Root word(PlainWord(row.text));
    int32_t whole = -1, expected = -1;
    const bool isWhole = WordToWhole(word, expected);
    EXPECT_EQ(WholeOfWordRemembered(word, whole), isWhole) << row.text;
    if (isWhole) {
      EXPECT_EQ(whole, expected) << row.text;
    }
    const DigitWord* d = FindDigitWord(word);
    EXPECT_EQ(d != nullptr, row.remembered) << row.text;
    if (d) {
      EXPECT_EQ(d->whole, expected) << row.text;
    }
  }
}

TEST_F(DigitWordsTest, AnEntryEndsWithTheCellsOfItsWordsRegion) {
  Root word(PlainWord("4711"));
  Root other(PlainWord("12"));
  Remember(word);
  EXPECT_EQ(FindDigitWord(other), nullptr) << "a word never remembered";
  ASSERT_NE(FindDigitWord(word), nullptr);
  // Garbage beside the word: the collection copies its region, and the old reference may
  // then name another cell.
  for (int i = 0; i < 200; ++i) PlainWord(std::to_string(i));
  const uint32_t before = word.get().raw();
  BigClean();
  ASSERT_NE(word.get().raw(), before) << "the collection was to move the word";
  EXPECT_EQ(FindDigitWord(Value::FromRaw(before)), nullptr);
  EXPECT_EQ(FindDigitWord(word), nullptr) << "the moved word is read again";
  // The word may come back to the same reference in a region made anew (a selector is
  // reused) or stay where it lay: the entry holds only in the second case.
  Remember(word);
  const uint32_t kept = word.get().raw();
  const uint32_t ends = RegionEnds(word.get().selector());
  BigClean();
  if (word.get().raw() == kept && RegionEnds(word.get().selector()) == ends) {
    ASSERT_NE(FindDigitWord(word), nullptr);
    EXPECT_EQ(FindDigitWord(word)->whole, 4711);
  } else {
    EXPECT_EQ(FindDigitWord(word), nullptr);
  }
}

}  // namespace
}  // namespace tav
