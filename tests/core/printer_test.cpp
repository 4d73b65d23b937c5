/*
 * Prints values with known contents and compares the characters that arrive, either with literal
 * text or by reading them back. Save-file output is quoted so that the reader can take it again,
 * while text-window output is raw, and the sinks installed in SetUp collect both. Flags, line
 * width, separator and limit live in the shared PrintOutput record, so a test sets them before it
 * prints and clears what the next step must not inherit. The round-trip tests send quoted text
 * through ParseLine or ReadBack and compare the two values with SameValue.
 */
#include "core/codes/error_numbers.h"
#include "core/syntax/printer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/data/lists.h"
#include "core/data/numbers.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/services/text_output.h"
#include "core/syntax/line_source.h"
#include "core/syntax/reader.h"
#include "tests/core/heap_fixture.h"
#include "tests/core/same_value.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::SameValue;

// Collects what the printer sends to the text window, the save file and the printto file in one
// string each. The sinks capture `this`, so they must not stay installed longer than the fixture
// lives.
class PrinterTest : public testing::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    ResetReader();
    ResetPrinter();
    PrintOutput.BoxBuffer.Clear();
    PrintOutput.DialogBuffer.Clear();
    // SetTextSink hands back the sink it replaces, which TearDown needs to restore the one of the
    // base fixture. The other two sinks are simply set to null there.
    oldWindow_ = SetTextSink([this](const ByteString& s) { window_ += s; });
    SetSaveFileSink([this](uint8_t c) { saved_ += c; });
    SetPrintToFileSink([this](uint8_t c) { printTo_ += c; });
  }
  void TearDown() override {
    SetTextSink(oldWindow_);
    SetSaveFileSink(nullptr);
    SetPrintToFileSink(nullptr);
    ResetPrinter();
    HeapTest::TearDown();
  }

  // The value printed (items without outer brackets) into the save file.
  std::string Saved(Value v, uint8_t flags = 0, uint16_t width = 0) {
    // The flags go back to 0 after printing, but the line width stays in PrintOutput until someone
    // sets it again; a further call sets its own. Extra flags are combined with kPrintToSaveFile,
    // so the text comes out quoted.
    saved_.clear();
    PrintOutput.PrintFlags = kPrintToSaveFile | flags;
    PrintOutput.LineWidth = width;
    PrintValue(v, false);
    PrintOutput.PrintFlags = 0;
    return saved_.bytes();
  }
  // The flags are left as the test set them, which lets OneItemPerLine choose its mode first and
  // then print through here.
  std::string Window(Value v, bool withBrackets) {
    window_.clear();
    PrintValue(v, withBrackets);
    return window_.bytes();
  }

  ByteString window_, saved_, printTo_;
  TextSink oldWindow_;
};

Value Text(const std::string& s) { return MakeWord(ByteString(s)); }

Value Joined(uint8_t lead, const std::string& rest) {
  // The length passed on counts the leading character as well: a quote in front of "(a" gives 3.
  Value r = Text(rest);
  return NewJoinedWord(lead, static_cast<uint16_t>(rest.size() + 1), r);
}

// Reads printed text (lines ended by CR LF) back as one command line from a file.
Value ReadBack(const std::string& text, std::string* problem) {
  // Succeeds only if the whole text forms one logical line: a CR LF that is not a continuation
  // ends the reading early and leaves lines over. `problem` is written only on failure, so the
  // caller has to pass in an empty string.
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // The piece after the last CR LF is added even when it is empty, so "a\r\n" counts as two lines
  // and would be reported as not being one logical line.
  lines.push_back(text.substr(start));
  size_t next = 0;
  FileLineSource file([&](ByteString* line) {
    if (next >= lines.size()) return false;
    *line = ByteString(lines[next++]);
    return true;
  });
  ScopedLineSource installed(kSourceCommandLine, &file);
  ClearError();
  Root list(ReadCommandLine());
  if (ErrorState.ErrorCode) *problem = "error " + std::to_string(ErrorState.ErrorCode);
  if (next != lines.size()) *problem = "not one logical line";
  return EmptyIfNil(list);
}

