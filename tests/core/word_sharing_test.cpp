// Words that share their characters: joined words that count part of their rest, pieces
// that are views of the word they come from, and words that `word` grows in place at
// either end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codes/error_numbers.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/word_joins.h"
#include "core/data/word_runs.h"
#include "core/data/words.h"
#include "core/heap/cell_constructors.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/heap_allocation.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/syntax/printer.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

class WordSharingTest : public testing::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ResetPrinter();
    SetSaveFileSink([this](uint8_t c) { saved_ += c; });
  }
  void TearDown() override {
    SetSaveFileSink(nullptr);
    ResetPrinter();
    HeapTest::TearDown();
  }

  // `word` of the two, as the primitive joins them.
  static Value Join(Value a, Value b) {
    Root first(a), second(b);
    PushOperand(first);
    PushOperand(second);
    Value joined = JoinWords(2);
    EXPECT_EQ(ErrorState.ErrorCode, 0);
    return joined;
  }

  // The characters as each reader of words takes them.
  void ExpectReadsAs(Value word, const std::string& want, const std::string& label) {
    Root w(word);
    EXPECT_EQ(WordText(w).bytes(), want) << label;
    EXPECT_EQ(GetString(w).bytes(), want.substr(0, 255)) << label;
    EXPECT_EQ(WordLength(w), want.size()) << label;
    EXPECT_EQ(FirstChar(w), want.empty() ? 0 : uint8_t(want[0])) << label;
    std::string walked;
    WordCursor cursor(w);
    for (uint8_t c; GetChar(cursor, &c);) walked += char(c);
    EXPECT_EQ(walked, want) << label;
    if (FlatWord flat; Flatten(w, flat)) {
      std::string flattened;
      for (size_t i = 0; i < flat.Length(); ++i) flattened += char(flat.At(i));
      EXPECT_EQ(flattened, want) << label;
    }
    std::string copied(want.size() + 2, '\0');
    EXPECT_EQ(CopyWordChars(w, 0, reinterpret_cast<uint8_t*>(copied.data()), kToTheEnd), want.size()) << label;
    EXPECT_EQ(copied.substr(0, want.size()), want) << label;
    Root same(MakeWord(ByteString(want)));
    EXPECT_EQ(CompareWordsExact(w, same), 0) << label;
    EXPECT_TRUE(WordMatcher(same).Matches(w)) << label;
    EXPECT_TRUE(WordMatcher(w).Matches(same)) << label;
    EXPECT_EQ(CompareTextWithWord(ByteString(want), w), 0) << label;
    if (!want.empty()) {
      Root longer(MakeWord(ByteString(want + "x")));
      EXPECT_LT(CompareWordsExact(w, longer), 0) << label;
      EXPECT_FALSE(WordMatcher(longer).Matches(w)) << label;
    }
    saved_.clear();
    PrintOutput.PrintFlags = kPrintToSaveFile;
    PrintValue(w, false);
    PrintOutput.PrintFlags = 0;
    Root plain(want.empty() ? EmptyWord : Value());
    if (!want.empty()) {
      const bool lead = want[0] == '"' || want[0] == ':';
      Root rest(MakeWord(ByteString(want.substr(lead ? 1 : 0))));
      plain = lead ? NewJoinedWord(uint8_t(want[0]), static_cast<uint16_t>(want.size()), rest) : rest.get();
    }
    const std::string printed = saved_.bytes();
    saved_.clear();
    PrintOutput.PrintFlags = kPrintToSaveFile;
    PrintValue(plain, false);
    PrintOutput.PrintFlags = 0;
    EXPECT_EQ(printed, saved_.bytes()) << label << ": saved as the same characters made anew are";
  }

  ByteString saved_;
};

