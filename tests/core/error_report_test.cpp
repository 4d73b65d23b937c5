/*
 * Drives the error reporter of a Logo interpreter and compares what comes out of it. Most tests
 * either run a line that fails or set ErrorState by hand, then call a report function; the fixture
 * catches the result as printed text, as recorded dialogs or as counters on the console. The texts
 * are Lithuanian, so they are compared as UTF-8. Later tests turn an error into a list for Logo
 * code and copy the error state to and from a block of bytes. The state is global and a report
 * consumes it, so a test sets or raises its error again before the next report.
 */
#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/eval/error_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/services/console.h"
#include "core/services/dialog_services.h"
#include "core/services/message_poll.h"
#include "core/services/text_output.h"
#include "core/syntax/printer.h"
#include "core/texts/numbered_texts.h"
#include "platform/text_codec.h"
#include "tests/core/eval_fixture.h"
#include "tests/core/service_doubles.h"

namespace tav {
namespace {

using testing::BuildValue;
using testing::DescribeValue;

// Expected strings in these tests are UTF-8, while the interpreter works on ByteString, so results
// pass through here before they are compared.
std::string Utf8(const ByteString& text) { return ToUtf8(text); }
ByteString Text(const char* utf8) { return FromUtf8(utf8); }

// A dialog service that records what it was asked to show.
struct ShownDialog {
  DialogOwner owner;
  LogoWindow* window;
  // Empty when the report gave no title, as for a stop; an empty optional is thus told apart from
  // an empty string.
  std::optional<std::string> title;
  std::string message;
  std::optional<std::string> detail;
  // No argument of the dialog call carries the topic. It is what ErrorState.ErrorPrimitive held
  // while the dialog was up.
  uint16_t helpTopic;
};

class RecordingDialogs : public DialogServices {
 public:
  int ShowErrorDialogModal(DialogOwner owner, LogoWindow* window, const std::optional<ByteString>& title,
                           const ByteString& message, const std::optional<ByteString>& detail) override {
    // ErrorPrimitive has to be copied during the call, because the reporter sets it back to 0
    // before it returns and a test could no longer read it.
    ShownDialog d{owner, window, std::nullopt, Utf8(message), std::nullopt, ErrorState.ErrorPrimitive};
    if (title) d.title = Utf8(*title);
    if (detail) d.detail = Utf8(*detail);
    shown.push_back(d);
    // Answers as a user who cancels, so no test waits for input.
    return kDialogCancelled;
  }
  std::vector<ShownDialog> shown;
};

// The console's side of a report: the text attribute, the layouts, the paste buffer.
class RecordingConsole : public testing::ScriptConsole {
 public:
  void ClearPasteBuffer() override { ++pasteCleared; }
  void LeaveGraphicsLayout() override { ++layoutsLeft; }

  int layoutsLeft = 0, pasteCleared = 0;
};

// An interpreter whose text window is a string, with counters for the environment's side
// of a report.
class ErrorReportTest : public testing::EvalTest {
 protected:
  // The base class goes first, because the sink it installs is the one kept in oldSink_ and called
  // from the new sink.
  void SetUp() override {
    EvalTest::SetUp();
    oldSink_ = SetTextSink([this](const ByteString& text) {
      printed += Utf8(text);
      // The attribute is read at the moment of printing. After the report it is already restored,
      // so a later look would not show the warning colour.
      attributesSeen.push_back(console.attribute);
      if (oldSink_) oldSink_(text);  // the fixture's sink still collects what is printed
    });
    // The hooks read the fixture's members each time they are called, so a test can change
    // errorsInDialogs or memoryWindowVisible between two reports.
    ErrorReportHooks hooks;
    hooks.errorsInDialogs = [this] { return errorsInDialogs; };
    hooks.memoryWindowVisible = [this] { return memoryWindowVisible; };
    hooks.endInputFile = [this] { ++inputFileEnds; };
    oldHooks_ = SetErrorReportHooks(std::move(hooks));
    SetDialogServices(&dialogs);
    oldConsole_ = SetConsole(&console);
  }
  // The sink, the hooks, the console and the dialog service all lead back to this object through
  // global state. They are taken out before it is destroyed, and the base class, which was set up
  // first, ends last.
  void TearDown() override {
    SetConsole(oldConsole_);
    SetDialogServices(nullptr);
    SetErrorReportHooks(std::move(oldHooks_));
    SetTextSink(std::move(oldSink_));
    ErrorReport.ErrorDestination = kReportToTextWindow;
    EvalTest::TearDown();
  }