TEST_F(PrinterTest, QuotedWords) {
  struct Row {
    std::string word, quoted;
  };
  // A control character becomes a backslash and its decimal code, so a tab is \9. A dot closes the
  // code when a digit, dot or comma follows: tab and 5 give \9.5, because \95 would run the digits
  // together. Tab and tab need no dot, as the second backslash already ends the first code.
  const Row rows[] = {
      {"a+b", "a\\+b"}, {"-5", "-5"}, {"-x", "\\-x"}, {"+5+", "+5\\+"}, {"1e-5", "1e\\-5"},
      {"<>", "<>"}, {"<=", "<="}, {">=", ">="}, {"=<", "\\=\\<"}, {"[", "\\["},
      {"+", "+"}, {"(", "("}, {"\"", "\""}, {"~", "\\~"}, {" ", "\\ "}, {"a b", "a\\ b"},
      {"a\tb", "a\\9b"}, {"a\x01", "a\\1"}, {"\xe9\x7f", "\xe9\x7f"}, {":x", ":x"},
      {"\"a", "\\\"a"}, {"a\\b", "a\\\\b"}, {"a~", "a\\~"},
      // Escapes the reader needs beyond the obvious ones.
      {"<>a", "\\<\\>a"}, {">=3", "\\>\\=3"}, {"\\", "\\\\"}, {"", "\\0"},
      {"\t5", "\\9.5"}, {"\t.x", "\\9..x"}, {"\t,", "\\9.,"}, {"\t\t", "\\9\\9"},
  };
  for (const Row& row : rows) {
    saved_.clear();
    PrintOutput.PrintFlags = kPrintToSaveFile;
    PrintWord(Text(row.word));
    EXPECT_EQ(saved_.bytes(), row.quoted) << row.word;
    window_.clear();
    PrintOutput.PrintFlags = 0;
    PrintWord(Text(row.word));
    EXPECT_EQ(window_.bytes(), row.word) << "raw: " << row.word;
  }
}

TEST_F(PrinterTest, QuotedLeadingCharacters) {
  struct Row {
    uint8_t lead;
    std::string rest, quoted;
  };
  // Right behind the leading character, ( and < stand without a backslash, but a space, ~ or tab
  // still needs its escape. From the next character on operators are escaped too, so a quote with
  // <> gives "<\>.
  const Row rows[] = {
      {'"', "(a", "\"(a"},  {'"', "(a+b", "\"(a\\+b"}, {'"', " a", "\"\\ a"},
      {'"', "<>", "\"<\\>"}, {'"', "~[", "\"\\~\\["},   {'"', "\t1", "\"\\9.1"},
      {'"', "", "\""},       {':', "a+b", ":a\\+b"},    {':', "", ":"},
  };
  for (const Row& row : rows) {
    saved_.clear();
    PrintOutput.PrintFlags = kPrintToSaveFile;
    PrintWord(Joined(row.lead, row.rest));
    EXPECT_EQ(saved_.bytes(), row.quoted) << row.rest;
  }
}

TEST_F(PrinterTest, PrintQuotedGivesWordsTheirQuote) {
  struct Row {
    Value (*make)();
    std::string text;
  };
  // Plain words get a quote, while numbers and lists print without one. The empty word is a lone
  // quote, and a word that already starts with a quote gets a second one, with its own escaped.
  const Row rows[] = {
      {[] { return Text("abc"); }, "\"abc"},
      {[] { return Text("<>"); }, "\"<\\>"},
      {[] { return Text("5"); }, "5"},
      {[] { return IntegerWord(-5); }, "-5"},
      {[] { return EmptyWord; }, "\""},
      {[] { return Joined('"', "b"); }, "\"\\\"b"},
      {[] { return BuildValue("[a [b]]"); }, "[a [b]]"},
  };
  for (const Row& row : rows) {
    saved_.clear();
    PrintOutput.PrintFlags = kPrintToSaveFile;
    // A pending word separator makes the printer write a space first. The expected text begins
    // with that space, which shows that it comes before the added quote and not between the quote
    // and the word.
    PrintOutput.Separator = kSeparatorWord;
    PrintQuoted(row.make());
    EXPECT_EQ(saved_.bytes(), " " + row.text) << row.text;
  }
  window_.clear();
  PrintOutput.PrintFlags = kPrintToTextWindow;
  PrintOutput.Separator = kSeparatorNone;
  PrintQuoted(Text("abc"));
  EXPECT_EQ(window_.bytes(), "abc") << "the text window gets no quote";
}

