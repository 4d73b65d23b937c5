/*
 * Checks the functions that read, compare, cut and join words on the heap, whatever cell shape
 * holds the characters. The first tests use words built on the spot. The later fixture keeps one
 * list of differently shaped words beside the plain string each must read as, and runs single
 * words and pairs of them through the same functions, with std::string results as the model. Joins
 * take their inputs from the operand stack, so those tests push first and then look at what is
 * left there. Values that must outlive a further allocation sit in a Root or in the rooted list,
 * and case folding and the decimal separator are global settings that tests change and put back.
 */
#include "core/codes/error_numbers.h"
#include "core/data/word_joins.h"
#include "core/data/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/data/char_case.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/stacks.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;
using WordTest = testing::HeapTest;

// Makes a joined word with a quote as its lead; the length counts the lead too, so Quoted("abc")
// has length 4. The text word is held in a Root while the joined cell is made.
Value Quoted(const char* rest) {
  Root r(MakeWord(ByteString::Ascii(rest)));
  return NewJoinedWord('"', static_cast<uint16_t>(1 + std::strlen(rest)), r);
}

TEST_F(WordTest, CharactersOfEveryShape) {
  Root real(NumberWord(NumberRecord::Real(2.5L)));
  EXPECT_EQ(WordText(real), ByteString::Ascii("2.5"));
  // The characters of a number are worked out at each reading, so the same cell reads "2.5" and
  // then "2,5" without being rebuilt.
  DataOptions.DecimalSeparator = ',';
  EXPECT_EQ(WordText(real), ByteString::Ascii("2,5"));
  EXPECT_EQ(WordLength(real), 3);
  // The separator is global, so it goes back to the point before anything else reads a number.
  DataOptions.DecimalSeparator = '.';
  Root colon(NewJoinedWord(':', 2, MakeWord(ByteString::Ascii("x"))));
  EXPECT_EQ(WordText(colon), ByteString::Ascii(":x"));
  EXPECT_EQ(FirstChar(colon), ':');
  // A name record reads as the word in its kName field.
  Root name(NewNameRecord());
  SetRef(name, name_record::kName, MakeWord(ByteString::Ascii("forward")));
  EXPECT_EQ(WordText(name), ByteString::Ascii("forward"));
  EXPECT_EQ(WordLength(name), 7);
  // An image counts as a word but has no characters. FirstChar answers 0 for it as for the empty
  // word, so 0 means "no first character".
  Root image(NewWordNode(kWordImage, 0));
  EXPECT_EQ(WordText(image), ByteString());
  EXPECT_EQ(FirstChar(image), 0);
  EXPECT_EQ(FirstChar(EmptyWord), 0);
}

TEST_F(WordTest, QuotedWordsKeepTheirQuote) {
  Root q(Quoted("abc"));
  EXPECT_EQ(WordLength(q), 4);
  // The rest already is the word without its quote, so WordButFirst must hand back that very cell;
  // the check is on the reference, not on the characters.
  Value rest = GetRef(q, joined_word::kRest);
  EXPECT_EQ(WordButFirst(q), rest) << "no copy";
}

TEST_F(WordTest, Substrings) {
  Root abc(BuildValue("abc"));
  // Starts count from 0. Start 3 is just past "abc" and still legal, giving the empty word; start
  // 4 is an error with the word itself as datum.
  EXPECT_EQ(Substring(abc, 3, 1, true), EmptyWord);
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_FALSE(Substring(abc, 4, 1, true));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoSuchCharacter);
  EXPECT_EQ(ErrorState.ErrorDatum, abc.get());
  ClearError();
  EXPECT_EQ(DescribeValue(Substring(abc, 1, kToTheEnd, false)), "bc");
  EXPECT_EQ(DescribeValue(WordHead(abc, 2)), "ab");
  // A selected quote becomes the leading character again.
  Root text(BuildValue("x\"yz"));
  // Start 1 of x"yz leaves "yz with its quote: the quote becomes the lead, the rest is yz, and the
  // length is 3.
  Root sub(Substring(text, 1, kToTheEnd, true));
  ASSERT_EQ(TagOf(sub), kTagJoinedWord);
  EXPECT_EQ(GetU8(sub, joined_word::kLead), '"');
  EXPECT_EQ(WordLength(sub), 3);
  EXPECT_EQ(WordText(sub), ByteString::Ascii("\"yz"));
}