TEST_F(WordSharingTest, AJoinedWordCountsAsManyOfItsRestAsItsLengthSays) {
  // The first characters of a text word, the last of a joined word, all of a name.
  struct Row {
    const char* label;
    std::string want;
  };
  RootedList words;
  std::vector<Row> rows;
  auto add = [&](const char* label, Value w, std::string want) {
    words.push_back(w);
    rows.push_back({label, std::move(want)});
  };
  {
    Root text(MakeWord(ByteString::Ascii("abcd")));
    add("prefix of a text word", NewJoinedWord(0, 2, text), "ab");
    add("lead and prefix", NewJoinedWord('"', 3, text), "\"ab");
    add("the whole text word", NewJoinedWord(0, 4, text), "abcd");
    Root prefix(NewJoinedWord(0, 4, text));
    add("suffix of a prefix view", NewJoinedWord(0, 2, prefix), "cd");
    add("lead and suffix", NewJoinedWord(':', 3, prefix), ":cd");
    Root shorter(NewJoinedWord(0, 3, text));
    add("suffix of a shorter prefix", NewJoinedWord(0, 2, shorter), "bc");
    Root suffix(NewJoinedWord(0, 3, prefix));
    add("round a suffix view, all of it", NewJoinedWord(0, 3, suffix), "bcd");
  }
  {
    Root text(MakeWord(ByteString::Ascii("abc")));
    Root quoted(NewJoinedWord('"', 4, text));
    add("suffix within the run", NewJoinedWord(':', 3, quoted), ":bc");
    add("suffix with the inner lead", NewJoinedWord(0, 4, quoted), "\"abc");
    add("suffix with the inner lead only", NewJoinedWord(':', 5, quoted), ":\"abc");
    add("the run without the inner lead", NewJoinedWord(0, 3, quoted), "abc");
  }
  {
    Root record(NewNameRecord());
    SetRef(record, name_record::kName, MakeWord(ByteString::Ascii("NAME")));
    add("round a name record", NewJoinedWord('"', 5, record), "\"NAME");
  }
  {
    // A joined word that says more than its rest holds reads no further than the rest.
    Root text(MakeWord(ByteString::Ascii("abcd")));
    Root longer(NewJoinedWord(0, 9, text));
    EXPECT_EQ(WordText(longer).bytes(), "abcd");
    Root prefix(NewJoinedWord(0, 7, text));
    Root suffix(NewJoinedWord(0, 3, prefix));
    EXPECT_EQ(WordText(suffix).bytes(), "bcd");
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    ExpectReadsAs(words[i], rows[i].want, rows[i].label);
    // Every piece reads as the same characters' piece.
    const std::string& want = rows[i].want;
    for (size_t start = 0; start < want.size(); ++start)
      for (size_t count = 1; start + count <= want.size(); ++count)
        EXPECT_EQ(WordText(Substring(words[i], uint16_t(start), uint16_t(count), true)).bytes(), want.substr(start, count))
            << rows[i].label << " " << start << "+" << count;
    EXPECT_EQ(WordText(WordButFirst(words[i])).bytes(), want.substr(1)) << rows[i].label;
  }
}