TEST_F(PrinterTest, ListsAndSeparators) {
  struct Row {
    std::string value;
    bool withBrackets;
    std::string text;
  };
  // No space is written between a closing and an opening bracket, so [[a] [b]] gives [a][b], but a
  // word and a bracket are kept apart on either side. An empty list shows up only through its
  // brackets.
  const Row rows[] = {
      {"[[a] [b]]", false, "[a][b]"}, {"[a [b] c]", false, "a [b] c"},
      {"[a [b] c]", true, "[a [b] c]"}, {"[a [] b]", false, "a [] b"},
      {"[[]]", false, "[]"}, {"[]", false, ""}, {"[]", true, "[]"}, {"x", false, "x"},
  };
  for (const Row& row : rows) EXPECT_EQ(Window(BuildValue(row.value), row.withBrackets), row.text) << row.value;
  EXPECT_EQ(Window(Value(), true), "") << "null prints nothing";
}

TEST_F(PrinterTest, PrintInputsTakesTheDeepestFirst) {
  struct Row {
    std::vector<std::string> inputs;
    bool withBrackets, lineBreak;
    std::string text;
  };
  // Without the line break the inputs run together, with it they are parted by a space. In the
  // last row the empty list prints nothing, yet its separator remains, hence the space before CR
  // LF.
  const Row rows[] = {
      {{"1", "2"}, false, false, "12"},             // type 1 2
      {{"1", "2"}, false, true, "1 2\r\n"},         // print 1 2
      {{"[a b]", "c"}, true, true, "[a b] c\r\n"},  // show [a b] "c
      {{"[a b]", "[]"}, false, true, "a b \r\n"},   // print [a b] []
  };
  for (const Row& row : rows) {
    window_.clear();
    PushOperand(Text("below"));
    for (const std::string& v : row.inputs) PushOperand(BuildValue(v));
    PrintInputs(static_cast<int>(row.inputs.size()), row.withBrackets, row.lineBreak);
    EXPECT_EQ(window_.bytes(), row.text);
    EXPECT_EQ(WordText(PopOperand()), ByteString::Ascii("below")) << "exactly the inputs are dropped";
  }
}

TEST_F(PrinterTest, BreaksAtTheLineWidth) {
  Root words(BuildValue("[aaaa bbbb cccc dddd eeee]"));
  // The width is looked at between items, not inside them. After "aaaa bbbb" the column is 9,
  // still under 10, so cccc is added; at 14 the line is broken, and the separating space opens the
  // next line.
  EXPECT_EQ(Saved(words, 0, 10), "aaaa bbbb cccc ~\r\n dddd eeee");
  EXPECT_EQ(Saved(words, kPrintNoWidthMark, 10), "aaaa bbbb cccc\r\n dddd eeee");
  EXPECT_EQ(Saved(words, 0, 0), "aaaa bbbb cccc dddd eeee");
  // A word longer than the width is not cut: eleven characters go out at width 5, and the break
  // waits for the next item.
  EXPECT_EQ(Saved(BuildValue("[aaaaaaaaaaa [b c]]"), 0, 5), "aaaaaaaaaaa ~\r\n [b c]");
  PrintOutput.LineWidth = 5;
  EXPECT_EQ(Window(words, false), "aaaa bbbb cccc dddd eeee") << "the text window has no line width";
}

TEST_F(PrinterTest, RecordedLayoutComesBackAsLineBreaks) {
  const std::vector<std::string> lines = {"if :x [print 1 ~", "     print 2] ~", "  [stop] ~", "z"};
  std::string text;
  for (const std::string& l : lines) text += (text.empty() ? "" : "\r\n") + l;
  std::string problem;
  // Reading records where the source lines were broken and how they were indented. Width 0 is used
  // below, so each break in the output stems from that record and not from the line width.
  Root list(ReadBack(text, &problem));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(Saved(list, kPrintLayoutBreaks), text);
  EXPECT_EQ(Saved(list), "if :x [print 1 print 2][stop] z") << "without the flag no breaks";
}

