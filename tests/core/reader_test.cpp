/*
 * Feeds text to the reader and compares the lists it builds. Strings go in through ParseLine,
 * ParseString and ParseText; file text goes through a Lines object, which installs itself as the
 * command-line source and hands ReadCommandLine one physical line at a time. Items then shows the
 * text of the tokens and Layouts the line breaks recorded in the cells. Reader mode, current line,
 * error code and decimal separator are shared state that tests change. File text and string text
 * differ in how control characters, length and continued lines are treated.
 */
#include "core/syntax/reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/syntax/line_source.h"
#include "tests/core/heap_fixture.h"

namespace tav {
namespace {

using testing::DescribeValue;

class ReaderTest : public testing::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ResetReader();
  }
  // Undone here and not in the tests, so that the separator and the hook are restored even when a
  // test leaves early.
  void TearDown() override {
    DataOptions.DecimalSeparator = '.';
    SetParseListEndHook(nullptr);
    HeapTest::TearDown();
  }
};

// The top-level items of a list: words by their exact text, lists in the fixture's
// notation.
std::vector<std::string> Items(Value list) {
  std::vector<std::string> out;
  // The empty list has no first item, so it is caught before the loop, which ends at a null next
  // cell.
  if (IsEmptyList(list)) return out;
  for (Value c = list; c; c = ListNext(c)) {
    Value item = ListFirst(c);
    out.push_back(IsWord(item) ? WordText(item).bytes() : DescribeValue(item));
  }
  return out;
}

// The layout byte is 0 for an item on the same line as the one before it, otherwise the indent of
// its line plus one: 5 blanks give 6, and a break without indent gives 1.
std::vector<uint8_t> Layouts(Value list) {
  std::vector<uint8_t> out;
  if (IsEmptyList(list)) return out;
  for (Value c = list; c; c = ListNext(c)) out.push_back(GetU8(c, list_cell::kLayout));
  return out;
}

// n counts from 0 and must be below the length of the list; the end is not checked.
Value Item(Value list, int n) {
  while (n-- > 0) list = ListNext(list);
  return ListFirst(list);
}

// Lines of a file being loaded.
struct Lines {
  explicit Lines(std::vector<std::string> l) : lines(std::move(l)) {}
  std::vector<std::string> lines;
  size_t next = 0;
  // The lambda holds this, so a Lines object must stay where it was built; a copy would go on
  // reading the lines of the first object.
  FileLineSource source{[this](ByteString* line) {
    if (next >= lines.size()) return false;
    *line = ByteString(lines[next++]);
    return true;
  }};
  // Declared last so that it is destroyed first: the source is taken out of use before it and its
  // lines are gone.
  ScopedLineSource installed{kSourceCommandLine, &source};
};

ByteString Bytes(const std::string& s) { return ByteString(s); }

