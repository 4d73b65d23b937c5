// The question before unsaved work is given up: No gives it up, Cancel keeps it, and Yes
// gives it up only when Save as wrote the file. Without the project-file unit every save
// fails (error 282), which is the failed save these tests need.

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/primitives/logo_options.h"
#include "core/primitives/text_io.h"
#include "core/services/project_file_services.h"
#include "core/services/run_state.h"
#include "core/texts/numbered_texts.h"
#include "frame/menu_commands.h"
#include "frame/message_boxes.h"
#include "frame/project_commands.h"
#include "frame/wait_cursor.h"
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
    CurrentProject.WorkspaceChanged = true;
    NoteRunState(kRunIdle);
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
    EXPECT_TRUE(CurrentProject.WorkspaceChanged) << c.name;
  }
  EXPECT_TRUE(errorShown) << "the failed save is reported";
  CurrentProject.WorkspaceChanged = false;
  bool answer = false;
  WithDialogSteps({}, [&] { answer = AskSaveChanges(); });
  EXPECT_TRUE(answer) << "nothing changed: nothing is asked";
}

// An editor window of the main window that records when it is asked.
class EditorWindow : public LogoWindow {
 public:
  EditorWindow(LogoWindow* parent, std::vector<std::string>* asked, bool keepOpen)
      : LogoWindow(parent), asked_(asked), keepOpen_(keepOpen) {}
  bool CloseEditorsAsking() override {
    asked_->push_back("editor");
    return !keepOpen_;
  }

 private:
  std::vector<std::string>* asked_;
  bool keepOpen_;
};

TEST_F(ProjectCommandsTest, ClosingTheMainWindowAsksTheEditorsBeforeTheProjectQuestion) {
  main_->SetMenuBuilt();
  for (bool keepOpen : {false, true}) {
    std::vector<std::string> asked;
    auto editor = std::make_unique<EditorWindow>(main_, &asked, keepOpen);
    bool mayClose = keepOpen;
    WithDialogSteps({[&](LogoDialog& d) {
                      asked.push_back("project");
                      d.EndDialog(kIdCancel);
                    }},
                    [&] { mayClose = main_->CanClose(); });
    EXPECT_FALSE(mayClose);
    const std::vector<std::string> expected =
        keepOpen ? std::vector<std::string>{"editor"} : std::vector<std::string>{"editor", "project"};
    EXPECT_EQ(asked, expected) << (keepOpen ? "the editor was kept open: nothing more is asked" : "");
  }
}

TEST_F(ProjectCommandsTest, ANewProjectTakesTheOldProjectsTitleAndFileOutOfTheCaption) {
  for (const char* title : {"Mano projektas", ""}) {
    CurrentProject.ProjectTitle = ByteString::Ascii(title);
    CurrentProject.CurrentProjectFile = ByteString::Ascii("C:\\LOGO\\SENAS.LGP");
    UpdateProjectCaption();
    ASSERT_NE(main_->Caption(), CopyMessageText(144)) << title;
    CurrentProject.WorkspaceChanged = false;
    NoteRunState(kRunIdle);
    WithDialogSteps({}, [&] { ProjectCommand(kCmdNewProject); });
    EXPECT_EQ(main_->Caption(), CopyMessageText(144)) << "after New, the project had the title '" << title << "'";
  }
}

// The reset inside New, Open and the demonstrations empties the hourglass stack; the
// command's own pop after it must not take the depth below nothing.
TEST_F(ProjectCommandsTest, NewLeavesTheHourglassStackEmpty) {
  CurrentProject.WorkspaceChanged = false;
  WithDialogSteps({}, [&] { ProjectCommand(kCmdNewProject); });
  EXPECT_EQ(WaitCursorDepth(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Eleven pushes after it: ten show the hourglass, so eleven pops take them all down.
  for (int i = 0; i < 11; ++i) PushWaitCursor(true);
  EXPECT_EQ(WaitCursorDepth(), 11);
  for (int i = 0; i < 11; ++i) PopWaitCursor(true);
  EXPECT_EQ(WaitCursorDepth(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace tav::testing
