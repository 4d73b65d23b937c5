/*
 * Sets options with setlogo, reads them back with logo, and checks the globals behind them, the
 * errors for bad input and the effect on later lines. The options live in several global objects
 * that outlast a test, so the fixture resets them on both sides of each one. The last tests switch
 * the language of the primitives, which rewrites what names in the name tree mean and can remove
 * user procedures.
 */
#include "core/codes/error_numbers.h"
#include "core/primitives/logo_options.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/workspace_names.h"
#include "core/primitives/text_io.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/syntax/printer.h"
#include "core/syntax/procedure_definition.h"
#include "tests/core/eval_fixture.h"
#include "tests/core/service_doubles.h"
#include "tests/platform/scratch_folder.h"

namespace tav {
namespace {

using testing::DescribeValue;
using testing::EventLog;

class LogoOptionsTest : public testing::EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    ResetLogoOptions();
    // Kept the opposite way round from the option: folding 1 is what `logo "case` reports as 0,
    // and setting case to 1 turns folding off.
    DataOptions.CaseFolding = 1;
    PrintOutput.FormatOption = 0;
  }
  void TearDown() override {
    ResetLogoOptions();
    DataOptions.CaseFolding = 1;
    PrintOutput.FormatOption = 0;
    EvalTest::TearDown();
  }
  // Returns what print wrote without its line end, so "24\n" becomes "24". A failed line is
  // reported under the option's name.
  std::string Option(const std::string& name) {
    std::string printed = Run("[print logo \"" + name + "]");
    EXPECT_EQ(ErrorState.ErrorCode, 0) << name;
    return printed.empty() ? printed : printed.substr(0, printed.size() - 1);
  }
  // Gives 0 for a name that is absent as well as for a record without a primitive code, so a 0
  // does not tell the two apart.
  static uint16_t CodeOf(const char* name) {
    Value r = LookupName(NameStore.NameTree, ByteString::Ascii(name));
    return r ? GetU16(r, name_record::kCode) : 0;
  }

  // Must stay declared before configHome, which reads its path while being constructed. Members
  // are destroyed in reverse, so the variable is dealt with before the folder goes.
  testing::ScratchFolder config;
  testing::ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path().c_str()};
};

struct RoundTrip {
  const char* name;
  // Pasted as text after the name in the setlogo list, so it may be a word or a list such as [].
  // The table of defaults leaves it empty and does not read it.
  const char* value;
  // May differ from what was set: fkeys 7 comes back as 1, and maximagecolorbits -8 as 8.
  const char* reported;
};

// The rows run in order in one interpreter and their effects add up, so the checks after the loop
// see the last setting. The localised names come after version is back at 0, which shows that
// option names do not depend on the language of the primitives.
TEST_F(LogoOptionsTest, EveryOptionReportsWhatWasSet) {
  const RoundTrip cases[] = {
      {"error", "1", "1"},          {"help", "1", "1"},
      {"autopath", "1", "1"},       {"highlight", "0", "0"},
      {"indent", "0", "0"},         {"hideproblems", "0", "0"},
      {"codedsave", "1", "1"},      {"rightclicks", "0", "0"},
      {"fkeys", "12", "12"},        {"fkeys", "0", "0"},
      {"fkeys", "7", "1"},          {"primitives", "0", "0"},
      {"print", "0", "0"},          {"stepping", "1", "1"},
      {"case", "1", "1"},           {"save16", "0", "0"},
      {"maxbmpcolourbits", "8", "8"}, {"maxbmpcolorbits", "1", "1"},
      {"maximagecolourbits", "24", "24"}, {"maximagecolorbits", "-8", "8"},
      {"compressbmp", "1", "1"},    {"keeppalette", "1", "1"},
      {"save", "0", "0"},           {"sound", "0", "0"},
      {"beep", "0", "0"},           {"format", "1", "1"},
      {"showturtle", "1", "1"},     {"polygon", "1", "1"},
      {"correctbmp", "1", "1"},     {"ttcharset", "186", "186"},
      {"ttcharset", "[]", "1"},     {"tryaltfonts", "0", "0"},
      {"decimal", ",", ","},        {"version", "1", "1"},
      {"version", "0", "0"},
      // The localised names, and names in any case.
      {"garsas", "1", "1"},         {"BEEP", "1", "1"},
      {"klaidos", "0", "0"},
  };
  for (const RoundTrip& c : cases) {
    Run(std::string("[setlogo [") + c.name + " " + c.value + "]]");
    EXPECT_EQ(ErrorState.ErrorCode, 0) << c.name << " " << c.value;
    EXPECT_EQ(Option(c.name), c.reported) << c.name << " " << c.value;
  }
  // What the options are kept as.
  EXPECT_EQ(Definitions.PrimitivesRedefinable, 1);
  // The row "case 1" turned folding off.
  EXPECT_EQ(DataOptions.CaseFolding, 0);
  EXPECT_EQ(PrintOutput.FormatOption, 1);
  EXPECT_EQ(DataOptions.DecimalSeparator, ',');
  EXPECT_TRUE(OptionState().DecimalSetByUser);
  EXPECT_EQ(OptionState().ColourDepthFlags, 2);
  // The row "sound 0" had cleared this; the later row "garsas 1" set it again, so both names reach
  // the same option.
  EXPECT_EQ(LogoOptions.sound, 1);
}