TEST_F(WordTest, OrderingWithAndWithoutFolding) {
  // The expected signs: `folded` for CompareWords with folding on, `exact` for CompareWordsExact
  // and for CompareWords with folding off. For "a" and "B" they differ: A sorts before B, but the
  // code of a (97) is above that of B (66).
  struct Row { const char* a; const char* b; int folded, exact; };
  const Row rows[] = {{"a", "B", -1, 1},   {"abc", "ABC", 0, 1}, {"ab", "abc", -1, -1},
                      {"abd", "abc", 1, 1}, {"x", "x", 0, 0}};
  for (const Row& row : rows) {
    Root a(BuildValue(row.a)), b(BuildValue(row.b));
    DataOptions.CaseFolding = 1;
    EXPECT_EQ(CompareWords(a, b), row.folded) << row.a << " " << row.b;
    // Folding is still on here, which shows that the exact comparison does not heed the setting.
    EXPECT_EQ(CompareWordsExact(a, b), row.exact) << row.a << " " << row.b;
    DataOptions.CaseFolding = 0;
    EXPECT_EQ(CompareWords(a, b), row.exact) << row.a << " " << row.b;
  }
  // The last row left folding off, and the check below needs it on.
  DataOptions.CaseFolding = 1;
  // Lithuanian letters fold too: "ąžuolas" equals "ĄŽUOLAS".
  Root lower(MakeWord(ByteString(std::string("\xE0\xFEuolas")))), upper(MakeWord(ByteString(std::string("\xC0\xDEUOLAS"))));
  EXPECT_EQ(CompareWords(lower, upper), 0);
}

TEST_F(WordTest, LongWordsCompareWholeButGetStringCuts) {
  std::string a(300, 'a'), b(300, 'a');
  // The only difference is at index 299, beyond the 255 characters GetString gives. CompareWords
  // goes through the whole words and finds it; CompareWordTexts does not and calls them equal.
  b[299] = 'b';
  Root wa(MakeWord(ByteString(a))), wb(MakeWord(ByteString(b)));
  EXPECT_EQ(GetString(wa).size(), 255u);
  EXPECT_EQ(CompareWords(wa, wb), -1);
  EXPECT_EQ(CompareWordTexts(wa, wb), 0);
}

TEST_F(WordTest, CopyWordChars) {
  Root w(BuildValue("abcdef"));
  uint8_t buf[8] = {};
  // The result is the position reached, not the number copied: start 2 plus 3 characters gives 5.
  EXPECT_EQ(CopyWordChars(w, 2, buf, 3), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "cde");
}

// Words of every shape, each with the characters it must read as.
struct ShapedWord {
  const char* label;
  // The expected characters as single bytes in the program's own code page, not UTF-8.
  std::string text;
};