// Found by fuzzing: a break after "[[" belongs to the inner list and must be written
// inside its bracket, or it reads back as the outer list's.
TEST_F(PrinterTest, ABreakAfterTwoOpenBracketsStaysWithTheInnerList) {
  const std::vector<std::string> texts = {
      "a [[ ~\r\n  b] c]",
      "[[[ ~\r\n x] ~\r\n  [ ~\r\n   y]]]",
      "[ ~\r\n [ ~\r\n  z]]",
  };
  for (const std::string& text : texts) {
    std::string problem;
    Root list(ReadBack(text, &problem));
    const std::string printed = Saved(list, kPrintLayoutBreaks);
    // One `problem` string serves both readings, since ReadBack touches it only when something
    // went wrong; a failure of the first reading is still seen at the end.
    Root again(ReadBack(printed, &problem));
    std::string why;
    EXPECT_TRUE(SameValue(list, again, true, &why)) << text << " printed " << printed << ": " << why;
    EXPECT_EQ(problem, "");
  }
}

TEST_F(PrinterTest, OneItemPerLine) {
  PrintOutput.PrintFlags = kPrintOnePerLine;
  // Only the top level is split into lines: [b c] stays on one line and loses its brackets. An
  // empty list still yields one line end.
  EXPECT_EQ(Window(BuildValue("[a [b c] d]"), false), "a\r\nb c\r\nd\r\n");
  EXPECT_EQ(Window(BuildValue("[]"), false), "\r\n");
  EXPECT_EQ(Window(BuildValue("x"), false), "x\r\n");
}

TEST_F(PrinterTest, NumbersImagesAndNames) {
  Root third(NumberWord(NumberRecord::Real(1.0L / 3)));
  const std::string formatted = NumberToText(third, true).bytes();
  const std::string full = NumberToText(third, false).bytes();
  // If both forms were equal, the comparisons below could not tell which of them was printed, so
  // the test stops here in that case.
  ASSERT_NE(formatted, full);
  EXPECT_EQ(Window(third, false), formatted);
  EXPECT_EQ(Saved(third), full) << "saved files keep every digit";
  // With this option set, the save file gets the shortened form that the text window shows.
  PrintOutput.FormatOption = 1;
  EXPECT_EQ(Saved(third), formatted);
  PrintOutput.FormatOption = 0;
  Root quotedNumber(NewJoinedWord('"', 0, third));
  EXPECT_EQ(Window(quotedNumber, false), "\"" + full) << "behind a leading character in full";
  EXPECT_EQ(Window(IntegerWord(-5), false), "-5");

  // The number in the printed form is what was added to kWordImage, here 3. Quoting does not
  // change this text.
  Root image(NewWordNode(kWordImage + 3, 12));
  EXPECT_EQ(Window(image, false), "{kauk\xeb 3}");
  EXPECT_EQ(Saved(image), "{kauk\xeb 3}");

  // A name record can be printed directly and appears as its name, escaped for the save file like
  // any other word.
  Root name(NewNameRecord());
  Value nameWord = Text("a+b");
  SetRef(name, name_record::kName, nameWord);
  EXPECT_EQ(Window(name, false), "a+b");
  EXPECT_EQ(Saved(name), "a\\+b");
}

TEST_F(PrinterTest, OutputLimitEndsWithAnEllipsis) {
  struct Row {
    std::string value;
    uint16_t limit;
    std::string text;
  };
  // One character less than the limit gets through, then the ellipsis follows at once. With limit
  // 5, "abcd" therefore gets an ellipsis although nothing was cut, while "abc" stays as it is.
  const Row rows[] = {
      {"abcdefgh", 5, "abcd ..."}, {"abcd", 5, "abcd ..."}, {"abc", 5, "abc"},
      {"[abc def]", 6, "abc d ..."}, {"[a [b [c d]] e]", 6, "a [b  ..."},
  };
  for (const Row& row : rows) {
    PrintOutput.OutputLimit = row.limit;
    EXPECT_EQ(Window(BuildValue(row.value), false), row.text) << row.value;
    // Printing puts the limit back to 0, meaning no limit, even for "abc", which never reached it.
    // A limit thus holds for one value and must be set again for the next.
    EXPECT_EQ(PrintOutput.OutputLimit, 0);
  }
}

