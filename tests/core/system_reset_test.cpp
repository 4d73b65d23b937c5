/*
 * Runs ResetSystem, both through the command `erall` and directly, and checks what it clears, what
 * it keeps and in which order it reaches the services. The console, window and environment doubles
 * write their calls into one shared EventLog, so the order across services can be compared as a
 * single list. The fixture puts the run state to running first, since a reset during the start
 * does nothing. Scratch folders stand in for the current folder and for the configuration folder.
 */
#include "core/primitives/system_reset.h"

#include <gtest/gtest.h>

#include "core/eval/evaluator.h"
#include "core/eval/higher_order.h"

#include "core/data/numbers.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/primitive_name_records.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/redirection.h"
#include "core/primitives/source_files.h"
#include "core/primitives/text_io.h"
#include "core/primitives/workspace_primitives.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/services/turtle_selection.h"
#include "core/syntax/procedure_definition.h"
#include "platform/host_path.h"
#include "tests/core/eval_fixture.h"
#include "tests/core/service_doubles.h"
#include "tests/platform/scratch_folder.h"

namespace tav {
namespace {

using testing::EventLog;

// Has to give the same text as the double's entry for a changed option, the enum's number after
// the word.
std::string OptionEvent(LogoOption option) { return "option " + std::to_string(static_cast<int>(option)); }

class SystemResetTest : public testing::EvalTest {
 protected:
  // The old folder is noted before it is changed, and the log is emptied last so that a test sees
  // its own events alone.
  void SetUp() override {
    EvalTest::SetUp();
    ResetLogoOptions();
    NoteRunState(kRunRunning);
    savedFolder_ = CurrentFolderPath();
    SetCurrentFolderPath(files.path());
    log.clear();  // the greeting of the start
  }
  // Start-up file name, current folder, run state and options outlive the test object, so each is
  // put back for the tests that follow.
  void TearDown() override {
    SetStartupFileName(ByteString());
    SetCurrentFolderPath(savedFolder_);
    NoteRunState(kRunStarting);
    ResetLogoOptions();
    EvalTest::TearDown();
  }

  testing::ScratchFolder files;
  // Members are built in the order declared: config must come before configHome, which takes its
  // path, and log before the three doubles that are handed its address.
  testing::ScratchFolder config;
  testing::ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path().c_str()};
  EventLog log;
  testing::ScriptConsole console{&log};
  testing::RecordingWindow window{&log};
  testing::RecordingEnvironment environment{&log};