// A minus joins the number behind it after a blank or a bracket, as in print 3 -5 and [a]-5. After
// a number, an operator or an opening parenthesis it stands alone, so 3-5 gives three tokens. It
// also belongs to a number as the sign of its exponent: 1e-5 is one token, but the second e of
// 1e5e-3 is no exponent and the minus splits off.
TEST_F(ReaderTest, TokensOfOneLine) {
  struct Row {
    std::string line;
    std::vector<std::string> items;
  };
  // A backslash with digits gives the character of that code and swallows one decimal separator
  // after it, so \65.5 is A5 and \65.. is A and a point. A third digit that would pass 255 is
  // dropped: \300 gives code 30 and \256 gives 25. Code 0 adds no character and code 2 gives a
  // tilde. Before a blank or a bracket the backslash makes that character part of the word.
  const Row rows[] = {
      {"print -5", {"print", "-5"}},
      {"print 3-5", {"print", "3", "-", "5"}},
      {"print 3 -5", {"print", "3", "-5"}},
      {"(-5)", {"(", "-", "5", ")"}},
      {"[-5] [a]-5", {"[-5]", "[a]", "-5"}},
      {"3+-5", {"3", "+", "-", "5"}},
      {"-a +", {"-", "a", "+"}},
      {"1e-5 2.5E+3 1e5e-3", {"1e-5", "2.5E+3", "1e5e", "-", "3"}},
      {"1.5.3 12abc 7.", {"1.5.3", "12abc", "7."}},
      {"a+b a-b a*b a/b a;b a=b a(b)", {"a", "+", "b", "a", "-", "b", "a", "*", "b", "a", "/", "b",
                                        "a", ";", "b", "a", "=", "b", "a", "(", "b", ")"}},
      {"<> <= >= =< <5 <-5 ><", {"<>", "<=", ">=", "=", "<", "<", "5", "<", "-", "5", ">", "<"}},
      {"a:b a.b a,b a~b a ~ b", {"a:b", "a.b", "a,b", "a~b", "a", "~", "b"}},
      {"\\[ a\\ b \\\\ \\\"", {"[", "a b", "\\", "\""}},
      {"\\65.5 \\65x \\300 \\256 \\9", {"A5", "Ax", "\x1e", "\x19", "\t"}},
      {"\\0 \\0a \\2 \\65..", {"", "a", "~", "A."}},
      {"a\\", {"a"}},
      {"\\", {""}},
      {"\\~", {"~"}},
      {"\"( \"+5 \"\\[ \"a\"b \"[", {"\"(", "\"+5", "\"[", "\"a", "\"b", "\"", "[]"}},
      {"\" a", {"\"", "a"}},
      {"a\"b :x : x:", {"a", "\"b", ":x", ":", "x:"}},
      {"\x01" "a\x01" "b \x01 c", {"a\x01" "b", "c"}},
      {"a\tb", {"a\tb"}},
  };
  // In the rows with quotes, a quote starts a new token even within a word, so "a"b is two words.
  // An operator or parenthesis straight after the quote joins the word, as in "( and "+5, but an
  // unescaped [ still opens a list.
  for (const Row& row : rows) {
    Value list = ParseLine(Bytes(row.line));
    EXPECT_EQ(ErrorState.ErrorCode, 0) << row.line;
    EXPECT_EQ(Items(list), row.items) << row.line;
  }
}

// The node keeps a leading quote or colon apart from the text behind it, while its length counts
// both: :abc has the lead :, length 4 and the rest abc. A lone quote has length 1 and an empty
// rest.
TEST_F(ReaderTest, WordsAreJoinedWordsWithTheirLeadSplitOff) {
  struct Row {
    std::string line;
    uint8_t lead;
    std::string rest;
  };
  const Row rows[] = {
      {"abc", 0, "abc"}, {"\"abc", '"', "abc"}, {":abc", ':', "abc"}, {"\"", '"', ""},
      {"\\\"a", '"', "a"},  // an escaped quote still leads the word
      {"123", 0, "123"},
  };
  for (const Row& row : rows) {
    Value w = ListFirst(ParseLine(Bytes(row.line)));
    ASSERT_EQ(TagOf(w), kTagJoinedWord) << row.line;
    EXPECT_EQ(GetU8(w, joined_word::kLead), row.lead) << row.line;
    EXPECT_EQ(GetU16(w, joined_word::kLength), (row.lead ? 1 : 0) + row.rest.size()) << row.line;
    Value rest = GetRef(w, joined_word::kRest);
    ASSERT_EQ(TagOf(rest), kTagWord);
    EXPECT_EQ(GetU8(rest, word_node::kSubtype), kWordText) << "numbers stay text: " << row.line;
    EXPECT_EQ(WordText(rest).bytes(), row.rest) << row.line;
  }
  EXPECT_EQ(ListFirst(ParseLine(Bytes("\\"))), EmptyWord) << "an empty token is the empty word";
}

