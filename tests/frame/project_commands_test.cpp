// The question before unsaved work is given up: No gives it up, Cancel keeps it, and Yes
// gives it up only when Save as wrote the file. Without the project-file unit every save
// fails (error 282), which is the failed save these tests need.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/texts/numbered_texts.h"
#include "frame/message_boxes.h"
#include "frame/project_commands.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {
namespace {

constexpr int kFileNameField = 1152;

class ProjectCommandsTest : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    Ok("[make \"v 1]");
    WorkspaceChanged = true;
    RunState = kRunIdle;
    LogoOptions.save = 1;
  }
  ScratchFolder scratch;
};

TEST_F(ProjectCommandsTest, UnsavedWorkIsGivenUpOnlyByNoOrASuccessfulSave) {
  const QString file = QString::fromStdString(scratch / "p.lgp");
  bool errorShown = false;
  struct Case {
    const char* name;
    std::vector<DialogStep> steps;
    bool answer;
  };
  const std::vector<Case> cases = {
      {"No", {Click(kAnswerNoButton)}, true},
      {"Cancel", {Click(2)}, false},
      {"Yes, then the file dialog cancelled", {Click(kAnswerYesButton), Keys(Qt::Key_Escape)}, false},
      {"Yes, then the save fails",
       {Click(kAnswerYesButton), TypeAndEnter(kFileNameField, file),
        [&](LogoDialog& d) {
          errorShown = true;
          d.EndDialog(kIdCancel);
        }},
       false},
  };
  for (const Case& c : cases) {
    bool answer = !c.answer;
    WithDialogSteps(c.steps, [&] { answer = AskSaveChanges(); });
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_TRUE(WorkspaceChanged) << c.name;
  }
  EXPECT_TRUE(errorShown) << "the failed save is reported";
  WorkspaceChanged = false;
  bool answer = false;
  WithDialogSteps({}, [&] { answer = AskSaveChanges(); });
  EXPECT_TRUE(answer) << "nothing changed: nothing is asked";
}

TEST_F(ProjectCommandsTest, ANewProjectTakesTheOldProjectsTitleAndFileOutOfTheCaption) {
  for (const char* title : {"Mano projektas", ""}) {
    ProjectTitle = ByteString::Ascii(title);
    CurrentProjectFile = ByteString::Ascii("C:\\LOGO\\SENAS.LGP");
    UpdateProjectCaption();
    ASSERT_NE(main_->Caption(), CopyMessageText(144)) << title;
    WorkspaceChanged = false;
    RunState = kRunIdle;
    WithDialogSteps({}, [&] { ProjectCommand(210); });
    EXPECT_EQ(main_->Caption(), CopyMessageText(144)) << "after New, the project had the title '" << title << "'";
  }
}

}  // namespace
}  // namespace tav::testing
