/*
 * Drives the text primitives as a program would, by running Logo lines and comparing the output
 * and the error code, then looking into TextIo, the console double or the files written. Output
 * goes to the text window, a file, the clipboard or a box variable; input comes from the keyboard,
 * a file, the clipboard or a variable. PrintToMode and ReadFromMode hold the redirection, and 0 in
 * them is the window and the keyboard. The last tests call the line sources beneath the reader
 * directly, with typed lines and with an input file.
 */
#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/primitives/text_io.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/names/click_input.h"
#include "core/names/name_tree.h"
#include "core/names/workspace_names.h"
#include "core/primitives/redirection.h"
#include "core/services/halt_request.h"
#include "core/syntax/line_source.h"
#include "core/syntax/procedure_definition.h"
#include "core/syntax/reader.h"
#include "platform/host_path.h"
#include "platform/temp_files.h"
#include "tests/core/eval_fixture.h"
#include "tests/core/service_doubles.h"
#include "tests/platform/scratch_folder.h"

namespace tav {
namespace {

using testing::DescribeValue;

class TextIoTest : public testing::EvalTest {
 protected:
  // File names in the Logo lines are relative, so the current folder is moved to the scratch
  // folder, where the tests look for the results.
  void SetUp() override {
    EvalTest::SetUp();
    savedFolder_ = CurrentFolderPath();
    SetCurrentFolderPath(folder.path());
  }
  // The folder, the box service and the mouse queue are shared by the whole process and would
  // otherwise reach into the next test.
  void TearDown() override {
    SetCurrentFolderPath(savedFolder_);
    InstallPrintBoxService(nullptr);
    ClearMouseEvents();
    EvalTest::TearDown();
  }
  std::string VariableText(const char* name) { return DescribeValue(Variable(name)); }

  testing::ScratchFolder folder;
  testing::ScriptConsole console{&log};
  testing::EventLog log;