TEST_F(PrinterTest, ValueToStringLimit) {
  EXPECT_EQ(ValueToString(BuildValue("[a [b c]]")), ByteString::Ascii("a [b c]"));
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  const std::string fits(252, 'f');
  EXPECT_EQ(ValueToString(Text(fits)).bytes(), fits);
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  // 253 is the first length refused, one above the 252 that passed. The result is still usable:
  // its first 253 characters are the word's own, and it is filled up to kValueStringLimit.
  for (size_t length : {253, 300}) {
    ClearError();
    Root word(Text(std::string(length, 'g')));
    ByteString text = ValueToString(word);
    EXPECT_EQ(ErrorState.ErrorCode, kErrorBadTextLength) << length;
    EXPECT_EQ(ErrorState.ErrorDatum, word.get());
    EXPECT_EQ(text.size(), kValueStringLimit);
    EXPECT_EQ(text.substr(0, 253).bytes(), std::string(253, 'g'));
  }
  EXPECT_EQ(PrintOutput.PrintFlags, 0);
}

TEST_F(PrinterTest, CaptureAndBuffersStopAtTheirLimits) {
  // The last of the 10005 characters differs from the rest, so the checks can tell whether surplus
  // characters are dropped or written over the last place.
  const std::string longText = std::string(10004, 'a') + "z";
  CaptureOutput();
  PrintValue(Text(longText), false);
  EXPECT_EQ(PrintOutput.CaptureText.size(), kCaptureLimit);
  // The caller gets one character fewer than the full capture text holds, and ending the capture
  // also clears the flags.
  EXPECT_EQ(EndCaptureOutput().size(), kCaptureLimit - 1);
  EXPECT_EQ(PrintOutput.PrintFlags, 0);

  PrintOutput.PrintFlags = kPrintToBoxBuffer;
  PrintValue(Text(longText), false);
  ASSERT_EQ(PrintOutput.BoxBuffer.Text().size(), kPrintBufferLimit);
  EXPECT_EQ(PrintOutput.BoxBuffer.Text()[kPrintBufferLimit - 1], 'z') << "the last character overwrites";
  EXPECT_EQ(PrintOutput.BoxBuffer.Text()[kPrintBufferLimit - 2], 'a');

  EXPECT_EQ(PrintToDialogBuffer(BuildValue("[a [b]]")), ByteString::Ascii("a [b]"));
  EXPECT_EQ(PrintOutput.PrintFlags, 0);
}

TEST_F(PrinterTest, EachDestination) {
  enum Where { kWindow, kCapture, kSave, kBox, kDialog };
  struct Row {
    uint8_t flags;
    Where where;
    std::string text;
  };
  // The values 0 to 7 cover each combination of the three low bits. Those containing 2 print
  // quoted, and 7 ends up in the box buffer just as 6 does, although 5 goes to the dialog buffer.
  const Row rows[] = {
      {0, kWindow, "a+b"}, {1, kCapture, "a+b"}, {2, kSave, "a\\+b"}, {3, kCapture, "a\\+b"},
      {4, kBox, "a+b"},    {5, kDialog, "a+b"},  {6, kBox, "a\\+b"},  {7, kBox, "a\\+b"},
  };
  for (const Row& row : rows) {
    window_.clear();
    saved_.clear();
    PrintOutput.CaptureText.clear();
    PrintOutput.BoxBuffer.Clear();
    PrintOutput.DialogBuffer.Clear();
    PrintOutput.PrintFlags = row.flags;
    PrintValue(Text("a+b"), false);
    PrintOutput.PrintFlags = 0;
    // The order has to match the enum Where, because `w` indexes this array and is compared with
    // the row's destination. The places not named in the row must stay empty.
    const ByteString* places[] = {&window_, &PrintOutput.CaptureText, &saved_, &PrintOutput.BoxBuffer.Text(), &PrintOutput.DialogBuffer.Text()};
    for (int w = kWindow; w <= kDialog; ++w) {
      EXPECT_EQ(places[w]->bytes(), w == row.where ? row.text : "") << int(row.flags) << " at " << w;
    }
  }

  PrintOutput.PrintDestination = 1;
  window_.clear();
  PrintValue(Text("to file"), false);
  EXPECT_EQ(printTo_.bytes(), "to file");
  EXPECT_EQ(window_.bytes(), "");
  SetPrintToFileSink(nullptr);
  PrintValue(Text("no file"), false);
  EXPECT_EQ(window_.bytes(), "no file") << "without a printto file the window gets it";
  PrintOutput.PrintDestination = 0;
  // Without a save-file sink the characters are lost, unlike printto output, which falls back to
  // the text window; the window therefore still holds "no file".
  SetSaveFileSink(nullptr);
  PrintOutput.PrintFlags = kPrintToSaveFile;
  PrintValue(Text("dropped"), false);
  PrintOutput.PrintFlags = 0;
  EXPECT_EQ(window_.bytes(), "no file");
}