TEST_F(WordSharingTest, NumbersAreReadFromTheCharactersAJoinedWordCounts) {
  Root text(MakeWord(ByteString::Ascii("1234")));
  Root prefix(NewJoinedWord(0, 2, text));
  Root whole(NewJoinedWord(0, 4, text));
  Root suffix(NewJoinedWord(0, 3, whole));
  for (int round = 0; round < 2; ++round) {  // the second from the tables of conversions
    int32_t n = 0;
    EXPECT_TRUE(WordToWhole(prefix, n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(WordToWhole(suffix, n));
    EXPECT_EQ(n, 234);
    EXPECT_TRUE(WordToWhole(whole, n));
    EXPECT_EQ(n, 1234);
    EXPECT_TRUE(IsNumber(prefix));
    EXPECT_TRUE(IsNumber(suffix));
  }
  Root mixed(MakeWord(ByteString::Ascii("12ab")));
  Root digits(NewJoinedWord(0, 2, mixed));
  EXPECT_TRUE(IsNumber(digits));
  Root all(NewJoinedWord(0, 4, mixed));
  EXPECT_FALSE(IsNumber(all));
}

TEST_F(WordSharingTest, BuildingAWordACharacterAtATimeTakesMemoryInProportionToItsLength) {
  // Every join copied the word made so far into a new text word: n characters took
  // about n * n / 2 bytes. Grown in place, a character takes its joined word and, now
  // and then, a copy into a text word twice as long.
  const int n = HeapStressMode() ? 1500 : 6000;
  Root w(EmptyWord);
  std::string want;
  const uint64_t before = GetHeapStats().allocationCounter;
  for (int i = 0; i < n; ++i) {
    const char c = char('a' + i % 26);
    Root ch(MakeWord(reinterpret_cast<const uint8_t*>(&c), 1));
    w = Join(w, ch);
    want += c;
  }
  const uint64_t used = GetHeapStats().allocationCounter - before;
  EXPECT_EQ(WordText(w).bytes(), want);
  EXPECT_LT(used, uint64_t(n) * 60) << "bytes asked for";
}

TEST_F(WordSharingTest, AWordGrownFurtherLeavesTheWordsMadeBeforeAsTheyWere) {
  RootedList kept;
  std::vector<std::string> wants;
  Root w(EmptyWord);
  std::string want;
  for (int i = 0; i < 300; ++i) {
    const char c = char('A' + i % 26);
    Root ch(MakeWord(reinterpret_cast<const uint8_t*>(&c), 1));
    w = Join(w, ch);
    want += c;
    if (i % 7 == 0) {
      kept.push_back(w);
      wants.push_back(want);
      // Two words grown from the same word: the second cannot grow in place.
      Root x(MakeWord(ByteString::Ascii("xy"))), z(MakeWord(ByteString::Ascii("z")));
      kept.push_back(Join(w, x));
      wants.push_back(want + "xy");
      kept.push_back(Join(w, z));
      wants.push_back(want + "z");
      // A word joined onto itself.
      kept.push_back(Join(w, w));
      wants.push_back(want + want);
      // Pieces of it.
      kept.push_back(WordButFirst(w));
      wants.push_back(want.substr(1));
      kept.push_back(WordHead(w, static_cast<uint16_t>(want.size() - 1)));
      wants.push_back(want.substr(0, want.size() - 1));
    }
    if (i % 50 == 0) BigClean();
  }
  for (size_t i = 0; i < kept.size(); ++i) ExpectReadsAs(kept[i], wants[i], "kept " + std::to_string(i));
  // The pieces and the copies grow as any word does.
  for (size_t i = 0; i < kept.size(); i += 5) {
    Root bang(MakeWord(ByteString::Ascii("!")));
    Root grown(Join(kept[i], bang));
    EXPECT_EQ(WordText(grown).bytes(), wants[i] + "!") << i;
    EXPECT_EQ(WordText(kept[i]).bytes(), wants[i]) << i;
  }
}

TEST_F(WordSharingTest, AWordWithALeadGrowsAndItsButFirstStaysAsItWas) {
  Root quote(MakeWord(ByteString::Ascii("\"")));
  Root qs(MakeWord(ByteString(std::string(40, 'q'))));
  Root w(Join(quote, qs));
  std::string want = "\"" + std::string(40, 'q');
  Root rest;
  for (int i = 0; i < 100; ++i) {
    Root ch(MakeWord(ByteString::Ascii("r")));
    w = Join(w, ch);
    want += 'r';
    if (i == 10) rest = WordButFirst(w);
  }
  ASSERT_EQ(TagOf(w), kTagJoinedWord);
  EXPECT_EQ(GetU8(w, joined_word::kLead), '"');
  ExpectReadsAs(w, want, "grown");
  // The piece does not grow with the word it came from: it is no growing text word.
  ExpectReadsAs(rest, want.substr(1, 40 + 11), "butfirst");
  if (TagOf(rest) == kTagWord) {
    EXPECT_FALSE(HasRoomToGrow(CellPtr(rest)));
  }
}

TEST_F(WordSharingTest, PiecesOfALongWordAreViewsOfItsTextWord) {
  std::string text(200, ' ');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
  Root whole(MakeWord(ByteString(text)));
  Root w(NewJoinedWord(0, 200, whole));
  const Value textWord = GetRef(w, joined_word::kRest);
  auto asked = [] { return GetHeapStats().allocationCounter; };
  // butfirst again and again: each a suffix view of the same prefix view, one joined word each.
  Root piece(w.get());
  for (size_t i = 1; i <= 100; ++i) {
    const uint64_t before = asked();
    piece = WordButFirst(piece);
    EXPECT_EQ(asked() - before, joined_word::kSize) << i;
    EXPECT_EQ(WordText(piece).bytes(), text.substr(i)) << i;
    ASSERT_EQ(TagOf(piece), kTagJoinedWord);
    EXPECT_EQ(GetRef(piece, joined_word::kRest), w.get()) << i;
  }
  // Below half of the text word it is copied, and the views go on from the copy.
  piece = WordButFirst(piece);
  EXPECT_EQ(WordText(piece).bytes(), text.substr(101));
  Value copy = GetRef(piece, joined_word::kRest);
  EXPECT_NE(copy, textWord);
  // butlast: a prefix view of the text word.
  const uint64_t before = asked();
  Root head(WordHead(w, 150));
  EXPECT_EQ(asked() - before, joined_word::kSize);
  EXPECT_EQ(GetRef(head, joined_word::kRest), GetRef(w, joined_word::kRest));
  ExpectReadsAs(head, text.substr(0, 150), "head");
  // A piece from inside: the last characters of a prefix view up to its end.
  Root middle(Substring(w, 20, 120, true));
  ExpectReadsAs(middle, text.substr(20, 120), "middle");
  // Small pieces are copied, as they always were.
  Root one(Substring(w, 5, 1, true));
  EXPECT_NE(GetRef(one, joined_word::kRest), GetRef(w, joined_word::kRest));
  EXPECT_EQ(WordText(one).bytes(), text.substr(5, 1));
}

TEST_F(WordSharingTest, ThePiecesOfAWordKeepTheirLeadingQuoteOrColon) {
  const std::string text = "ab\"cdefghijklmnopqrst:uvwxyz0123456789";
  Root w(MakeWord(ByteString(text)));
  for (size_t start = 0; start < text.size(); ++start) {
    Root piece(Substring(w, static_cast<uint16_t>(start), static_cast<uint16_t>(text.size() - start), true));
    const std::string want = text.substr(start);
    ExpectReadsAs(piece, want, "from " + std::to_string(start));
    const bool lead = want[0] == '"' || want[0] == ':';
    ASSERT_EQ(TagOf(piece), kTagJoinedWord);
    EXPECT_EQ(GetU8(piece, joined_word::kLead), lead ? uint8_t(want[0]) : 0) << start;
  }
}

TEST_F(WordSharingTest, TheLongestWordBuiltInPlaceIsTheLongestAJoinMakes) {
  // Small regions, so that the word reaches the longest a region holds quickly.
  StartHeap(HeapOptions{.memoryLimit = 8u << 20, .freeMemoryAtStart = 200000});
  SetCatchPointExists(true);
  Root w(EmptyWord);
  uint32_t longest = 0;
  try {
    for (;;) {
      Root ch(MakeWord(ByteString::Ascii("w")));
      PushOperand(w);
      PushOperand(ch);
      w = JoinWords(2);
      longest = WordLength(w);
    }
  } catch (const LogoJump&) {
    EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory);
  }
  ClearError();
  DropOperands(OperandCount());
  ASSERT_GT(longest, 1000u);
  EXPECT_EQ(WordText(w).bytes(), std::string(longest, 'w'));
  // A word of the same characters made whole joins to the same length and no further.
  for (uint32_t length : {longest - 1, longest}) {
    w = Value();
    BigClean();
    bool failed = false;
    try {
      Root whole(MakeWord(ByteString(std::string(length, 'w'))));
      Root ch(MakeWord(ByteString::Ascii("w")));
      PushOperand(whole);
      PushOperand(ch);
      w = JoinWords(2);
    } catch (const LogoJump&) {
      failed = true;
      EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory);
    }
    ClearError();
    DropOperands(OperandCount());
    EXPECT_EQ(failed, length == longest) << length;
  }
  SetCatchPointExists(false);
}