TEST_F(ReaderTest, DecimalSeparatorEndsNumbersAndEscapes) {
  // With a comma as separator 1,5e-3 stays one number. In an escape the point still works beside
  // it: \65,5 and \65.5 both give A5.
  DataOptions.DecimalSeparator = ',';
  EXPECT_EQ(Items(ParseLine(Bytes("1,5e-3 \\65,5 \\65.5"))),
            (std::vector<std::string>{"1,5e-3", "A5", "A5"}));
}

TEST_F(ReaderTest, BracketsNestAndCloseAtTheEndOfTheLine) {
  struct Row {
    std::string line;
    std::string list;
    uint16_t error;
  };
  // A bracket left open is closed at the end of the line without an error. A stray closing one
  // ends the reading: the items before it are kept, those after it are lost, and the error is set.
  const Row rows[] = {
      {"a [b [c d] e] f", "[a [b [c d] e] f]", 0},
      {"[] [[]] x", "[[] [[]] x]", 0},
      {"print [a [b", "[print [a [b]]]", 0},
      {"print a] b", "[print a]", kErrorStrayCloseBracket},
      {"] x [y", "[]", kErrorStrayCloseBracket},
      {"[a]] b", "[[a]]", kErrorStrayCloseBracket},
  };
  for (const Row& row : rows) {
    ClearError();
    Value list = ParseLine(Bytes(row.line));
    EXPECT_EQ(DescribeValue(list), row.list) << row.line;
    EXPECT_EQ(ErrorState.ErrorCode, row.error) << row.line;
  }
  ClearError();
  Value empties = ParseLine(Bytes("[] [[]]"));
  EXPECT_EQ(ListFirst(empties), EmptyList) << "empty brackets give the permanent empty list";
  EXPECT_EQ(ParseLine(Bytes("   ")), EmptyList);
}

TEST_F(ReaderTest, CommandLinesContinueAfterATildeAndRecordTheLayout) {
  // Blanks after the third tilde do not stop it from continuing, and the empty line then ends the
  // command. The second print sits behind 5 blanks and [stop] behind 2, which gives the layouts 6
  // and 3. In a ~ ~ the last tilde continues the line and the first is a word.
  Lines file({"if :x [print 1 ~", "     print 2] ~", "  [stop] ~  ", "", "next ~b", "a ~ ~", "~", "z"});
  Value first = ReadCommandLine();
  EXPECT_EQ(DescribeValue(first), "[if :x [print 1 print 2] [stop]]");
  EXPECT_EQ(Layouts(first), (std::vector<uint8_t>{0, 0, 0, 3}));
  EXPECT_EQ(Layouts(Item(first, 2)), (std::vector<uint8_t>{0, 0, 6, 0}));
  Value second = ReadCommandLine();
  EXPECT_EQ(Items(second), (std::vector<std::string>{"next", "~b"})) << "a tilde before text is a character";
  Value third = ReadCommandLine();
  EXPECT_EQ(Items(third), (std::vector<std::string>{"a", "~", "z"}));
  EXPECT_EQ(Layouts(third), (std::vector<uint8_t>{0, 0, 1})) << "a line of a tilde alone continues too";
  // The lines are used up, but the source learns that from a read that fails, so Ended turns true
  // with the next call.
  EXPECT_FALSE(file.source.Ended());
  EXPECT_FALSE(ReadCommandLine());
  EXPECT_TRUE(file.source.Ended());
}

TEST_F(ReaderTest, ABracketAfterABreakCarriesTheLayout) {
  // The break before "[" belongs to the cell that holds the list, and so does a break
  // straight after "[": the first item of an inner list is never on a line of its own.
  Lines file({"a ~", "  [b ~", "   c] [ ~", " d]"});
  Value list = ReadCommandLine();
  EXPECT_EQ(DescribeValue(list), "[a [b c] [d]]");
  // The list [b c] has 3 for the 2 blanks before it. The list [d] has 2 for the 1 blank before d,
  // because the break behind its bracket moves out to it, and d itself has 0.
  EXPECT_EQ(Layouts(list), (std::vector<uint8_t>{0, 3, 2}));
  EXPECT_EQ(Layouts(Item(list, 1)), (std::vector<uint8_t>{0, 4}));
  EXPECT_EQ(Layouts(Item(list, 2)), (std::vector<uint8_t>{0}));
}