TEST_F(PrinterTest, ColumnAndLimitCounting) {
  PrintString(ByteString::Ascii("ab\r\ncd"));
  EXPECT_EQ(PrintOutput.Column, 2);
  // A limit of 1 counts as already used up, so the next character is dropped.
  PrintOutput.OutputLimit = 1;
  OutputChar('x');
  EXPECT_EQ(PrintOutput.Column, 2) << "a dropped character does not move the column";
  EXPECT_EQ(window_.bytes(), "ab\r\ncd");
  PrintOutput.OutputLimit = 0;
  NewLine();
  EXPECT_EQ(PrintOutput.Column, 0);
  EXPECT_EQ(PrintOutput.Separator, kSeparatorNone);
}

TEST_F(PrinterTest, PropertyListsOnePairALine) {
  PrintOutput.PrintFlags = kPrintToSaveFile;
  // A name without a value at the end is left out, and the last pair gets no line end. The call
  // also sets the line width and leaves it set, as the last check shows.
  PrintPropertyList(BuildValue("[colour red size [5 6] dangling]"));
  PrintOutput.PrintFlags = 0;
  EXPECT_EQ(saved_.bytes(), "colour red\r\nsize [5 6]");
  EXPECT_EQ(PrintOutput.LineWidth, kPropertyListLineWidth);
}

TEST_F(PrinterTest, QuotedWordTextReadsBackAsOneWord) {
  for (const std::string& name : {std::string("c:\\logo\\my file.lgo"), std::string("[x];y(1)~"),
                                  std::string("a\"b:c"), std::string("<>"), std::string("")}) {
    ByteString quoted = QuotedWordText(ByteString(name));
    // QuotedWordText supplies the quote itself, so the text can follow a command directly. Two
    // items must result: `load` and one word, whatever spaces, brackets or semicolons the name
    // holds.
    Value list = ParseLine(ByteString::Ascii("load ") + quoted);
    ASSERT_EQ(CountOf(list), 2) << quoted.bytes();
    EXPECT_EQ(WordText(ListFirst(ListNext(list))).bytes(), "\"" + name) << quoted.bytes();
  }
  EXPECT_EQ(QuotedWordText(ByteString::Ascii("c:\\a b")).bytes(), "\"c:\\\\a\\ b");
}

// A turtle record: a cell of a kind that no word or list is. Allocates.
Value NewTurtleCell() {
  Value t = CleanIfNeeded(turtle::kSize, Chain::kCells);
  std::memset(CellPtr(t), 0, turtle::kSize);
  // The tag lies inside the range that was just zeroed, so it has to be written after the memset.
  SetU8(t, 0, kTagTurtle);
  return t;
}

TEST_F(PrinterTest, UnknownCellsAreInternalErrors) {
  // EXPECT_EXIT runs the statement in a child process, so the exit with code 99 does not end the
  // test program.
  EXPECT_EXIT(PrintWord(NewTurtleCell()), ::testing::ExitedWithCode(99), "");
  EXPECT_EXIT(PrintElement(NewListCell(0, NewTurtleCell(), Value())), ::testing::ExitedWithCode(99), "");
}