  // Runs the line, then reports its error as the top-level loop does.
  std::string RunAndReport(const std::string& line) {
    Run(line);
    // Without a pending error ReportError(0, 0, 0) prints nothing, and the comparison that follows
    // would blame the report instead of the line.
    EXPECT_NE(ErrorState.ErrorCode, 0) << line;
    // Drops what the line itself printed, such as the 1 of a procedure that runs print 1 before it
    // fails, so that only the report is compared.
    printed.clear();
    attributesSeen.clear();
    // A zero for the error number means the error held in ErrorState; a nonzero number names the
    // error directly.
    ReportError(0, 0, 0);
    return printed;
  }

  // Runs nothing itself: the caller has already raised the error. It leaves attributesSeen as it
  // was.
  std::string RunAndReportCurrent() {
    printed.clear();
    ReportError(0, 0, 0);
    return printed;
  }

  // Lists what a finished report resets. ErrorText and ErrorLine are not among the checks, as the
  // call's name outlives the report.
  void ExpectConsumed() {
    EXPECT_EQ(ErrorState.ErrorCode, 0);
    EXPECT_EQ(ErrorState.LastErrorCode, 0);
    EXPECT_EQ(ErrorState.ErrorPrimitive, 0);
    EXPECT_EQ(ErrorReport.ErrorDestination, kReportToTextWindow);
    EXPECT_EQ(ErrorState.ErrorDatum, EmptyList);
    EXPECT_EQ(ErrorState.LastErrorDatum, EmptyList);
    EXPECT_EQ(ErrorState.ErrorProcedure, EmptyList);
    EXPECT_FALSE(ErrorState.MakeErrorMessage);
  }

  // Expansion writes to the interpreter's output instead of returning a string, so the output is
  // captured round the call. The escapes take their values from ErrorState, which the caller fills
  // first.
  std::string Expand(const std::string& templateUtf8) {
    CaptureOutput();
    ExpandErrorTemplate(Text(templateUtf8.c_str()));
    return Utf8(EndCaptureOutput());
  }

  std::string printed;
  // One entry for each piece of text that reaches the sink, not one for each character or report.
  std::vector<uint8_t> attributesSeen;
  bool errorsInDialogs = false;
  bool memoryWindowVisible = false;
  int inputFileEnds = 0;
  RecordingDialogs dialogs;
  RecordingConsole console;

 private:
  TextSink oldSink_;
  ErrorReportHooks oldHooks_;
  Console* oldConsole_ = nullptr;
};

struct ReportCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> procedures;
  const char* line;
  const char* report;  // UTF-8, as the text window shows it
};

// A title names a procedure only if the error arises inside one. In the last case q has already
// returned when print misses its value, so the error belongs to the top level and the title is the
// plain one.
TEST_F(ErrorReportTest, PrintedReportsOfRealErrors) {
  const std::vector<ReportCase> cases = {
      {"an input error names the primitive and the datum", {}, "[repeat \"abc [print 1]]",
       "Klaida: repeat negali dirbti su abc\r\n"},
      {"a list datum keeps its brackets", {}, "[repeat [1 2] [print 1]]",
       "Klaida: repeat negali dirbti su [1 2]\r\n"},
      {"a number out of range shows the range", {}, "[.primitives 7]",
       "Klaida: .primitives gavo 7 – reikia skaičiaus nuo 0 iki 3\r\n"},
      {"an error in a procedure names it and its line",
       {{"p", "[[] [print 1] [print nothing]]"}},
       "[p]",
       "Klaida procedūroje p, eilutėje 2: Nežinau, kaip atlikti nothing\r\n"},
      {"no output names the call that gave none and the one that wanted it",
       {{"q", "[[] [print 1]]"}},
       "[print q]",
       "Klaida: q negrąžino reikšmės, kurios laukė print\r\n"},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, text] : c.procedures) Define(name, text);
    EXPECT_EQ(RunAndReport(c.line), c.report);
    ExpectConsumed();
  }
}

// The stop comes once the loop runs inside a procedure, or at once at the top level.
void StopInsideProcedures() {
  SetMessagePump([] {
    // The depth test holds the request back until the procedure has been entered; a stop at the
    // top level would leave the title without a procedure and line.
    if (gHeap.stacks.procedureDepth > 0) RequestStop();
  });
}
void StopAtOnce() { SetMessagePump([] { RequestStop(); }); }