// Holds two parallel lists: words[i] is the heap value and shapes[i] the text it must read as.
// Tests walk them by index, singly or in pairs, so a shape added in SetUp is covered by all of
// them.
class WordShapesTest : public testing::HeapTest {
 protected:
  void SetUp() override {
    testing::HeapTest::SetUp();
    // Made only after the base SetUp, as the list roots heap values; TearDown goes the other way
    // round.
    words = std::make_unique<RootedList>();
    // Adds to both lists at once, which keeps their indexes in step. From then on the list holds
    // the value while later shapes are allocated.
    auto add = [&](const char* label, Value w, std::string text) {
      words->push_back(w);
      shapes.push_back({label, std::move(text)});
    };
    // This plain text word must stay first: other tests take index 0 as their ordinary text input.
    add("text", MakeWord(ByteString::Ascii("abc")), "abc");
    // A lead of 0 means there is none, so the length 3 is that of the rest alone.
    add("joined", NewJoinedWord(0, 3, MakeWord(ByteString::Ascii("aBc"))), "aBc");
    add("quoted", Quoted("ab"), "\"ab");
    // The lead need not be a quote or colon; here it is an ordinary letter, and length 3 is a plus
    // bC.
    add("lead and text", NewJoinedWord('a', 3, MakeWord(ByteString::Ascii("bC"))), "abC");
    {
      // A joined word may have another joined word as its rest. The outer length covers both
      // levels: colon, quote and x make 3.
      Root inner(NewJoinedWord('"', 2, MakeWord(ByteString::Ascii("x"))));
      add("two leads", NewJoinedWord(':', 3, inner), ":\"x");
    }
    add("whole", NumberWord(NumberRecord::Whole(120)), "120");
    add("real", NumberWord(NumberRecord::Real(2.5L)), "2.5");
    {
      Root record(NewNameRecord());
      SetRef(record, name_record::kName, MakeWord(ByteString::Ascii("ABC")));
      add("record", record, "ABC");
    }
    add("one character", MakeWord(ByteString::Ascii("a")), "a");
    // Windows-1257 letters: ą Č, and a colon before them.
    add("high", NewJoinedWord(0, 3, MakeWord(ByteString::Ascii("\xE0\xC8z"))), "\xE0\xC8z");
    add("colon and high", NewJoinedWord(':', 2, MakeWord(ByteString::Ascii("\xE8"))), ":\xE8");
    {
      // An empty Value as the rest means that nothing follows the lead.
      Root inner(NewJoinedWord('"', 1, Value()));
      add("two leads only", NewJoinedWord(':', 2, inner), ":\"");
    }
    add("joined lead only", NewJoinedWord('"', 1, Value()), "\"");
    add("empty", EmptyWord, "");
  }

  // The model the word comparisons are held against: folds both strings if asked, compares them
  // byte by byte and reduces the result to -1, 0 or 1. A string that is the start of a longer one
  // sorts first, so "ab" against "abc" gives -1.
  static int Reference(const std::string& a, const std::string& b, bool fold) {
    auto up = [&](std::string s) {
      if (fold)
        for (char& c : s) c = static_cast<char>(AnsiUpperChar(static_cast<uint8_t>(c)));
      return s;
    };
    // std::string compares its characters as unsigned bytes, so letters above 127 sort after the
    // ASCII ones even where char is signed.
    int c = up(a).compare(up(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }

  // The roots are let go before the base fixture takes down its own part.
  void TearDown() override {
    words.reset();
    testing::HeapTest::TearDown();
  }

  // Reads the list anew at each call. Call it again after anything that may collect instead of
  // keeping an earlier result.
  Value word(size_t i) const { return (*words)[i]; }

  std::unique_ptr<RootedList> words;
  std::vector<ShapedWord> shapes;
};

// Compares each shape with each, itself included, so both orders of a pair are covered. "text"
// against "joined" is abc against aBc: 0 with folding, 1 without, as b (98) is above B (66).
TEST_F(WordShapesTest, EveryShapeReadsAndComparesAsItsCharacters) {
  for (size_t i = 0; i < shapes.size(); ++i) {
    EXPECT_EQ(WordText(word(i)).bytes(), shapes[i].text) << shapes[i].label;
    EXPECT_EQ(GetString(word(i)).bytes(), shapes[i].text) << shapes[i].label;
    // The cast keeps a high letter positive: byte E0 must come out as 224.
    EXPECT_EQ(FirstChar(word(i)), shapes[i].text.empty() ? 0 : uint8_t(shapes[i].text[0])) << shapes[i].label;
    for (size_t j = 0; j < shapes.size(); ++j) {
      const std::string& a = shapes[i].text;
      const std::string& b = shapes[j].text;
      DataOptions.CaseFolding = 1;
      EXPECT_EQ(CompareWords(word(i), word(j)), Reference(a, b, true)) << shapes[i].label << " / " << shapes[j].label;
      EXPECT_EQ(CompareWordsExact(word(i), word(j)), Reference(a, b, false)) << shapes[i].label << " / " << shapes[j].label;
      EXPECT_EQ(CompareTextWithWord(ByteString(a), word(j)), Reference(a, b, true)) << shapes[i].label << " / " << shapes[j].label;
      // The matcher is built anew after each change of the setting, so this check does not depend
      // on when a matcher reads it.
      EXPECT_EQ(WordMatcher(word(j)).Matches(word(i)), Reference(a, b, true) == 0) << shapes[i].label << " / " << shapes[j].label;
      DataOptions.CaseFolding = 0;
      EXPECT_EQ(CompareWords(word(i), word(j)), Reference(a, b, false)) << shapes[i].label << " / " << shapes[j].label;
      EXPECT_EQ(WordMatcher(word(j)).Matches(word(i)), Reference(a, b, false) == 0) << shapes[i].label << " / " << shapes[j].label;
      DataOptions.CaseFolding = 1;
    }
  }
}

TEST_F(WordShapesTest, PiecesOfEveryShape) {
  for (size_t i = 0; i < shapes.size(); ++i) {
    const std::string& text = shapes[i].text;
    // The start may equal the length: no piece is cut then, but CopyWordChars must still report
    // the end position with nothing copied.
    for (size_t start = 0; start <= text.size(); ++start) {
      for (size_t count = 1; start + count <= text.size(); ++count) {
        Value sub = Substring(word(i), static_cast<uint16_t>(start), static_cast<uint16_t>(count), false);
        EXPECT_EQ(WordText(sub).bytes(), text.substr(start, count)) << shapes[i].label << " " << start << "+" << count;
      }
      // kToTheEnd sets no bound of its own, so the buffer must hold the longest shape; those have
      // 3 characters.
      uint8_t buf[16] = {};
      uint16_t read = CopyWordChars(word(i), static_cast<uint16_t>(start), buf, kToTheEnd);
      EXPECT_EQ(read, text.size()) << shapes[i].label;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), text.size() - start), text.substr(start)) << shapes[i].label;
      if (start < text.size()) {
        EXPECT_EQ(CopyWordChars(word(i), static_cast<uint16_t>(start), buf, 1), start + 1) << shapes[i].label;
        EXPECT_EQ(buf[0], uint8_t(text[start])) << shapes[i].label;
      }
    }
    // A count of 0 gives 0 and not the start position 1, and the null buffer is never written to.
    EXPECT_EQ(CopyWordChars(word(i), 1, nullptr, 0), 0) << shapes[i].label;
  }
}