 private:
  std::string savedFolder_;
};

TEST_F(TextIoTest, PrintShowTypeAndPrintline) {
  // Each row is a line to run, the output expected from it and the error code, 0 for success.
  // `print` drops the outer brackets of a list and `show` keeps them. `type` ends no line, so "a",
  // then "b c", then "d" come out as "ab cd".
  RunRows({
      {"[print [a [b] c]]", "a [b] c\n", 0},
      {"[show [a [b] c]]", "[a [b] c]\n", 0},
      {"[( print 1 [2] )]", "1 2\n", 0},
      {"[( show [a] \"b )]", "[a] b\n", 0},
      {"[type \"a type [b c] print \"d]", "ab cd\n", 0},
      {"[printline [a [b c] d]]", "a\nb c\nd\n", 0},
      {"[( printline )]", "\n", 0},
      {"[print []]", "\n", 0},
  });
}

TEST_F(TextIoTest, SettingsOfTheTextWindowAndThePrompts) {
  // Values just past the limits are refused: 21 for the format, 0 and 26 for the cursor, 256 for
  // the colour. A list with one number counts as the wrong kind of input, not as out of range.
  RunRows({
      {"[setformat 21]", "", kErrorOutOfRange},
      {"[setformat \"x]", "", kErrorOutOfRange},
      {"[setcursor [3 4] show cursor]", "[3 4]\n", 0},
      {"[setcursor [3]]", "", kErrorNeedsList},
      {"[setcursor \"x]", "", kErrorNeedsList},
      {"[setcursor [0 1]]", "", kErrorOutOfRange},
      {"[setcursor [1 26]]", "", kErrorOutOfRange},
      {"[settc 0]", "", 0},
      {"[settc 256]", "", kErrorOutOfRange},
      {"[setprompt [a]]", "", kErrorNeedsPlainWord},
      {"[setprompt \"abcdefghijklmnopqrstuvwxyz]", "", 0},
      {"[setreadlistprompt [a b]]", "", 0},
      {"[cleartext]", "", 0},
  });
  EXPECT_EQ(console.attribute, 240);
  // The prompt was given 26 letters and keeps the first 16, a to p. The refused [a] before it
  // changed nothing that lasts.
  EXPECT_EQ(TextIo.Prompt, ByteString::Ascii("abcdefghijklmnop"));
  EXPECT_EQ(TextIo.ReadListPrompt, ByteString::Ascii("a b"));
  EXPECT_EQ(log.back(), "clear text");
  Run("[setformat 5]");
  EXPECT_EQ(DataOptions.NumberPrecision, 5);
}

TEST_F(TextIoTest, ReadingFromTheKeyboard) {
  console.lines = {"hello [big] world", "one two three", "", "x"};
  RunRows({
      {"[show readlist]", "[hello [big] world]\n", 0},
      {"[print readword print readword show readlist]", "one\ntwo\n[three]\n", 0},
      {"[print readword]", "\n", 0},
      {"[print eof?]", "false\n", 0},
  });
  // Four lines were ready but only three were asked for. The two readwords and the readlist of the
  // second row share one typed line, the empty line answers the third row, and `eof?` at the
  // keyboard asks for nothing, so "x" is left over.
  EXPECT_EQ(console.prompts, (std::vector<std::string>{": ", ": ", ": "}));
  // `key?` looks without taking: it is true until readchar has fetched the q.
  console.keys = {'q'};
  RunRows({
      {"[print key?]", "true\n", 0},
      {"[print readchar]", "q\n", 0},
      {"[print key?]", "false\n", 0},
  });
}

TEST_F(TextIoTest, ReadKeyReportsKeysAndTheLastOfABurst) {
  console.keys = {'a'};
  EXPECT_EQ(Run("[print readkey]"), "97\n");
  // A 0 in front marks a key without a character, which is reported as its second code made
  // negative: 0, 59 gives -59.
  console.keys = {0, 59};
  EXPECT_EQ(Run("[print readkey]"), "-59\n");
  // Input 1 empties the queue and reports the last key, c, which is 99. Input 0 empties it too but
  // outputs nothing, so only the "false" of `key?` is printed. Any other number, such as 3, is out
  // of range.
  console.keys = {'a', 'b', 'c'};
  EXPECT_EQ(Run("[print ( readkey 1 )]"), "99\n");
  console.keys = {'a', 'b'};
  EXPECT_EQ(Run("[( readkey 0 ) print key?]"), "false\n");
  Run("[( readkey 3 )]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorOutOfRange);
}

TEST_F(TextIoTest, ReadKeyReportsTheCodeAreaOfAClick) {
  // Code 5 covers 0 to 20 both ways, and code 7 covers 30 to 40 across and 0 to 10 down. The
  // clicks below are placed by these two rectangles.
  Run("[pprop \"codearea 5 [0 0 20 20] pprop \"codearea 7 [30 0 40 10]]");
  // Writes straight into the slots, after clearing the queue so that count starts at 0 and nothing
  // is left from the click before.
  auto queue = [](std::initializer_list<MouseEvent> events) {
    ClearMouseEvents();
    for (const MouseEvent& e : events) MouseClickQueue.slots[MouseClickQueue.count++] = e;
  };
  // A press and its release in the same area.
  queue({{kMousePressed, 10, 10}, {kMouseReleased, 10, 10}});
  EXPECT_EQ(Run("[print readkey]"), "5\n");
  // Released in another place of the same area; the bounds belong to the area.
  queue({{kMousePressed, 20, 20}, {kMouseReleased, 0, 0}});
  // The corners 20, 20 and 0, 0 both count as inside, so this is still a full click on area 5.
  EXPECT_EQ(Run("[print readkey]"), "5\n");
  // Outside every area a press gives 0 and a move -1.
  queue({{kMousePressed, 100, 100}});
  // A press outside the areas is answered at once; no release is queued, and none is waited for.
  EXPECT_EQ(Run("[print readkey]"), "0\n");
  queue({{kMouseMoved, 100, 100}});
  EXPECT_EQ(Run("[print readkey]"), "-1\n");
  // Released over another area: the wait goes on, and a key ends it.
  queue({{kMousePressed, 10, 10}, {kMouseReleased, 35, 5}});
  // The release at 35, 5 falls in area 7 while the press was in area 5, so neither code is given.
  // Without this key the wait would have nothing to end it; k is 107.
  console.keys = {'k'};
  EXPECT_EQ(Run("[print readkey]"), "107\n");
  // The areas are looked up again after the property list changed.
  Run("[remprop \"codearea 5]");
  queue({{kMousePressed, 10, 10}});
  // 10, 10 lay in area 5 until its property was removed. A list of areas kept from before would
  // still hold it and wait for the release.
  EXPECT_EQ(Run("[print readkey]"), "0\n");
}

TEST_F(TextIoTest, TheCodeAreasAreTheKeywordsOfTheLanguageInForce) {
  // Both areas have the same rectangle, so only the keyword in force can decide between 5 and 9.
  Run("[pprop \"codearea 5 [0 0 20 20] pprop \"kodo.sritis 9 [0 0 20 20]]");
  // readkey uses up the events, so the click is queued anew before each call.
  auto press = [] {
    ClearMouseEvents();
    MouseClickQueue.slots[0] = {kMousePressed, 1, 1};
    MouseClickQueue.slots[1] = {kMouseReleased, 1, 1};
    MouseClickQueue.count = 2;
  };
  press();
  EXPECT_EQ(Run("[print readkey]"), "5\n");
  Run("[setlogo [version 1]]");
  press();
  EXPECT_EQ(Run("[print readkey]"), "9\n");
  // Going back to the first language shows that the areas are looked up after every change of
  // language, not just after the first.
  Run("[setlogo [version 0]]");
  press();
  EXPECT_EQ(Run("[print readkey]"), "5\n");
}

TEST_F(TextIoTest, PrintToAndReadFromAFile) {
  // `type "c` leaves the line open and `print "d` ends it, so the file gets one line, cd. `printto
  // []` closes the file; only then is it read here.
  RunRows({
      {"[printto \"notes print [a b] type \"c print \"d printto []]", "", 0},
  });
  // The name gets .lgo when it has no extension, and lines in the file end in CR LF, where the
  // window gets a bare newline.
  EXPECT_EQ(testing::ReadWhole(folder / "notes.lgo"), "a b\r\ncd\r\n");
  // `eof?` turns true as soon as the last line has been taken, without a read that fails first.
  // Reading once more gives the empty list.
  RunRows({
      {"[readfrom \"notes show readlist print eof? show readlist print eof? readfrom []]", "[a b]\nfalse\n[cd]\ntrue\n", 0},
      // At the end of the file the readlist source goes back to the keyboard.
      {"[readfrom \"notes.lgo show readlist show readlist show readlist]", "[a b]\n[cd]\n[]\n", 0},
      {"[readfrom []]", "", 0},
  });
  // readchar hands out the file's bytes, then character 26.
  folder.MakeFile("chars.txt", "ab");
  // The file has two bytes, so the third readchar is already past the end. Its character goes into
  // a variable because it would be hard to see in the output.
  EXPECT_EQ(Run("[readfrom \"chars.txt print readchar print readchar make \"c readchar]"), "a\nb\n");
  EXPECT_EQ(WordText(Variable("c")), ByteString::Ascii("\x1a"));
  Run("[readfrom []]");
  EXPECT_EQ(TextIo.ReadFromMode, 0);
}

TEST_F(TextIoTest, AFileThatCannotBeOpenedOrMadeIsAnError) {
  Run("[readfrom \"missing]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotOpenFile);
  // The error carries the name as it was typed, without the extension that was tried.
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "missing");
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeReadFrom);
  EXPECT_EQ(TextIo.ReadFromMode, 0);
  Run("[printto \"nosuchfolder/x]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
  // A failed `printto` must leave the mode at 0, or the next print would go to a file that does
  // not exist; the "here" below reaches the window.
  EXPECT_EQ(TextIo.PrintToMode, 0);
  EXPECT_FALSE(testing::Exists(folder / "nosuchfolder"));
  EXPECT_EQ(Run("[print \"here]"), "here\n");
  Run("[readfrom [a]]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNeedsPlainWord);
  // An empty word is a word but no file name, so it has an error of its own, apart from the one
  // for a list.
  Run("[printto \"]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorEmptyWord);
}

TEST_F(TextIoTest, AnOldFileIsReplacedOnlyWhenThePrintingIsClosed) {
  folder.MakeFile("keep.lgo", "old\r\n");
  Run("[printto \"keep print \"new]");
  // While printing goes on, the new text is kept apart from keep.lgo, so the old contents last
  // until `printto []` puts the new ones in their place.
  EXPECT_EQ(testing::ReadWhole(folder / "keep.lgo"), "old\r\n");
  Run("[printto []]");
  EXPECT_EQ(testing::ReadWhole(folder / "keep.lgo"), "new\r\n");
  // Opening another file closes the first.
  Run("[printto \"one print 1 printto \"two print 2 printto []]");
  // Complete although no `printto []` was run for it: the second `printto` did the closing.
  EXPECT_EQ(testing::ReadWhole(folder / "one.lgo"), "1\r\n");
  EXPECT_EQ(testing::ReadWhole(folder / "two.lgo"), "2\r\n");
}

TEST_F(TextIoTest, ByeKeepsWhatPrinttoWroteOrFailsSayingSo) {
  // The folder of the file went away meanwhile: `bye` fails and the program goes on.
  folder.MakeFolder("sub");
  Run("[printto \"sub/lost print \"text]");
  // Renaming the folder after the print means that the text can no longer be put under the name
  // sub/lost when `bye` closes the file.
  ASSERT_EQ(rename((folder / "sub").c_str(), (folder / "moved").c_str()), 0);
  EXPECT_NO_THROW(Run("[bye]"));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorCannotCreateFile);
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "sub/lost");
  // The redirection is given up even though closing failed, so the program can print to the window
  // again and a second `bye` does not fail over the same file.
  EXPECT_EQ(TextIo.PrintToMode, 0);
  EXPECT_EQ(Run("[print \"here]"), "here\n");
  // Otherwise the program ends only once the printed text is in its file.
  Run("[printto \"kept print \"text]");
  // `bye` ends the program by throwing LogoHalt. The file is read only after the throw, which
  // proves that it was closed first.
  EXPECT_THROW(Run("[bye]"), LogoHalt);
  EXPECT_EQ(testing::ReadWhole(folder / "kept.lgo"), "text\r\n");
}

TEST_F(TextIoTest, TheClipboardStandsInForAFile) {
  Run("[printto \"clipboard printto []]");
  EXPECT_EQ(console.clipboardPuts, 0);  // nothing printed: the clipboard stays as it was
  Run("[printto \"CLIPBOARD print \"hello printto []]");
  // The name is matched whatever its case, and the text is put there with the CR LF that a file
  // would get.
  EXPECT_EQ(console.clipboard, ByteString::Ascii("hello\r\n"));
  EXPECT_FALSE(testing::Exists(folder / "clipboard.lgo"));
  // The last line has no line end and still counts as a line: [z] is read, and only then is `eof?`
  // true.
  console.clipboard = ByteString::Ascii("x y\r\nz");
  EXPECT_EQ(Run("[readfrom \"Clipboard show readlist show readlist print eof?]"), "[x y]\n[z]\ntrue\n");
  console.clipboard = ByteString();
  // An empty source is at its end before anything has been read.
  EXPECT_EQ(Run("[readfrom \"clipboard print eof?]"), "true\n");
}

TEST_F(TextIoTest, ReadingFromAVariable) {
  // Each item of the list plays the part of a line. `readchar` takes one character and then drops
  // the rest of its item: [a] gives the bracket, xyz gives x and the empty list gives a space,
  // after which the source is at its end.
  RunRows({
      {"[make \"v [[a b c] [d e] f] readfrom \":v]", "", 0},
      // Two words of an item, then the rest of it, then whole items.
      {"[print readword print readword show readlist show readlist show readlist print eof?]",
       "a\nb\n[c]\n[d e]\n[f]\ntrue\n", 0},
      {"[show readlist]", "[]\n", 0},
      {"[make \"v [[a] xyz []] readfrom \":v]", "", 0},
      {"[print readchar print readchar print readchar print eof?]", "[\nx\n \ntrue\n", 0},
      // A word value is the only item.
      {"[make \"w \"hello readfrom \":w show readlist show readlist]", "[hello]\n[]\n", 0},
      // Reading a word runs on from the end of one item into the next.
      {"[make \"v [[a] [] [b]] readfrom \":v]", "", 0},
      {"[show readword show readword show readword]", "a\n[]\nb\n", 0},
      // A variable without a value gives the empty list and the keyboard again.
      {"[readfrom \":nothing show readlist print eof?]", "[]\nfalse\n", 0},
  });
  // The last row named a variable without a value, and reading from it brought back the keyboard.
  EXPECT_EQ(TextIo.ReadFromMode, 0);
}

// Lives outside the test because the lambdas of kBoxes capture nothing. One test leaves it false,
// so a test that needs the box sets it first.
bool gBoxShown = true;
// The first function tells whether a box of that name exists, the second whether it is still
// shown. InternName is called for its effect on the name tree, but its result must also count as
// true for the box to be found.
const PrintBoxService kBoxes = {
    // A box shows its variable, so the variable's name is known from then on.
    [](const ByteString& name) { return name == ByteString::Ascii("box") && InternName(name); },
    [](const ByteString&) { return gBoxShown; },
};

TEST_F(TextIoTest, PrintingIntoABoxVariable) {
  // No service is installed yet, so even the name that is accepted later is refused.
  Run("[printto \":box]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoSuchTurtle);
  InstallPrintBoxService(&kBoxes);
  gBoxShown = true;
  Run("[printto \":nobox]");
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoSuchTurtle);
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "nobox");
  // What `type` began, the next print continues on the same line.
  RunRows({{"[printto \":box ( type 1 2 ) print 3]", "", 0}});
  // One item for the whole printed line: `type` put 1 and 2 into it and `print` added the 3.
  EXPECT_EQ(VariableText("box"), "[[1 2 3]]");
  EXPECT_TRUE(GetU8(LookupName(NameStore.NameTree, ByteString::Ascii("box")), name_record::kFlags) & kNameShownInBox);
  RunRows({{"[show [a] printline [b c]]", "", 0}});
  // `show [a]` adds a line that holds a list, hence [[a]], whereas `printline` adds the items b
  // and c as they are, without a list around them.
  EXPECT_EQ(VariableText("box"), "[[1 2 3] [[a]] b c]");
  // Never more than 25 lines.
  RunRows({{"[repeat 30 [print repcount]]", "", 0}});
  Value text = Variable("box");
  EXPECT_EQ(CountOf(text), 25);
  // The box held 4 lines and 30 more were printed, 34 in all. Keeping 25 drops the oldest 9, the
  // first 4 and the numbers 1 to 5, so the list now begins with 6.
  EXPECT_EQ(DescribeValue(ListFirst(text)), "[6]");
  // Once the box has gone, printing comes back to the text window.
  gBoxShown = false;
  EXPECT_EQ(Run("[print \"again]"), "again\n");
  // The mode is put back by the print that finds the box gone, not by the moment at which it goes.
  EXPECT_EQ(TextIo.PrintToMode, 0);
}

TEST_F(TextIoTest, ABoxVariableReadFromMovesBackWithTheDroppedLines) {
  InstallPrintBoxService(&kBoxes);
  gBoxShown = true;
  // 25 lines fill the box exactly, so nothing has been dropped yet when the two readlists take [1]
  // and [2].
  Run("[printto \":box repeat 25 [print repcount] readfrom \":box make \"r1 readlist make \"r2 readlist]");
  EXPECT_EQ(output, "");  // printed into the box, not on the window
  EXPECT_EQ(VariableText("r2"), "[2]");
  // The first line is dropped, and the source's place moves back with it.
  Run("[print 26 make \"r3 readlist]");
  // Printing 26 drops [1] and shifts the others down by one, so the third item is now [4]. The
  // place kept for reading must go back by one as well, or [3] would be skipped.
  EXPECT_EQ(VariableText("r3"), "[3]");
  EXPECT_EQ(DescribeValue(ListFirst(Variable("box"))), "[2]");
}

TEST_F(TextIoTest, Dialogs) {
  testing::ScriptDialogs dialogs;
  dialogs.typed = "a [b c]";
  // The two dialogs take lists of different lengths: seven numbers suit `messagebox` but not
  // `readlistdialog`, and with nine it is the other way round. Five get past the length check of
  // `readlistdialog`, which then refuses the last number, 3, as out of range.
  RunRows({
      {"[show readlistdialog]", "[a [b c]]\n", 0},
      {"[show ( readlistdialog \"Name? \"Caption [10 20 30 40 1 2 3 4 5] \"def )]", "[a [b c]]\n", 0},
      {"[( readlistdialog \"p \"c [1 2 3] )]", "", kErrorBadListItem},
      {"[( readlistdialog \"p \"c \"x )]", "", kErrorNeedsList},
      {"[( readlistdialog \"p \"c [1 2 3 4 5 6 7] )]", "", kErrorBadListItem},
      {"[( readlistdialog \"p \"c [1 2 3 4 3] )]", "", kErrorOutOfRange},
      {"[( readlistdialog 1 2 3 4 5 )]", "", kErrorTooManyInputs},
      {"[( messagebox )]", "", kErrorTooFewInputs},
      {"[( messagebox \"hi \"there [1 2 3 4 0 15 0] )]", "", 0},
      {"[( messagebox \"hi \"there [1 2 3 4 0 15 0 1 2] )]", "", kErrorBadListItem},
  });
  // Two calls of `readlistdialog` and one of `messagebox` succeeded. The refused rows must not
  // open a dialog, so they leave no request.
  ASSERT_EQ(dialogs.requests.size(), 3u);
  const InputBoxRequest& full = dialogs.requests[1];
  EXPECT_EQ(full.caption, ByteString::Ascii("Caption"));
  EXPECT_EQ(full.prompt, ByteString::Ascii("Name?"));
  EXPECT_EQ(full.defaultAnswer, ByteString::Ascii("def"));
  // The list was [10 20 30 40 1 2 3 4 5]: left is its first number, height the fourth, frameStyle
  // the fifth and editText the ninth.
  EXPECT_EQ(full.left, 10);
  EXPECT_EQ(full.height, 40);
  EXPECT_EQ(full.frameStyle, 1);
  EXPECT_EQ(full.editText, 5);
  EXPECT_EQ(dialogs.requests[2].dialogText, 0);
}

TEST_F(TextIoTest, GreetingAndVersion) {
  EXPECT_EQ(GetVersionText(), ByteString::Ascii("3.0.053"));
  PrintGreeting();
  // The greeting shows only the 3.0 of 3.0.053, and a blank line follows it.
  EXPECT_NE(output.find("versija 3.0\n"), std::string::npos) << output;
  EXPECT_EQ(output.substr(output.size() - 2), "\n\n");
  EXPECT_EQ(TextIo.Prompt, ByteString::Ascii("? "));
}

TEST_F(TextIoTest, TheCommandLineSourcePromptsAndTypes) {
  // The ~ at the end of the first line asks for another one, with a prompt of its own, and is left
  // out of the joined list.
  console.lines = {"print 1 ~", "+ 2"};
  Root line(ReadCommandLine());
  EXPECT_EQ(DescribeValue(line), "[print 1 + 2]");
  EXPECT_EQ(console.prompts, (std::vector<std::string>{"? ", "~? "}));
  // Set by hand in place of a `to` line: while a definition is open the prompt is "> ".
  Definitions.DefiningProcedure = true;
  console.lines = {"fd 10"};
  line = ReadCommandLine();
  Definitions.DefiningProcedure = false;
  EXPECT_EQ(console.prompts.back(), "> ");
}

TEST_F(TextIoTest, TheSourcesFillTheLineTheyAreHandedAndNoOther) {
  // Marks the reader's shared state, so that a source writing there and not into the line it was
  // handed is caught by the checks at the end.
  LineReader.LineBuffer = ByteString::Ascii("the reader's own line");
  LineReader.LineFromFile = true;
  for (uint8_t kind : {kSourceCommandLine, kSourceReadList}) {
    console.lines = {"typed"};
    ByteString line = ByteString::Ascii("before");
    bool fromFile = true;
    EXPECT_EQ(GetLineSource(kind)->NextLine(false, 1, line, fromFile), 1u) << int{kind};
    EXPECT_EQ(line, ByteString::Ascii("typed")) << int{kind};
    EXPECT_FALSE(fromFile) << int{kind};
  }
  // A continued typed line whose rest is not blank stays, reading going on where it stood.
  console.lines = {"not asked for"};
  // Place 4 is the one right after the ~, and " b" follows it. The call must give back 4, leave
  // the line alone and take nothing from the console, whose one line is still there.
  ByteString line = ByteString::Ascii("a ~ b");
  bool fromFile = true;
  EXPECT_EQ(GetLineSource(kSourceCommandLine)->NextLine(true, 4, line, fromFile), 4u);
  EXPECT_EQ(line, ByteString::Ascii("a ~ b"));
  EXPECT_EQ(console.lines.size(), 1u);
  // A line of the input file says so.
  ASSERT_TRUE(OpenInputFile(folder.MakeFile("lines.TMP", "fd 1\r\n")));
  EXPECT_EQ(GetLineSource(kSourceCommandLine)->NextLine(false, 1, line, fromFile), 1u);
  // The CR LF of the file is not part of the line.
  EXPECT_EQ(line, ByteString::Ascii("fd 1"));
  EXPECT_TRUE(fromFile);
  CloseInputFile();
  EXPECT_EQ(LineReader.LineBuffer, ByteString::Ascii("the reader's own line"));
  EXPECT_TRUE(LineReader.LineFromFile);
  // Takes the marks away again, since LineReader outlives this test.
  LineReader = LineReaderState{};
}

TEST_F(TextIoTest, AnInputFileEndsAnOpenDefinitionAndIsClosed) {
  // The file opens a definition and has no `end` line.
  std::string path = folder.MakeFile("load.TMP", "to sq\r\nfd 1\r\n");
  ASSERT_TRUE(OpenInputFile(path));
  EXPECT_EQ(DescribeValue(ReadCommandLine()), "[to sq]");
  Definitions.DefiningProcedure = true;
  EXPECT_EQ(DescribeValue(ReadCommandLine()), "[fd 1]");
  // The file has run out while DefiningProcedure is set, so the source supplies an `end`, and
  // SubstitutedLine tells that it was not in the file.
  EXPECT_EQ(DescribeValue(ReadCommandLine()), "[end]");
  EXPECT_TRUE(TextIo.SubstitutedLine);
  Definitions.DefiningProcedure = false;
  // With no definition open the end of the file is reported by itself: a read without a line, made
  // printable by EmptyIfNil, and InputFileEnded set. The next read goes to the console.
  EXPECT_EQ(DescribeValue(EmptyIfNil(ReadCommandLine())), "[]");
  EXPECT_TRUE(TextIo.InputFileEnded);
  console.lines = {"typed"};
  EXPECT_EQ(DescribeValue(ReadCommandLine()), "[typed]");
  EXPECT_FALSE(TextIo.InputFromFile);
  // A file the user named ".TMP" is not the program's: it stays.
  EXPECT_TRUE(testing::Exists(path));

  // This one comes from MakeTempFileIn and so counts as the program's own. The first read meets
  // its end, the second goes on to the console, and by then the file must be deleted.
  std::optional<std::string> own = MakeTempFileIn(folder.path(), "LGO");
  ASSERT_TRUE(own);
  ASSERT_TRUE(OpenInputFile(*own));
  ReadCommandLine();
  console.lines = {"typed"};
  ReadCommandLine();
  EXPECT_FALSE(testing::Exists(*own));
}

}  // namespace
}  // namespace tav
