// The main window's set-path command: the folder chosen in its dialog becomes the project
// folder, as `setpath` makes it; a folder that is gone is `setpath`'s error, reported.

#include <gtest/gtest.h>

#include <string>

#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "frame/frame_dialogs.h"
#include "frame/main_window_neighbours.h"
#include "frame/menu_commands.h"
#include "platform/host_path.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {
namespace {

// The control id of the folder list in the SETPATH31 dialog.
constexpr int kFolderList = 1121;

class SetPathCommand : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    // Saved before InstallDialogCommands, so TearDown takes the installed commands out again.
    saved_ = Neighbours();
    before_ = Folders.CurrentFolder;
    InstallDialogCommands();
    scratch.MakeFolder("Darbai");
    // Each test starts in a fresh scratch folder whose one subfolder is "Darbai".
    SetProjectFolder(DosName(scratch.path()));
  }
  void TearDown() override {
    // The old project folder returns before the base fixture is torn down, and before the scratch
    // folder member is destroyed.
    SetProjectFolder(before_);
    Neighbours() = saved_;
    InterpreterFrameTest::TearDown();
  }
  void Command() {
    // The command is posted as a menu choice would be, so it runs inside Pump, dialog included.
    platform::PostMessage(main_, platform::kWmCommand, kCmdSetPath);
    Pump();
  }

  ScratchFolder scratch;
  MainWindowNeighbours saved_;
  ByteString before_;
};

TEST_F(SetPathCommand, TheFolderChosenBecomesTheProjectFolder) {
  // The dialog opens on the project folder; its folder list holds ".." and "Darbai".
  WithDialogSteps({[](LogoDialog& d) {
                     EXPECT_EQ(d.View()->Template().name, "SETPATH31");
                     // Entry 0 is "..", entry 1 "Darbai". Return in the list opens the selected
                     // folder; the click on button 1 then accepts it.
                     d.View()->SetSelection(kFolderList, 1);
                     d.View()->FocusControl(kFolderList);
                     PressKey(d, Qt::Key_Return);
                   },
                   Click(1)},
                  [&] { Command(); });
  EXPECT_EQ(HostPath(Folders.CurrentFolder), scratch / "Darbai");
  // Cancelled, nothing changes.
  WithDialogSteps({Keys(Qt::Key_Escape)}, [&] { Command(); });
  EXPECT_EQ(HostPath(Folders.CurrentFolder), scratch / "Darbai");
}

TEST_F(SetPathCommand, AFolderGoneMeanwhileIsReportedAndThePathStays) {
  const ByteString start = Folders.CurrentFolder;
  // Stands in for the dialog: it answers true, as if accepted, with a folder that does not exist.
  Neighbours().savePathDialog = [this](const ByteString&, ByteString* folder) {
    *folder = DosName(scratch / "nosuch");
    return true;
  };
  bool reported = false;
  // The path dialog is replaced, so the dialog that this step meets is the error report.
  WithDialogSteps({[&](LogoDialog& d) {
                    reported = true;
                    d.EndDialog(kIdCancel);
                  }},
                  [&] { Command(); });
  EXPECT_TRUE(reported);
  EXPECT_EQ(Folders.CurrentFolder, start);
  EXPECT_EQ(ErrorState.ErrorCode, 0) << "the report consumed the error";
}

}  // namespace
}  // namespace tav::testing