TEST_F(ErrorReportTest, StopRequestsPrintOnlyTheTitle) {
  StopAtOnce();
  EXPECT_EQ(RunAndReport("[while [] []]"), "Sustabdyta\r\n");
  ExpectConsumed();

  Define("spin", "[[] [print 1] [while [] []]]");
  StopInsideProcedures();
  EXPECT_EQ(RunAndReport("[spin]"), "Sustabdyta: procedūra spin, eilutė 2\r\n");
  // The pump is global and would go on requesting stops in whatever runs next.
  SetMessagePump(nullptr);
  ExpectConsumed();
}

// An attribute holds the background in its high four bits and the text colour in the low four. The
// report changes the low half only: 0xF0 becomes 0xF1 while it prints.
TEST_F(ErrorReportTest, PrintedReportUsesTheWarningColourAndRestoresIt) {
  console.attribute = 0xF0;
  RunAndReport("[repeat \"abc [print 1]]");
  // The loop below would pass without checking anything if the report had printed nothing.
  ASSERT_FALSE(attributesSeen.empty());
  for (uint8_t a : attributesSeen) EXPECT_EQ(a, 0xF1) << "blue on white while the report prints";
  EXPECT_EQ(console.attribute, 0xF0);

  console.attribute = 0x1F;
  RunAndReport("[repeat \"abc [print 1]]");
  for (uint8_t a : attributesSeen) EXPECT_EQ(a, 0x1E) << "yellow on blue";
  EXPECT_EQ(console.attribute, 0x1F);
}

// The high half stays the same in each row. On background 1 the text becomes 0xF, or 0xE if it was
// 0xF already. On the other backgrounds it becomes 1, unless it was 1: then 0xC, or 0 where the
// background is itself 0xC.
TEST(WarningAttribute, KeepsTheBackgroundAndPicksAVisibleText) {
  struct Case {
    uint8_t attribute, warning;
  };
  const Case cases[] = {
      {0xF0, 0xF1},  // black on white: blue
      {0x1F, 0x1E},  // white on blue: yellow
      {0x17, 0x1F},  // other text on blue: white
      {0x11, 0x1F},
      {0xC1, 0xC0},  // blue on light red: black
      {0x71, 0x7C},  // blue on grey: light red
      {0x01, 0x0C},
      {0x0E, 0x01},
  };
  // The cast makes a failure show the attribute as a number; a uint8_t would be printed as a
  // character.
  for (const Case& c : cases) EXPECT_EQ(WarningAttribute(c.attribute), c.warning) << int(c.attribute);
}

// Counts of exactly one show that the closing steps run, and do not run twice, for a single
// report. GoToError starts at 1 so that its reset can be seen.
TEST_F(ErrorReportTest, EveryReportEndsTheSameWay) {
  ErrorReport.GoToError = 1;
  RunAndReport("[repeat \"abc [print 1]]");
  EXPECT_EQ(ErrorReport.GoToError, 0) << "a printed report opens no editor";
  EXPECT_EQ(console.layoutsLeft, 1);
  EXPECT_EQ(inputFileEnds, 1);
  EXPECT_EQ(console.pasteCleared, 1);
  // The line and the call's name stay for whoever looks at them later.
  EXPECT_EQ(std::string(ErrorState.ErrorText.bytes()), "repeat");
}

TEST_F(ErrorReportTest, PrintedReportReachesTheTextWindowWhateverPrinttoDoes) {
  std::string toFile;
  CharSink old = SetPrintToFileSink([&](uint8_t c) { toFile += static_cast<char>(c); });
  Run("[repeat \"abc [print 1]]");
  // Redirected only after the line has run, so that the report alone meets these settings. It must
  // get past both the file and the capture, and leaves both fields at 0.
  PrintOutput.PrintDestination = 1;
  PrintOutput.PrintFlags = kPrintToCaptureQuoted;
  printed.clear();
  ReportError(0, 0, 0);
  // The sink refers to the local toFile, so it is taken out before the test ends.
  SetPrintToFileSink(std::move(old));
  EXPECT_EQ(printed, "Klaida: repeat negali dirbti su abc\r\n");
  EXPECT_EQ(toFile, "");
  EXPECT_EQ(PrintOutput.PrintFlags, 0);
  EXPECT_EQ(PrintOutput.PrintDestination, 0);
}

// With no error in the state and none given, nothing is shown and the common ending is skipped,
// hence no layout left. The primitive and the destination are still reset, so stale values cannot
// colour the next report.
TEST_F(ErrorReportTest, NoErrorReportsNothing) {
  ErrorState.ErrorPrimitive = kCodeDec;
  ErrorReport.ErrorDestination = kReportToMainWindow;
  printed.clear();
  ReportError(0, 0, 0);
  EXPECT_EQ(printed, "");
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(ErrorState.ErrorPrimitive, 0);
  EXPECT_EQ(ErrorReport.ErrorDestination, kReportToTextWindow) << "the choice does not carry over to the next report";
  EXPECT_EQ(console.layoutsLeft, 0);
}