// Joins each ordered pair, so each shape is met both as first and as second input, the empty word
// among them.
TEST_F(WordShapesTest, JoiningEveryShapeKeepsEveryCharacter) {
  for (size_t i = 0; i < shapes.size(); ++i) {
    for (size_t j = 0; j < shapes.size(); ++j) {
      PushOperand(word(i));
      PushOperand(word(j));
      Root joined(JoinWords(2));
      ASSERT_EQ(ErrorState.ErrorCode, 0);
      std::string want = shapes[i].text + shapes[j].text;
      EXPECT_EQ(WordText(joined).bytes(), want) << shapes[i].label << " + " << shapes[j].label;
      EXPECT_EQ(WordLength(joined), want.size()) << shapes[i].label << " + " << shapes[j].label;
      // A leading quote or colon of the result stays its leading character.
      if (!want.empty() && (want[0] == '"' || want[0] == ':') && WordLength(word(i)) && WordLength(word(j))) {
        // Checked only when both inputs have characters. With an empty one the result is the other
        // word itself, in whatever shape it already had.
        ASSERT_EQ(TagOf(joined), kTagJoinedWord) << shapes[i].label << " + " << shapes[j].label;
        EXPECT_EQ(GetU8(joined, joined_word::kLead), uint8_t(want[0]));
      }
    }
  }
}