// Every word of one and two characters over the characters that matter to the reader,
// alone, behind a quote or colon and in a list, printed quoted and read back from a
// string and from a file. NUL and code 2 are left out: a
// NUL ends a line and code 2 is the continuation mark, so the reader never makes either.
TEST_F(PrinterTest, AwkwardWordsReadBackUnchanged) {
  const std::string alphabet = std::string(" \"()*+-/;<=>[\\]~:.,05ae\t\x01\x0d\x7f\xe9");
  // Under the collection stress the point is the references, not the quoting: fewer pairs.
  const std::string second = HeapStressMode() ? std::string(" \"+<[\\~5\t") : alphabet;
  std::vector<std::string> words;
  for (char a : alphabet) {
    words.push_back(std::string(1, a));
    for (char b : second) words.push_back(std::string{a, b});
  }
  if (!HeapStressMode()) {
    // Three-character words show escapes that depend on both neighbours. They use a set of 13
    // characters, which keeps them to 2197 words.
    const std::string few = " \"+-<=>[\\~.5\t";
    for (char a : few)
      for (char b : few)
        for (char c : few) words.push_back(std::string{a, b, c});
  }
  for (const std::string& w : words) {
    PushOperand(Text("x"));
    PushOperand(Text(w));
    PushOperand(Joined('"', w));
    PushOperand(Joined(':', w));
    PushOperand(Text(w));
    // Takes the copy of the word pushed just before, so [w] becomes the fifth of the six items
    // that MakeList(6) collects.
    PushOperand(MakeList(1));
    PushOperand(Text("y"));
    Root list(MakeList(6));  // [x w "w :w [w] y]
    const std::string text = Saved(list);
    std::string why, problem;
    Root fromString(ParseLine(ByteString(text)));
    EXPECT_TRUE(SameValue(list, fromString, false, &why)) << "word \"" << w << "\" printed as " << text << ": " << why;
    EXPECT_EQ(ErrorState.ErrorCode, 0) << text;
    Root fromFile(ReadBack(text, &problem));
    EXPECT_TRUE(SameValue(list, fromFile, false, &why)) << "from a file: " << text << ": " << why;
    EXPECT_EQ(problem, "") << text;
  }
}

// Random lines read, printed quoted (with the layout, and with a line width) and read
// again give the same value; printing that value again gives the same text.
TEST_F(PrinterTest, RandomLinesRoundTrip) {
  const std::string alphabet = " \"()*+-/;<=>[[]]\\~~:.,0159aeE\t\x01\x7f\xe9";
  // The seed is fixed, and the sequence of this generator is laid down by the standard, so a
  // failing line comes up again on the next run.
  std::mt19937 random(20240917);
  const int count = HeapStressMode() ? 30 : 600;
  for (int i = 0; i < count; ++i) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 60);
    for (int k = 0; k < length; ++k) {
      text += random() % 12 == 0 ? std::string("\r\n") : std::string(1, alphabet[random() % alphabet.size()]);
    }
    std::string problem;
    // Errors of this first reading are not checked, because random text may well be malformed.
    // Whatever value came out of it must then print as text that reads without error.
    Root read(ReadBack(text, &problem));
    for (uint16_t width : {uint16_t(0), uint16_t(7)}) {
      const std::string printed = Saved(read, kPrintLayoutBreaks, width);
      std::string again;
      Root back(ReadBack(printed, &again));
      EXPECT_EQ(again, "") << printed;
      std::string why;
      // At width 7 the printer adds line breaks of its own, so the stricter comparison, and the
      // check that a second printing gives the same text, apply only at width 0.
      EXPECT_TRUE(SameValue(read, back, width == 0, &why)) << "input " << text << " printed " << printed << ": " << why;
      EXPECT_TRUE(ValuesEqual(read, back));
      if (width == 0) {
        EXPECT_EQ(Saved(back, kPrintLayoutBreaks), printed);
      }
    }
  }
}

TEST_F(PrinterTest, DeepListsPrintWithoutNativeDepth) {
  // A printer or reader that called itself for each bracket level would use up the native stack at
  // this depth.
  const int depth = HeapStressMode() ? 300 : 50000;
  std::string text = std::string(depth, '[') + "a" + std::string(depth, ']');
  std::string problem;
  Root list(ReadBack(text, &problem));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(Saved(list), text);
  EXPECT_EQ(ValueToString(list).size(), kValueStringLimit);
}

}  // namespace
}  // namespace tav