TEST_F(WordSharingTest, BuildingAWordAtItsFrontACharacterAtATimeTakesMemoryInProportionToItsLength) {
  // A character joined before the word made so far copied the word: n characters took
  // about n * n / 2 bytes. Written into the room before its text word's characters, a
  // character takes its joined word and, after a collection, a copy twice as long.
  const int n = HeapStressMode() ? 1500 : 6000;
  Root w(EmptyWord);
  std::string want;
  const uint64_t before = GetHeapStats().allocationCounter;
  for (int i = 0; i < n; ++i) {
    const char c = char('a' + i % 26);
    Root ch(MakeWord(reinterpret_cast<const uint8_t*>(&c), 1));
    w = Join(ch, w);
    want.insert(want.begin(), c);
  }
  const uint64_t used = GetHeapStats().allocationCounter - before;
  EXPECT_EQ(WordText(w).bytes(), want);
  // A collection at every allocation copies the word at every join.
  if (!HeapStressMode()) {
    EXPECT_LT(used, uint64_t(n) * 60) << "bytes asked for";
  }
}

TEST_F(WordSharingTest, AWordGrownFurtherAtItsFrontLeavesTheWordsMadeBeforeAsTheyWere) {
  RootedList kept;
  std::vector<std::string> wants;
  Root w(EmptyWord);
  std::string want;
  for (int i = 0; i < 300; ++i) {
    const char c = char('A' + i % 26);
    Root ch(MakeWord(reinterpret_cast<const uint8_t*>(&c), 1));
    w = Join(ch, w);
    want.insert(want.begin(), c);
    if (i % 7 == 0) {
      kept.push_back(w);
      wants.push_back(want);
      // Two words grown at the front of the same word: the second cannot be written
      // into the same room.
      Root x(MakeWord(ByteString::Ascii("xy"))), z(MakeWord(ByteString::Ascii("z")));
      kept.push_back(Join(x, w));
      wants.push_back("xy" + want);
      kept.push_back(Join(z, w));
      wants.push_back("z" + want);
      // Grown at its end, and before itself.
      kept.push_back(Join(w, z));
      wants.push_back(want + "z");
      kept.push_back(Join(w, w));
      wants.push_back(want + want);
      // Pieces of it, and a word grown before a piece.
      kept.push_back(WordButFirst(w));
      wants.push_back(want.substr(1));
      kept.push_back(WordHead(w, static_cast<uint16_t>(want.size() - 1)));
      wants.push_back(want.substr(0, want.size() - 1));
      Root head(kept[kept.size() - 1]);
      kept.push_back(Join(x, head));
      wants.push_back("xy" + want.substr(0, want.size() - 1));
      // A leading quote before it, and a word before that.
      Root quote(MakeWord(ByteString::Ascii("\"")));
      Root quoted(Join(quote, w));
      kept.push_back(quoted);
      wants.push_back("\"" + want);
      kept.push_back(Join(z, quoted));
      wants.push_back("z\"" + want);
    }
    if (i % 50 == 0) BigClean();
  }
  for (size_t i = 0; i < kept.size(); ++i) ExpectReadsAs(kept[i], wants[i], "kept " + std::to_string(i));
  // The words kept grow at their front as any word does, and stay as they were.
  for (size_t i = 0; i < kept.size(); i += 3) {
    Root bang(MakeWord(ByteString::Ascii("!")));
    Root grown(Join(bang, kept[i]));
    EXPECT_EQ(WordText(grown).bytes(), "!" + wants[i]) << i;
    EXPECT_EQ(WordText(kept[i]).bytes(), wants[i]) << i;
  }
}