TEST_F(LogoOptionsTest, DefaultsAtStart) {
  const RoundTrip cases[] = {
      {"error", "", "0"},  {"version", "", "0"},    {"highlight", "", "1"}, {"indent", "", "1"},
      {"fkeys", "", "1"},  {"primitives", "", "1"}, {"print", "", "1"},     {"case", "", "0"},
      {"save16", "", "1"}, {"maxbmpcolourbits", "", "24"}, {"maximagecolourbits", "", "4"},
      {"save", "", "1"},   {"sound", "", "1"},     {"beep", "", "1"},      {"ttcharset", "", "1"},
      {"tryaltfonts", "", "1"}, {"decimal", "", "."}, {"colourbits", "", "24"}, {"palette", "", "0"},
  };
  for (const RoundTrip& c : cases) EXPECT_EQ(Option(c.name), c.reported) << c.name;
  // The reported state follows the run state: 24 once starting has been noted, 0 once running has.
  // Running comes last, so that is the state the test leaves.
  NoteRunState(kRunStarting);
  EXPECT_EQ(Option("state"), "24");
  NoteRunState(kRunRunning);
  EXPECT_EQ(Option("state"), "0");
}

struct BadCase {
  const char* line;
  uint16_t error;
  // The text of the value the error carries, as DescribeValue writes it.
  const char* datum;
};