TEST_F(ErrorReportTest, FallbacksForNumbersWithoutTexts) {
  // A class without a record gets the general one, which shows the number.
  printed.clear();
  // The number comes in as an argument while the state holds no error, and the state must still
  // end up cleared.
  ReportError(33, 0, 0);
  EXPECT_EQ(printed, "Klaida: Klaida 33\r\n");
  ExpectConsumed();
  // A kind without a title prints the message alone.
  SetError(4, BuildValue("zzz"));
  printed.clear();
  ReportError(0, 200, 0);
  EXPECT_EQ(printed, "Nežinau, kaip atlikti zzz\r\n");
  // A detail that the class does not have is left out of the dialog.
  errorsInDialogs = true;
  // The low byte, 2, is the class and has a message; the high byte, 0x63, picks a detail that
  // class 2 lacks. Title and message still appear.
  ReportError(0x6302, 0, 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_FALSE(dialogs.shown[0].detail);
  EXPECT_EQ(dialogs.shown[0].title, "Klaida");
}

TEST_F(ErrorReportTest, MakeErrorMessageIsPrintedCut) {
  Run("[makeerror [my own message] 5]");
  ASSERT_EQ(ErrorState.ErrorCode, kErrorMadeError);
  EXPECT_EQ(RunAndReportCurrent(), "Klaida: my own message\r\n");
  ExpectConsumed();

  std::string words;
  // Thirty times five characters is well over the limit. The first blank vanishes when the list is
  // read, which is why the expected text starts at index 1. The 89 characters kept are 18 words of
  // four letters with 17 blanks between them.
  for (int i = 0; i < 30; ++i) words += " abcd";
  Run("[makeerror [" + words + "] 5]");
  const std::string report = RunAndReportCurrent();
  // 89 characters of the message, then the mark of the cut.
  EXPECT_EQ(report, "Klaida: " + words.substr(1, 89) + " ...\r\n");
}

// One template with the state it is expanded in. A null datum becomes Value(), which is not the
// same as the empty list: #H prints nothing for the first and [] for the second.
struct EscapeCase {
  const char* what;
  uint16_t error;
  const char* datum;  // notation; null for none
  const char* text;   // the failing call's name
  const char* templateText;
  const char* expanded;
};

// #a, #b and #c are the first three items of a list datum, so [1 10 20] gives 1, 10 and 20. #N
// prints the whole number, not just its class: 0x0805 is 8 * 256 + 5 = 2053. A # at the very end
// counts as an unknown escape.
TEST_F(ErrorReportTest, TemplateEscapes) {
  const std::string long40 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  const std::vector<EscapeCase> cases = {
      {"datum with and without brackets", 2, "[a [b]]", "", "#H / #h", "[a [b]] / a [b]"},
      {"items of a list datum", 6, "[1 10 20]", "setpc", "#p: #c not in #a..#b", "setpc: 20 not in 1..10"},
      {"items of a word datum print nothing", 2, "word", "", "<#a#b#c>", "<>"},
      {"a missing third item prints nothing", 2, "[x y]", "", "<#a,#b,#c>", "<x,y,>"},
      {"no datum prints nothing", 1, nullptr, "", "<#H>", "<>"},
      {"the empty list as datum", 1, "[]", "", "<#H><#h>", "<[]><>"},
      {"the error number", 0x0805, nullptr, "", "#N", "2053"},
      {"unknown escapes", 2, nullptr, "", "#x #", "??? ???"},
      {"a datum is cut at 32 characters", 2, long40.c_str(), "", "#H!", "abcdefghijklmnopqrstuvwxyzABCDEF ...!"},
      {"a call's name is cut without a mark", 2, nullptr, long40.c_str(), "#p!", "abcdefghijklmnopqrstuvwxyzABCDEF!"},
      {"the device error is not cut", kErrorDevice, long40.c_str(), "", "#h", long40.c_str()},
      {"text after the escape goes on", 2, "x", "", "a#hb#hc", "axbxc"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetError(c.error, c.datum ? BuildValue(c.datum) : Value());
    SetErrorText(ByteString(std::string(c.text)));
    EXPECT_EQ(Expand(c.templateText), c.expanded);
    // Cutting a datum works through a limit on the output. If it stayed set, whatever is printed
    // next would be cut too.
    EXPECT_EQ(PrintOutput.OutputLimit, 0);
  }
}

TEST_F(ErrorReportTest, TemplateEscapesOfProcedureAndLine) {
  SetError(2);
  ErrorState.ErrorProcedure = BuildValue("square");
  // The largest 16-bit value must print unsigned, not as -1.
  ErrorState.ErrorLine = 65535;
  EXPECT_EQ(Expand("#P:#L"), "square:65535") << "a line that was not found";
  // An empty list stands for no procedure and prints nothing, whereas the line is a plain number
  // and prints as 0.
  ErrorState.ErrorProcedure = EmptyList;
  ErrorState.ErrorLine = 0;
  EXPECT_EQ(Expand("<#P>#L"), "<>0");
}

// The 140 letters leave room for one more character. With #h appended the # is the 141st and loses
// its letter, so it expands like an unknown escape; with bcd appended only the b remains.
TEST_F(ErrorReportTest, TemplatesAreCutAt141Characters) {
  SetError(2, BuildValue("x"));
  std::string t(140, 'a');
  EXPECT_EQ(Expand(t + "#h"), t + "???") << "the escape's letter falls beyond the working copy";
  EXPECT_EQ(Expand(t + "bcd"), t + "b");
}

// The hook errorsInDialogs alone turns a plain ReportError into a dialog over the main window.
// Nothing is printed then, and the title, message and detail arrive as separate strings.
TEST_F(ErrorReportTest, DialogReports) {
  errorsInDialogs = true;
  Define("p", "[[] [print 1] [repeat \"abc [print 1]]]");
  Run("[p]");
  printed.clear();  // what p printed
  // Set to 1 to tell the two ways apart: a printed report puts it back to 0, a dialog leaves it.
  ErrorReport.GoToError = 1;
  ReportError(0, 0, 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const ShownDialog& d = dialogs.shown[0];
  EXPECT_EQ(d.owner, DialogOwner::kMainWindow);
  EXPECT_EQ(d.title, "Klaida procedūroje p, eilutėje 2") << "without the blanks and colon that lead in";
  EXPECT_EQ(d.message, "repeat negali dirbti su abc");
  EXPECT_EQ(d.detail, "Reikia skaičiaus.");
  EXPECT_EQ(d.helpTopic, 256) << "help on repeat";
  EXPECT_EQ(printed, "");
  EXPECT_EQ(ErrorReport.GoToError, 1) << "the dialog decides whether the editor opens";
  ExpectConsumed();
}

// Here errorsInDialogs stays false: asking for the main window is enough to get a dialog. As a
// stop has no message of its own, its title text moves into the message.
TEST_F(ErrorReportTest, DialogOfAStopHasNoTitle) {
  StopInsideProcedures();
  Define("spin", "[[] [while [] []]]");
  Run("[spin]");
  SetMessagePump(nullptr);
  ReportErrorToMainWindow(0, 0, 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_FALSE(dialogs.shown[0].title);
  EXPECT_EQ(dialogs.shown[0].message, "Sustabdyta: procedūra spin, eilutė 1");
  EXPECT_FALSE(dialogs.shown[0].detail);
  EXPECT_EQ(dialogs.shown[0].helpTopic, 0) << "a stop has no help";
}

// The failing primitive wins over the argument, and the argument over the topic of the error's
// kind. In the rows that fall back to the kind the topic is 530 plus the low byte: 534 for 4 and
// 532 for 0x1002. A stop gives 0 even when both primitives are set.
TEST_F(ErrorReportTest, HelpTopicOfTheDialog) {
  struct Case {
    uint16_t error, primitiveSet, primitiveArgument, topic;
  };
  const Case cases[] = {
      {4, 0, 0, 534},      // the error kind's own topic
      {4, 0, 151, 151},    // the argument when none is set
      {4, 86, 151, 86},    // the failing primitive first
      {0x1002, 0, 0, 532}, // the kind is the low byte
      {kErrorStop, 86, 151, 0},
  };
  for (const Case& c : cases) {
    SetError(c.error, BuildValue("x"));
    ErrorState.ErrorPrimitive = c.primitiveSet;
    ReportErrorToMainWindow(0, 0, c.primitiveArgument);
    // Reports pile up in the list, so the newest is read with back(), which needs at least one
    // entry.
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().helpTopic, c.topic) << c.error;
    EXPECT_EQ(ErrorState.ErrorPrimitive, 0);
  }
}

TEST_F(ErrorReportTest, DestinationsOfDialogs) {
  int dummy = 0;
  // Any distinct address will do, since the recorder stores the pointer and never reads through
  // it.
  LogoWindow* editor = reinterpret_cast<LogoWindow*>(&dummy);

  ReportErrorToMemoryWindow(4, 0, 0);
  ReportErrorToEditor(editor, 4, 0, 0);
  // From here on the same call finds its own window; the first call had to fall back to the main
  // window.
  memoryWindowVisible = true;
  ReportErrorToMemoryWindow(4, 0, 0);
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].owner, DialogOwner::kMainWindow) << "no memory window to show it over";
  EXPECT_EQ(dialogs.shown[1].owner, DialogOwner::kWindow);
  EXPECT_EQ(dialogs.shown[1].window, editor);
  EXPECT_EQ(dialogs.shown[2].owner, DialogOwner::kMemoryWindow);
  EXPECT_EQ(ErrorReport.ErrorDestinationWindow, nullptr) << "the window is forgotten after the report";
  EXPECT_EQ(ErrorReport.ErrorDestination, kReportToTextWindow);

  // The given kind chooses the title.
  SetError(4, BuildValue("x"));
  // An error number of 0 takes the error from the state, while the kind given here replaces the
  // title that would otherwise be chosen.
  ReportErrorToMainWindow(0, kKindSaveFailed, 0);
  EXPECT_EQ(dialogs.shown.back().title, "Nepavyko įrašyti");

  // Destination 4 shows nothing and still consumes the error.
  ReportErrorTo(kReportNowhere, nullptr, 4, 0, 0);
  // Still the three dialogs from above and the one with the chosen title.
  EXPECT_EQ(dialogs.shown.size(), 4u);
  EXPECT_EQ(printed, "");
  ExpectConsumed();
}

// The words given to makeerror are the whole message: no detail is added and the help topic is 0.
TEST_F(ErrorReportTest, MessageOfAMadeErrorInADialogHasNoDetail) {
  errorsInDialogs = true;
  Run("[makeerror [my message] 5]");
  ReportError(0, 0, 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].message, "my message");
  EXPECT_FALSE(dialogs.shown[0].detail);
  EXPECT_EQ(dialogs.shown[0].helpTopic, 0);
}