// What a new word of the characters must be, the plain way: a joined word whose leading
// character is a leading quote or colon (else none) round a text word of the others,
// with the smallest capacity that holds them, made before the joined word.
void ExpectJoinedShape(Value w, const std::string& want, const std::string& label) {
  // A failed ASSERT leaves only this function; the calling loop goes on with its next case.
  ASSERT_EQ(TagOf(w), kTagJoinedWord) << label;
  const uint8_t lead = want[0] == '"' || want[0] == ':' ? uint8_t(want[0]) : 0;
  EXPECT_EQ(GetU8(w, joined_word::kLead), lead) << label;
  EXPECT_EQ(GetU16(w, joined_word::kLength), want.size()) << label;
  Value rest = GetRef(w, joined_word::kRest);
  // The characters left for the text word: "ab with its quote has length 3 and room 2. A lone
  // quote leaves room 0, and then there must be no rest at all.
  const size_t room = want.size() - (lead ? 1 : 0);
  if (room == 0) {
    EXPECT_FALSE(rest) << label;
    return;
  }
  ASSERT_TRUE(rest) << label;
  ASSERT_EQ(TagOf(rest), kTagWord) << label;
  EXPECT_EQ(GetU8(rest, word_node::kSubtype), kWordText) << label;
  EXPECT_EQ(GetU16(rest, word_node::kLength), room) << label;
  EXPECT_EQ(GetU16(rest, word_node::kCapacity), std::max<size_t>(room, word_node::kMinCapacity)) << label;
  const uint8_t* data = CellPtr(rest) + word_node::kData;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), room), want.substr(lead ? 1 : 0)) << label;
  // Bytes between the text and the smallest capacity must be zero. A longer text has no such spare
  // bytes, and the loop does not run.
  for (size_t i = room; i < word_node::kMinCapacity; ++i) EXPECT_EQ(data[i], 0) << label << " spare byte " << i;
  // Offsets tell the order of making only within one region, so words in different regions are not
  // compared.
  if (rest.selector() == w.selector()) {
    EXPECT_LT(rest.offset(), w.offset()) << label << ": the rest is made first";
  }
}

TEST_F(WordShapesTest, JoinedWordsOfTwoAndThreeInputsAreMadeThePlainWay) {
  for (size_t i = 0; i < shapes.size(); ++i) {
    for (size_t j = 0; j < shapes.size(); ++j) {
      for (int n : {2, 3}) {
        const std::string label = shapes[i].label + std::string(" + ") + shapes[j].label + (n == 3 ? " + text" : "");
        std::vector<size_t> picked = {i, j};
        // The third input is shape 0, the plain "abc".
        if (n == 3) picked.push_back(0);
        std::string want;
        int nonEmpty = 0;
        for (size_t k : picked) {
          PushOperand(word(k));
          want += shapes[k].text;
          // Only inputs with characters count, since they decide whether a new word is made or an
          // existing one returned.
          nonEmpty += !shapes[k].text.empty();
        }
        Root joined(JoinWords(n));
        ASSERT_EQ(ErrorState.ErrorCode, 0) << label;
        // A join that succeeds takes its inputs off the operand stack.
        EXPECT_EQ(OperandCount(), 0) << label;
        EXPECT_EQ(WordText(joined).bytes(), want) << label;
        if (nonEmpty >= 2) {
          ExpectJoinedShape(joined, want, label);
        } else if (nonEmpty == 1) {
          // The one word with characters is the result itself.
          bool found = false;
          // Looks for the same reference among the inputs; a copy with equal characters would not
          // do.
          for (size_t k : picked) found |= !shapes[k].text.empty() && joined.get() == word(k);
          EXPECT_TRUE(found) << label;
        } else {
          EXPECT_EQ(joined.get(), EmptyWord) << label;
        }
      }
    }
  }
}

// Each piece must be a new joined word, even one character or the whole word. Of :"x the piece 1+2
// gets the quote as lead and x as rest; of 2.5 the piece 0+1 gets no lead and the rest 2.
TEST_F(WordShapesTest, PiecesKeepingTheirLeadAreMadeThePlainWay) {
  for (size_t i = 0; i < shapes.size(); ++i) {
    const std::string& text = shapes[i].text;
    for (size_t start = 0; start < text.size(); ++start) {
      for (size_t count = 1; start + count <= text.size(); ++count) {
        const std::string label = shapes[i].label + std::string(" ") + std::to_string(start) + "+" + std::to_string(count);
        Root sub(Substring(word(i), static_cast<uint16_t>(start), static_cast<uint16_t>(count), true));
        ExpectJoinedShape(sub, text.substr(start, count), label);
      }
    }
    // The empty word is left out because size() - 1 would wrap round.
    if (!text.empty()) {
      EXPECT_EQ(WordText(WordButFirst(word(i))).bytes(), text.substr(1)) << shapes[i].label;
      EXPECT_EQ(WordText(WordHead(word(i), static_cast<uint16_t>(text.size() - 1))).bytes(),
                text.substr(0, text.size() - 1))
          << shapes[i].label;
    }
  }
}