TEST_F(LogoOptionsTest, BadOptionsAreRefused) {
  // The datum shows where a check stopped. A name without a value reports the rest of the list,
  // and a range error reports lowest, highest and given value: beep 2 gives [0 1 2]. A colour
  // depth of 16 lies within -24 to 24 but is still refused, as a bad word. For an unknown name,
  // secret reports the name itself and picker the whole list.
  const BadCase cases[] = {
      {"[setlogo [error]]", kErrorBadListItem, "[error]"},
      {"[setlogo [sound 0 error]]", kErrorBadListItem, "[error]"},
      {"[setlogo [nosuch 1]]", kErrorBadWord, "nosuch"},
      {"[setlogo [about 1]]", kErrorBadWord, "about"},
      {"[setlogo [[x] 1]]", kErrorNeedsPlainWord, "[x]"},
      {"[setlogo \"x]", kErrorNeedsList, "x"},
      {"[setlogo [beep 2]]", kErrorOutOfRange, "[0 1 2]"},
      {"[setlogo [maxbmpcolorbits 16]]", kErrorBadWord, "16"},
      {"[setlogo [maxbmpcolorbits 25]]", kErrorOutOfRange, "[-24 24 25]"},
      {"[setlogo [decimal 5]]", kErrorBadWord, "5"},
      {"[setlogo [decimal ~]]", kErrorBadWord, "~"},
      {"[setlogo [decimal ab]]", kErrorBadTextLength, "ab"},
      {"[setlogo [decimal [x]]]", kErrorBadTextLength, "[x]"},
      {"[setlogo [secret [nosuch]]]", kErrorNoProcedure, "nosuch"},
      {"[setlogo [picker [nosuch]]]", kErrorBadListItem, "[nosuch]"},
      {"[print logo \"nosuch]", kErrorBadWord, "nosuch"},
      {"[print logo [a]]", kErrorNeedsPlainWord, "[a]"},
  };
  for (const BadCase& c : cases) {
    Run(c.line);
    EXPECT_EQ(ErrorState.ErrorCode, c.error) << c.line;
    EXPECT_EQ(DescribeValue(ErrorState.ErrorDatum), c.datum) << c.line;
    // A refused line must not leave its inputs on the stack, where the next row would find them.
    EXPECT_EQ(OperandCount(), 0) << c.line;
  }
  // Each pair is applied before the next is read.
  Run("[setlogo [sound 0 nosuch 1 beep 0]]");
  EXPECT_EQ(LogoOptions.sound, 0);
  // The unknown name stops the list, so the pair "beep 0" behind it is not reached.
  EXPECT_EQ(LogoOptions.beep, 1);
  EXPECT_EQ(DataOptions.DecimalSeparator, '.');
  // The empty list does nothing.
  Run("[setlogo []]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

TEST_F(LogoOptionsTest, TheDecimalSeparator) {
  // The setting takes effect within its own line: 3,5 is added as a number after the comma has
  // been set, and the sum is printed with a comma too.
  Run("[setlogo [decimal ,] print 3,5 + 1]");
  EXPECT_EQ(output, "4,5\n");
  // The scratch folder is the configuration home for the test, so this settings file is the one
  // that `decimal []` reads.
  config.MakeFolder("tavrino");
  config.MakeFile("tavrino/WIN.INI", "[intl]\r\nsDecimal=;\r\n");
  Run("[setlogo [decimal []]]");
  EXPECT_EQ(DataOptions.DecimalSeparator, '.');  // a character the reader needs is never taken
  // The empty list gives up the user's own choice and goes back to the settings file, which clears
  // the mark that an explicit separator sets.
  EXPECT_FALSE(OptionState().DecimalSetByUser);
  config.MakeFile("tavrino/WIN.INI", "[intl]\r\nsDecimal=:\r\n");
  // Starts from a comma the user chose, so the colon that follows must come from the changed file,
  // which is read anew.
  Run("[setlogo [decimal ,]]");
  Run("[setlogo [decimal []]]");
  EXPECT_EQ(DataOptions.DecimalSeparator, ':');
}

TEST_F(LogoOptionsTest, OptionsThatDependOnTheEnvironment) {
  EventLog log;
  testing::RecordingEnvironment environment(&log);
  LogoOptions.print = 2;  // no usable printer
  Run("[setlogo [print 1]]");
  // The value 2 outranks the request: it stays, and the option reports 0.
  EXPECT_EQ(LogoOptions.print, 2);
  EXPECT_EQ(Option("print"), "0");
  environment.runTimeMode = true;
  Run("[setlogo [rightclicks 1 fkeys 1]]");
  // In run-time mode the values asked for are overridden: both were given as 1, and they end as 0
  // and 12.
  EXPECT_EQ(LogoOptions.rightClicks, 0);
  EXPECT_EQ(LogoOptions.functionKeys, 12);
  // Drops earlier events so that the comparison sees just the one that stepping sends.
  log.clear();
  Run("[setlogo [stepping 1]]");
  EXPECT_EQ(log, (EventLog{"option " + std::to_string(static_cast<int>(LogoOption::Stepping))}));
}

TEST_F(LogoOptionsTest, PickerAndSecret) {
  std::string builtIn = Run("[show logo \"picker]");
  // The names come out last code first.
  EXPECT_EQ(builtIn.substr(0, 21), "[setmousecursor settt");
  Run("[setlogo [picker [fd rt fd forward]] show logo \"picker]");
  // fd and forward name one primitive, so four names give two entries, shown under their full
  // names.
  EXPECT_EQ(output, "[right forward]\n");
  // A name that is no primitive fails and leaves the built-in list in force.
  Run("[setlogo [picker [fd nosuch]]]");
  // The failed list also drops the earlier choice: what comes back is the built-in list, not
  // [right forward].
  EXPECT_EQ(ErrorState.ErrorCode, kErrorBadListItem);
  ClearError();
  EXPECT_EQ(Run("[show logo \"picker]"), builtIn);
  Run("[setlogo [picker []]]");
  EXPECT_EQ(Run("[show logo \"picker]"), builtIn);

  Define("sq", "[[n] [output :n]]");
  Run("[setlogo [secret [sq]] show procs]");
  EXPECT_EQ(output, "[]\n");
  // `logo "secret` reports nothing.
  Root name(MakeWord(ByteString::Ascii("secret")));
  // Called directly because the option has no value for print to show. The result is null and no
  // error is set.
  EXPECT_FALSE(GetLogoOption(name));
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

TEST_F(LogoOptionsTest, TheSecondLanguageChangesWhatNamesMean) {
  EventLog log;
  testing::RecordingEnvironment environment(&log);
  testing::RecordingWindow window(&log);
  // The same abbreviation stands for print (69) in one language and forward (151) in the other, so
  // the code tells which set of names is in force.
  EXPECT_EQ(CodeOf("pr"), 69);  // print
  // Cleared first, so that the flag found set below comes from the language switch.
  CurrentProject.WorkspaceChanged = false;
  Run("[setlogo [version 1]]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(CodeOf("pr"), 151);  // forward
  EXPECT_EQ(CodeOf("priekin"), 151);
  EXPECT_EQ(CodeOf("ss"), 29);  // logo
  // Truth values change language as well: the answer is tiesa. The line itself still uses print
  // and primitive?, so the English names keep working.
  EXPECT_EQ(Run("[print primitive? \"tebus]"), "tiesa\n");
  EXPECT_TRUE(CurrentProject.WorkspaceChanged);
  EXPECT_NE(std::find(log.begin(), log.end(), "refresh all views"), log.end());
  // The hourglass has to enclose the whole switch, the refresh of the views included.
  EXPECT_EQ(log.front(), "hourglass on");
  EXPECT_EQ(log.back(), "hourglass off");

  Run("[setlogo [version 0]]");
  EXPECT_EQ(CodeOf("pr"), 69);
  // The added names go away with the language; 0 means priekin no longer carries a primitive code.
  EXPECT_EQ(CodeOf("priekin"), 0);
  EXPECT_EQ(Run("[print primitive? \"tebus]"), "false\n");
}

TEST_F(LogoOptionsTest, ProceduresWithLithuanianNamesAreReplacedOnlyAfterAYes) {
  testing::ScriptDialogs dialogs;
  // Takes a name that the second language needs for forward, which is what brings up the question.
  Define("priekin", "[[n] [print :n]]");
  dialogs.answer = kAnswerNo;
  CurrentProject.WorkspaceChanged = false;
  Run("[setlogo [version 1]]");
  EXPECT_EQ(dialogs.questions, 1);
  // After a no, nothing has changed: the language, the changed flag and the user's procedure are
  // as before.
  EXPECT_EQ(Keywords.PrimitiveLanguage, NameLanguage::English);
  EXPECT_FALSE(CurrentProject.WorkspaceChanged);
  EXPECT_TRUE(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("priekin")), name_record::kProcedure));
  dialogs.answer = kAnswerYes;
  Run("[setlogo [version 1]]");
  EXPECT_EQ(Keywords.PrimitiveLanguage, NameLanguage::Lithuanian);
  // The yes costs the user the procedure: the name stays in the tree but its procedure reference
  // is empty.
  EXPECT_FALSE(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("priekin")), name_record::kProcedure));
  // The language is kept in the global Keywords, so the test goes back to English names before it
  // ends.
  Run("[setlogo [version 0]]");
}

TEST_F(LogoOptionsTest, SwitchingTheSecondLanguageOffKeepsProcedures) {
  // Makes primitives redefinable, which the definition of print on the next line needs.
  Run("[setlogo [primitives 0]]");
  Define("print", "[[x] [type :x]]");
  Define("mine", "[[] [print 1]]");
  Run("[setlogo [version 1]]");
  Run("[setlogo [version 0]]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_TRUE(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("print")), name_record::kProcedure));
  EXPECT_TRUE(GetRef(LookupName(NameStore.NameTree, ByteString::Ascii("mine")), name_record::kProcedure));
  // One name record holds both a procedure and a primitive code. Switching back restores 69 for
  // print without disturbing the user's procedure of that name.
  EXPECT_EQ(CodeOf("print"), 69);
  EXPECT_EQ(GetLanguageTag(), 'v');
}

}  // namespace
}  // namespace tav