 private:
  std::string savedFolder_;
};

TEST_F(SystemResetTest, TheFullResetRunsItsEffectsInOrder) {
  const EventLog expected = {
      "stop debugging", "clear project name", "buttons window",
      // Full reset only: English names, error dialogs off, the frame's start look, music.
      "hourglass on", OptionEvent(LogoOption::Version), "hourglass off", OptionEvent(LogoOption::Error),
      "speed bar", "command lines 6", "music",
      "text attribute 240", OptionEvent(LogoOption::Help), OptionEvent(LogoOption::Autopath), "graphics",
      "clear text", "line origin",  // the greeting, then the line editor's fresh line
      "run state 0",
      "clear project name", "hourglass reset", "image options", "clear memory window",
      "run state 1", OptionEvent(LogoOption::RightClicks), OptionEvent(LogoOption::FunctionKeys),
      "run state 2",
  };
  // Set to a value other than 0, so that the 0 found afterwards proves the reset.
  Evaluator.GeneratedProcedureCounter = 5;
  Run("[erall]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(log, expected);
  EXPECT_EQ(Evaluator.GeneratedProcedureCounter, 0u) << "generated names start afresh";
  EXPECT_NE(output.find("versija 3.0"), std::string::npos);
}

TEST_F(SystemResetTest, TheStartupFileRunsIntoAFreshSystem) {
  config.MakeFolder("tavrino");
  // configHome points XDG_CONFIG_HOME at this folder, so the reset finds the decimal comma here.
  config.MakeFile("tavrino/WIN.INI", "[intl]\r\nsDecimal=,\r\n");
  // The start-up file looks at the system it runs in and leaves what it saw behind.
  files.MakeFile("tavrino.ini",
                 "print 3 / 2\r\nmake \"seen (list defined? \"sq name? \"x logo \"state logo \"primitives "
                 "logo \"help)\r\nprint [from the startup file]\r\n");
  SetStartupFileName(DosName(files / "tavrino.ini"));
  Define("sq", "[[n] [output :n]]");
  // Everything the start-up file looks at is first set to something else: primitives 0, help 1 and
  // the decimal sign a colon. A reset that missed one would show in `seen` or in the printed 1,5.
  Run("[make \"x 1 pprop \"a \"p 1 setlogo [primitives 0 help 1 decimal :] setreadlistprompt \"> "
      "printto \"out readfrom \":x]");
  ASSERT_EQ(ErrorState.ErrorCode, 0);
  CurrentProject.WorkspaceChanged = true;
  output.clear();
  Run("[erall]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  // Printed to the text window, with the decimal separator read again from WIN.INI.
  EXPECT_NE(output.find("1,5\nfrom the startup file\n"), std::string::npos) << output;
  // In order: sq is not defined, x has no value, the state is 8 while the file runs, primitives is
  // back to 1 and help back to 0.
  EXPECT_EQ(testing::DescribeValue(Variable("seen")), "[false false 8 1 0]");
  EXPECT_EQ(TextIo.ReadListPrompt, ByteString::Ascii(": "));
  EXPECT_FALSE(CurrentProject.WorkspaceChanged);
  EXPECT_EQ(CurrentRunState(), kRunRunning);
  // What was printed before the reset was kept.
  EXPECT_TRUE(testing::Exists(files / "out.lgo"));
}

TEST_F(SystemResetTest, AnErrorOfTheStartupFileIsReportedAndCleared) {
  // The middle line fails, so "before" must be printed and "after" must not.
  files.MakeFile("tavrino.ini", "print \"before\r\nnosuch.procedure\r\nprint \"after\r\n");
  SetStartupFileName(DosName(files / "tavrino.ini"));
  output.clear();
  Run("[erall]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_NE(output.find("before\n"), std::string::npos);
  EXPECT_NE(output.find("nosuch.procedure"), std::string::npos) << "the report names what failed: " << output;
  EXPECT_EQ(output.find("after"), std::string::npos) << "the error stops the file";
}

TEST_F(SystemResetTest, APartialResetKeepsTheLanguageAndTheFrame) {
  // Version 1 brings the Lithuanian primitive names. The partial reset must leave both settings
  // alone, and the full one below puts them back to English and 0.
  Run("[setlogo [version 1 error 1]]");
  ASSERT_EQ(Keywords.PrimitiveLanguage, NameLanguage::Lithuanian);
  log.clear();
  ResetSystem(false);
  EXPECT_EQ(Keywords.PrimitiveLanguage, NameLanguage::Lithuanian);
  EXPECT_EQ(LogoOptions.error, 1);
  for (const char* event : {"speed bar", "music", "hourglass on"})
    EXPECT_EQ(std::find(log.begin(), log.end(), event), log.end()) << event;
  ResetSystem(true);
  EXPECT_EQ(Keywords.PrimitiveLanguage, NameLanguage::English);
  EXPECT_EQ(LogoOptions.error, 0);
}

TEST_F(SystemResetTest, WhenTheResetDoesNothing) {
  // Gives the workspace something to lose, so IsWorkspaceEmpty tells whether a reset went through.
  Run("[make \"x 1]");
  NoteRunState(kRunStarting);
  ResetSystem(true);
  EXPECT_TRUE(log.empty());
  NoteRunState(kRunRunning);
  environment.runTimeMode = true;
  ResetSystem(true);
  // In run-time mode without noClose the reset only asks to close; the variable x is still there.
  EXPECT_EQ(log, (EventLog{"close asking"}));
  EXPECT_FALSE(IsWorkspaceEmpty());
  // With the switch N a run-time project may reset; buttons and keys get their run-time
  // settings.
  environment.noClose = true;
  ResetSystem(true);
  EXPECT_TRUE(IsWorkspaceEmpty());
  EXPECT_EQ(LogoOptions.rightClicks, 0);
  EXPECT_EQ(LogoOptions.functionKeys, 12);
}

}  // namespace
}  // namespace tav