TEST_F(ReaderTest, IndentIsCappedAndTheTildeEscapeDoesNotContinue) {
  Lines file({"a ~", std::string(300, ' ') + "b", "c \\~", "d"});
  Value list = ReadCommandLine();
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));
  // The layout is a single byte, which could not hold an indent of 300.
  EXPECT_EQ(Layouts(list), (std::vector<uint8_t>{0, kMaxContinuationIndent}));
  EXPECT_EQ(Items(ReadCommandLine()), (std::vector<std::string>{"c", "~"}));
  EXPECT_EQ(Items(ReadCommandLine()), (std::vector<std::string>{"d"}));
}

TEST_F(ReaderTest, FileLinesReadControlCharactersAsBlanks) {
  // The literals are split after \x01 because a hex escape takes in the hex digits that follow,
  // and \x01c would be one character. The tab after the tilde counts as a blank too, so the line
  // still continues.
  Lines file({std::string("a\tb\x01" "c") + '\0' + "d ~\t", "e"});
  EXPECT_EQ(Items(ReadCommandLine()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // The same text from a string keeps them, and ends at the NUL.
  EXPECT_EQ(Items(ParseString(ByteString(std::string("a\tb\x01" "c") + '\0' + "d"))),
            (std::vector<std::string>{"a\tb\x01" "c"}));
}

TEST_F(ReaderTest, AStringHasNoContinuedLine) {
  // A tilde at the end is dropped although there is no next line to join; with text behind it, it
  // stays a word.
  EXPECT_EQ(Items(ParseLine(Bytes("a ~  "))), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Items(ParseLine(Bytes("a ~\t"))), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Items(ParseLine(Bytes("a ~  b"))), (std::vector<std::string>{"a", "~", "b"}));
}

TEST_F(ReaderTest, StringParsersKeepTheCurrentLine) {
  // Set by hand as if a file line were being read. Parsing a string in between must leave it
  // alone, or the rest of that line would be lost; the source kind, in contrast, stays at
  // kSourceString.
  LineReader.LineBuffer = Bytes("kept line");
  LineReader.LineFromFile = true;
  EXPECT_EQ(Items(ParseLine(Bytes("other ~"))), (std::vector<std::string>{"other"}));
  EXPECT_EQ(LineReader.LineBuffer, Bytes("kept line"));
  EXPECT_TRUE(LineReader.LineFromFile);
  EXPECT_EQ(LineReader.InputSourceKind, kSourceString);
}

TEST_F(ReaderTest, LengthLimits) {
  // ParseLine takes 9999 characters and stops at a carriage return or NUL.
  Value cut = ListFirst(ParseLine(ByteString(std::string(10005, 'a'))));
  EXPECT_EQ(WordLength(cut), kParseLineLimit);
  EXPECT_EQ(Items(ParseLine(Bytes("a\rb c"))), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Items(ParseLine(ByteString(std::string("a\0b", 3)))), (std::vector<std::string>{"a"}));
  // ParseString takes 255.
  EXPECT_EQ(WordLength(ListFirst(ParseString(ByteString(std::string(300, 'b'))))), kParseStringLimit);
  // A word keeps 10000 characters; further ones overwrite the last.
  Lines file({std::string(9999, 'x') + "yz! next"});
  Value list = ReadCommandLine();
  ByteString word = WordText(ListFirst(list));
  EXPECT_EQ(word.size(), kTokenLimit);
  // The word has 10002 characters. The y takes the last place, then z and ! replace it in turn.
  EXPECT_EQ(word[9998], 'x');
  EXPECT_EQ(word[9999], '!');
  EXPECT_EQ(Items(ListNext(list)), (std::vector<std::string>{"next"})) << "the word after it is kept";
}

TEST_F(ReaderTest, ParseTextGivesTheEmptyListOnError) {
  SetError(7);
  EXPECT_EQ(ParseText(ByteString()), EmptyList);
  EXPECT_EQ(ErrorState.ErrorCode, 0) << "the error state is cleared first";
  // ParseLine would return the list [a] here; ParseText gives up the items before the stray
  // bracket as well.
  EXPECT_EQ(ParseText(Bytes("a] b")), EmptyList);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStrayCloseBracket) << "the error stays set";
  EXPECT_EQ(Items(ParseText(Bytes("a b"))), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

TEST_F(ReaderTest, BlankSeparatedModes) {
  struct Row {
    uint8_t mode;
    std::string line;
    std::vector<std::string> items;
  };
  // In the two blank-word modes operators, quotes and backslashes are plain text, while brackets
  // still make lists. The Keep mode uses up one blank as the separator and puts the others in
  // front of the next word: three blanks before c give two blanks and c. The rest-of-line mode
  // makes one word without the outer blanks, drops the \x01, ends at a tab and gives no item for a
  // blank line.
  const Row rows[] = {
      {kReadBlankWords, "  a  b+c \\x [d  e]f ", {"a", "b+c", "\\x", "[d e]", "f"}},
      {kReadBlankWords, "a\x01" "b\tc ~", {"a", "b", "c", "~"}},
      {kReadBlankWords, "\"q :v", {"\"q", ":v"}},
      {kReadBlankWordsKeep, "a  b   c", {"a", " b", "  c"}},
      {kReadBlankWordsKeep, "  a [x]  y   ", {"  a", "[x]", " y"}},
      {kReadBlankWordsKeep, "a\t  b", {"a", "  b"}},
      {kReadRestOfLine, "  one [two]  \"three \x01" "four  ", {"one [two]  \"three four"}},
      {kReadRestOfLine, "a b\tc d", {"a b"}},
      {kReadRestOfLine, "   ", {}},
  };
  for (const Row& row : rows) {
    LineReader.ReaderMode = row.mode;
    EXPECT_EQ(Items(ParseLine(Bytes(row.line))), row.items) << int(row.mode) << ": " << row.line;
    EXPECT_EQ(LineReader.ReaderMode, kReadLogo) << "ParseLine sets the mode back";
  }
}

int gHookCalls = 0;

TEST_F(ReaderTest, EveryParseEndsWithTheHook) {
  gHookCalls = 0;
  SetParseListEndHook([] { ++gHookCalls; });
  ParseLine(Bytes("a b"));
  // This parse stops at a stray bracket, and the hook must run for it too.
  ParseString(Bytes("] x"));
  EXPECT_EQ(gHookCalls, 2);
}

TEST_F(ReaderTest, DeepNestingCostsNoNativeDepth) {
  const int depth = HeapStressMode() ? 300 : 50000;
  // The text is about 75000 characters long, which ParseLine would cut at 9999, so it comes from a
  // file line. Half of the brackets are closed before y, and the others close at the end of the
  // line.
  Lines file({std::string(depth, '[') + "x" + std::string(depth / 2, ']') + " y"});
  Root list(ReadCommandLine());
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  int levels = 0;
  Value v = list;
  while (IsList(v)) {
    ASSERT_FALSE(IsEmptyList(v));
    ++levels;
    // The outermost list is level 1, so the list opened by bracket number depth / 2 is level depth
    // / 2 + 1. It is the innermost one still open when y is read, so y follows its first item.
    if (levels == depth / 2 + 1) {
      EXPECT_EQ(Items(ListNext(v)), (std::vector<std::string>{"y"}));
    }
    v = ListFirst(v);
  }
  EXPECT_EQ(levels, depth + 1);
  EXPECT_EQ(WordText(v), Bytes("x"));
}

TEST_F(ReaderTest, WithoutACommandLineSourceLinesAreEmpty) {
  EXPECT_FALSE(ReadCommandLine());
  EXPECT_EQ(LineReader.InputSourceKind, kSourceCommandLine);
}

}  // namespace
}  // namespace tav