// Title, message and detail each get a line of their own, and the title has no colon, just as it
// would reach a real dialog.
TEST_F(ErrorReportTest, StandInDialogPrintsTheReport) {
  SetDialogServices(nullptr);
  SetError(0x1002, BuildValue("abc"));
  // No call has failed here, so the name that the message puts before its text has to be supplied
  // by hand.
  SetErrorText(ByteString::Ascii("repeat"));
  ReportErrorToMainWindow(0, 0, 0);
  EXPECT_EQ(printed, "Klaida\r\nrepeat negali dirbti su abc\r\nReikia skaičiaus.\r\n");
}

TEST_F(ErrorReportTest, LibraryMessageAndLibraryReports) {
  ErrorBlock& block = ProgramErrorBlock();
  const std::string message = "Biblioteka negali to padaryti";
  // The text is stored with its length in the first byte and the characters after it.
  block[error_block::kLibraryErrorText] = static_cast<uint8_t>(message.size());
  std::copy(message.begin(), message.end(), block.begin() + error_block::kLibraryErrorText + 1);
  printed.clear();
  ReportError(kErrorLibrary, 0, 0);
  EXPECT_EQ(printed, "Klaida: " + message + "\r\n");
  // The block is shared by the program, so the text is wiped before other reports can pick it up.
  block.fill(0);
  // Back to zero so that the checks at the end count the second report alone.
  console.layoutsLeft = console.pasteCleared = 0;

  // A library that reports the error itself leaves the state as it was.
  ErrorReportHooks hooks = SetErrorReportHooks({});
  int asked = 0;
  ErrorReportHooks withLibrary = hooks;
  withLibrary.librarySayError = [&](bool, uint8_t destination, LogoWindow*, uint16_t error, uint8_t kind,
                                    uint16_t primitive) {
    ++asked;
    EXPECT_EQ(destination, kReportToMainWindow);
    EXPECT_EQ(error, kErrorNoProcedure);
    EXPECT_EQ(kind, kKindCommandError);
    EXPECT_EQ(primitive, kCodeNameP);
    return true;
  };
  SetErrorReportHooks(withLibrary);
  // The state holds a different error from the one passed below. The library must be given the
  // passed one, and the state must keep this one with its datum.
  SetError(3, BuildValue("x"));
  ErrorState.ErrorPrimitive = kCodeErase;
  ReportErrorToMainWindow(kErrorNoProcedure, kKindCommandError, 9);
  SetErrorReportHooks(hooks);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorNoValue);
  EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), "x");
  // Even when the library takes over the report, the primitive and the destination are reset for
  // the next one.
  EXPECT_EQ(ErrorState.ErrorPrimitive, 0);
  EXPECT_EQ(ErrorReport.ErrorDestination, kReportToTextWindow);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(console.layoutsLeft, 1) << "the common ending still runs";
  EXPECT_EQ(console.pasteCleared, 1);
}