TEST_F(WordSharingTest, TheLongestWordBuiltAtItsFrontIsTheLongestAJoinMakes) {
  StartHeap(HeapOptions{.memoryLimit = 8u << 20, .freeMemoryAtStart = 200000});
  SetCatchPointExists(true);
  Root piece(MakeWord(ByteString(std::string(100, 'p'))));
  Root w(MakeWord(ByteString(std::string(101, 'w'))));
  uint32_t longest = 0;
  try {
    for (;;) {
      PushOperand(piece);
      PushOperand(w);
      w = JoinWords(2);
      longest = WordLength(w);
    }
  } catch (const LogoJump&) {
    EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory);
  }
  ClearError();
  DropOperands(OperandCount());
  ASSERT_GT(longest, 1000u);
  const uint32_t joins = (longest - 101) / 100;
  EXPECT_EQ(WordText(w).bytes(), std::string(100 * joins, 'p') + std::string(101, 'w'));
  // Words of the same characters made whole join to the same length and no further.
  for (uint32_t length : {longest - 100, longest}) {
    w = Value();
    BigClean();
    bool failed = false;
    try {
      Root whole(MakeWord(ByteString(std::string(length, 'w'))));
      PushOperand(piece);
      PushOperand(whole);
      w = JoinWords(2);
    } catch (const LogoJump&) {
      failed = true;
      EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfMemory);
    }
    ClearError();
    DropOperands(OperandCount());
    EXPECT_EQ(failed, length == longest) << length;
  }
  SetCatchPointExists(false);
}

}  // namespace
}  // namespace tav