TEST_F(WordShapesTest, JoiningFailsOnTheFirstBadInputAndLeavesTheInputs) {
  Root image(NewWordNode(kWordImage, 0));
  enum Input { kText, kList, kImage };
  struct Row {
    const char* label;
    std::vector<Input> inputs;
    uint16_t error;
  };
  // An image alone is no error; it is the mix with a word that fails. A list is refused as a
  // non-word even after an image, so the last row does not report a mix.
  const Row rows[] = {
      {"a list second", {kText, kList}, kErrorNeedsWord},
      {"a list first", {kList, kText}, kErrorNeedsWord},
      {"an image after a word", {kText, kImage}, kErrorImagesMixedWithWords},
      {"a word after an image", {kImage, kText}, kErrorImagesMixedWithWords},
      {"a list after an image", {kImage, kList}, kErrorNeedsWord},
  };
  for (const Row& row : rows) {
    // Each read afresh: a push may collect.
    for (Input in : row.inputs) PushOperand(in == kText ? word(0) : in == kList ? EmptyList : image.get());
    EXPECT_FALSE(JoinWords(static_cast<int>(row.inputs.size()))) << row.label;
    EXPECT_EQ(ErrorState.ErrorCode, row.error) << row.label;
    // A failed join leaves its inputs on the stack, unlike one that succeeds, so the test has to
    // drop them itself before the next row.
    EXPECT_EQ(OperandCount(), static_cast<int>(row.inputs.size())) << row.label;
    DropOperands(static_cast<int>(row.inputs.size()));
    ClearError();
  }
}

TEST_F(WordTest, JoiningPastTheLongestWordFails) {
  // No region holds a word of half the limit, so only three inputs or more pass it.
  std::string a(22000, 'a'), b(21767, 'b');
  // The sums are 65536 and 73767, against a limit of 65535. In 16 bits they would wrap to 0 and
  // 8231, so the check has to come before the length is cut to its field.
  for (size_t last : {size_t(21769), size_t(30000)}) {  // one past the limit, and more
    PushOperand(MakeWord(ByteString(a)));
    PushOperand(MakeWord(ByteString(b)));
    PushOperand(MakeWord(ByteString(std::string(last, 'c'))));
    EXPECT_FALSE(JoinWords(3)) << last;
    EXPECT_EQ(ErrorState.ErrorCode, kErrorWordTooLong) << last;
    EXPECT_EQ(OperandCount(), 3);
    DropOperands(3);
    ClearError();
  }
}

TEST_F(WordTest, JoiningIntoTheLongestWordARegionHolds) {
  // Together 31990 characters, below half the limit, so one region can still hold the result.
  std::string a(16000, 'a'), b(15990, 'b');
  PushOperand(MakeWord(ByteString(a)));
  PushOperand(MakeWord(ByteString(b)));
  Root joined(JoinWords(2));
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(WordText(joined).bytes(), a + b);
  EXPECT_EQ(WordLength(joined), a.size() + b.size());
}

// A plain TEST without the heap fixture: the statement runs in a child process, which sets up its
// own heap, and must end with exit code 99 and "101" in its error output.
TEST(WordDeathTest, NotAWordInsideAWalk) {
  EXPECT_EXIT(
      {
        InitHeap();
        InitValues();
        PushOperand(EmptyList);
        FirstChar(gHeap.stacks.stack);  // an operand cell is no word
      },
      ::testing::ExitedWithCode(99), "101");
}

}  // namespace
}  // namespace tav