TEST_F(ErrorReportTest, ErrorGivesTheMessageAsWords) {
  EXPECT_EQ(Utf8(ByteString(Run("[catch \"error [repeat [1 2] [print 1]] print error print error]"))),
            "2 [repeat negali dirbti su [1 2]][] 0 repeat [1 2]\n\n")
      << "#H keeps a list datum one item; a second error gives the empty list";
  Define("p", "[[] [print 1] [print nothing]]");
  EXPECT_EQ(Utf8(ByteString(Run("[catch \"error [p] print error]"))),
            "1\n4 [Nežinau, kaip atlikti nothing] p 2 print nothing\n");
}

struct ListCase {
  uint16_t error;
  const char* datum;
  const char* text;
  const char* list;  // UTF-8 notation
};

TEST_F(ErrorReportTest, ErrorAsListCutsTheTemplateAtBlanks) {
  const std::vector<ListCase> cases = {
      {4, "[a b]", "", "[Nežinau, kaip atlikti a b]"},       // #h spreads a list
      {4, "[]", "", "[Nežinau, kaip atlikti]"},              // and the empty list gives nothing
      {2, "[a b]", "fd", "[fd negali dirbti su [a b]]"},     // #H keeps it one item
      {2, "[]", "fd", "[fd negali dirbti su []]"},
      {6, "[0 3 7]", "fd", "[fd gavo #c – reikia skaičiaus nuo #a iki #b]"},  // other escapes stay
      {33, "x", "", "[Klaida #N]"},                          // the general record
  };
  for (const ListCase& c : cases) {
    // The list is built from the Last fields, the copy kept for Logo code, so these are set
    // instead of the current error.
    ErrorState.LastErrorCode = c.error;
    ErrorState.LastErrorDatum = BuildValue(c.datum);
    ErrorState.LastErrorText = ByteString(std::string(c.text));
    EXPECT_EQ(Utf8(ByteString(DescribeValue(ErrorAsList()))), c.list) << c.error;
  }
}

TEST_F(ErrorReportTest, ErrorAsListOfRecordsALibrarySupplies) {
  // The function fills in a record for a code it knows and returns true; false leaves the code to
  // the program's own texts.
  ProgramTexts().SetLibraryHooks(nullptr, [](uint16_t code, ErrorRecord& record) {
    if (code == 0x7777) record.message = ByteString::Ascii("*hidden message");
    else if (code == 0x7778) record.message = ByteString::Ascii("a  b #p");
    else return false;
    return true;
  });
  ErrorState.LastErrorDatum = BuildValue("x");
  ErrorState.LastErrorText = ByteString();
  ErrorState.LastErrorCode = 0x7777;
  // Held in a Root because the next ErrorAsList makes new cells, and a collection could otherwise
  // move or drop this list.
  Root hidden(ErrorAsList());
  ErrorState.LastErrorCode = 0x7778;
  Root list(ErrorAsList());
  // Taken out before the checks, so that these made-up records do not serve later tests.
  ProgramTexts().SetLibraryHooks(nullptr, nullptr);

  EXPECT_EQ(hidden.get(), EmptyList) << "a template that begins with * gives the empty list";
  // Four items: a, the empty word, b and the empty word. The empty ones show only as extra blanks.
  EXPECT_EQ(DescribeValue(list), "[a  b ]");
  EXPECT_EQ(ListFirst(ListNext(list)), EmptyWord) << "two blanks give the empty word";
  EXPECT_EQ(ListFirst(ListNext(ListNext(ListNext(list)))), EmptyWord) << "an empty call name too";
}

TEST_F(ErrorReportTest, ErrorAsListOfAMadeErrorIsItsOwnList) {
  Root message(BuildValue("[my [own] message]"));
  ErrorState.MakeErrorMessage = message;
  ErrorState.LastErrorCode = kErrorMadeError;
  // The very same list is returned, not a copy and not a text cut into words. The next check shows
  // that the state lets go of it, so it can be fetched only once.
  EXPECT_EQ(ErrorAsList(), message.get());
  EXPECT_FALSE(ErrorState.MakeErrorMessage);

  // makeerror's second input lands in the datum's place, and the place of the call's name holds
  // the empty list.
  EXPECT_EQ(Run("[catch \"error [makeerror [my message] 5] print error print error]"),
            "100 [my message][] 0 [] 5\n\n");
}

// Fixes the offsets byte by byte, since a library reads the block by position. Each of the two
// texts takes 82 bytes: a length, 80 characters and a zero. So the one at 6 ends where the next
// field starts, at 88, and the one at 98 ends at 180.
TEST_F(ErrorReportTest, ErrorBlockLayout) {
  ErrorState.ErrorCode = 0x1002;
  ErrorState.ErrorDatum = BuildValue("abc");
  SetErrorText(ByteString::Ascii("repeat"));
  ErrorState.LastErrorCode = 0x0506;
  ErrorState.LastErrorDatum = BuildValue("[1 2]");
  ErrorState.ErrorProcedure = BuildValue("square");
  ErrorState.LastErrorText = ByteString(std::string(100, 'z'));
  ErrorState.ErrorLine = 65535;
  ErrorState.ErrorPrimitive = kCodeRepeat;
  ErrorState.MakeErrorMessage = BuildValue("[m]");
  const Value image = Value::FromRaw(0x00120034);

  ErrorBlock block;
  // A filler that is not zero shows which bytes were really written, including the zeros behind
  // the texts.
  block.fill(0xEE);
  StoreErrorBlock(block, image);

  // Numbers lie with the low byte first: 0x1002 is stored as 02 10.
  auto u16 = [&](size_t at) { return block[at] | (block[at + 1] << 8); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | (u16(at + 2) << 16)); };
  EXPECT_EQ(block.size(), 277u);
  EXPECT_EQ(u16(0), 0x1002);
  EXPECT_EQ(u32(2), ErrorState.ErrorDatum.raw());
  EXPECT_EQ(block[6], 6);
  EXPECT_EQ(std::string(block.begin() + 7, block.begin() + 13), "repeat");
  EXPECT_EQ(block[13], 0);
  EXPECT_EQ(block[87], 0);
  EXPECT_EQ(u16(88), 0x0506);
  EXPECT_EQ(u32(90), ErrorState.LastErrorDatum.raw());
  EXPECT_EQ(u32(94), ErrorState.ErrorProcedure.raw());
  EXPECT_EQ(block[98], 80) << "a text holds at most 80 characters";
  EXPECT_EQ(block[178], 'z');
  EXPECT_EQ(block[179], 0);
  EXPECT_EQ(u16(180), 65535);
  EXPECT_EQ(u16(182), 256);
  EXPECT_EQ(u32(184), ErrorState.MakeErrorMessage.raw());
  EXPECT_EQ(u32(188), EmptyList.raw());
  // The bytes are 34 00 12 00: offset 0x0034, then selector 0x0012.
  EXPECT_EQ(u32(192), 0x00120034u) << "far pointers: offset first, then the selector";
  // The 81 bytes from here to the end at 277 have room for a length and 80 characters. They belong
  // to the library, so storing must leave them alone.
  EXPECT_EQ(block[196], 0xEE) << "the library's own message is not written";

  // Back from the block, as a library may have changed it.
  block[0] = 0x19;
  block[1] = 0;
  block[6] = 200;  // longer than the field: read as 80
  std::fill(block.begin() + 7, block.begin() + 87, 'q');
  // Kept for comparison, as clearing empties the state. The block and this variable hold bare
  // references that a collection would not update, so no Logo code may run before the block is
  // loaded again.
  const Value datum = ErrorState.ErrorDatum;
  ClearErrorState();
  LoadErrorBlock(block);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStop);
  EXPECT_EQ(ErrorState.ErrorDatum, datum);
  EXPECT_EQ(ErrorState.ErrorText, ByteString(std::string(80, 'q')));
  EXPECT_EQ(ErrorState.LastErrorCode, 0x0506);
  // The 100 letters stored earlier come back as 80, so the cut made on storing is final.
  EXPECT_EQ(ErrorState.LastErrorText, ByteString(std::string(80, 'z')));
  EXPECT_EQ(ErrorState.ErrorLine, 65535);
  EXPECT_EQ(ErrorState.ErrorPrimitive, kCodeRepeat);
  EXPECT_EQ(DescribeValue(ErrorState.ErrorProcedure), "square");
  EXPECT_EQ(DescribeValue(ErrorState.MakeErrorMessage), "[m]");
  EXPECT_EQ(DescribeValue(ErrorState.LastErrorDatum), "[1 2]");
}

}  // namespace
}  // namespace tav
