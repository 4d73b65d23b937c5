// The file editor among the main window's other windows, in the program's main window
// with the workspace's windows installed: it takes the user-buttons window over while it
// is open, it repaints the lesson window of the file it saves, and arranging the windows
// sends it to the cascade with the lessons.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/services/desk_window_services.h"
#include "frame/buttons_window.h"
#include "frame/cascade_positions.h"
#include "frame/lesson_window.h"
#include "frame/memory_window_link.h"
#include "frame/menu_commands.h"
#include "platform/host_path.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"
#include "tests/frame/interpreter_frame_fixture.h"
#include "workspace/file_editor.h"
#include "workspace/workspace_unit.h"

namespace tav::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets a main window and a folder of its own, and ends the file editor it opened by
// sending it kWmClose.
class FileEditorNeighbours : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    // The workspace's windows are installed before the base class sets up the frame; the first
    // test asserts that a memory window exists.
    InstallWorkspaceWindows();
    InterpreterFrameTest::SetUp();
    folder_ = fs::temp_directory_path() / ("tavneighbours-" + std::to_string(getpid()));
    // The process id keeps parallel runs apart, and clearing the folder first removes what an
    // earlier process with the same id may have left.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    BuildCascadeTable(1024, 768, 40);
  }
  void TearDown() override {
    // The frame goes first, while the installed makers and the folder still exist. The installed
    // pointers are then cleared so that they do not reach into later tests.
    InterpreterFrameTest::TearDown();
    InstallMemoryWindowMaker(nullptr);
    InstallFileEditorService(nullptr);
    fs::remove_all(folder_);
  }

  ByteString Write(const std::string& file, const std::string& text) {
    // Binary mode keeps "\r\n" as given, and the temporary stream closes the file at the end of
    // this statement, before its name is handed out.
    std::ofstream(folder_ / file, std::ios::binary) << text;
    return DosName((folder_ / file).string());
  }
  LogoFileWindow* Edit(const ByteString& name) {
    LogoFileWindow* editor = LogoFileWindow::OpenFileWindow(main_, name);
    Pump();
    return editor;
  }

  fs::path folder_;
};

TEST_F(FileEditorNeighbours, TheEditorHoldsTheButtonsWhileItIsOpen) {
  ASSERT_NE(TheMemoryWindow(), nullptr);
  Ok("[setbuttons [[A] [B]] showbuttons]");
  const std::string before = Run("[show buttons]");
  LogoChooserWindow* buttons = ChooserWindow();
  LogoFileWindow* editor = Edit(Write("a.lgo", "print 1"));
  ASSERT_NE(editor, nullptr);
  // The same chooser window changes hands, so both its logical parent and its Qt parent have to
  // follow.
  EXPECT_EQ(buttons->Parent(), editor);
  EXPECT_EQ(buttons->Widget()->parentWidget(), editor->Widget());
  EXPECT_TRUE(buttons->Widget()->isVisible());

  platform::SendMessage(editor, platform::kWmClose);
  Pump();
  ASSERT_EQ(ChooserWindow(), buttons);
  EXPECT_EQ(buttons->Parent(), main_);
  EXPECT_TRUE(buttons->Widget()->isVisible());
  EXPECT_EQ(Run("[show buttons]"), before);
}

TEST_F(FileEditorNeighbours, SavingRepaintsTheLessonOfTheFile) {
  const ByteString name = Write("pamoka.txt", "Pamoka\r\nVienas.");
  ProblemWindow* lesson = ProblemWindow::Create(main_, name, nullptr);
  ASSERT_NE(lesson, nullptr);
  lesson->Show(false);
  RepaintWindowNow(lesson);
  // Counted after a first repaint, so this is the figure for the old text.
  const int before = lesson->DocumentLines();

  LogoFileWindow* editor = Edit(name);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->ClearText());
  ASSERT_TRUE(editor->AppendText(FromUtf8("Pamoka\r\nVienas.\r\n\r\nDu.\r\n\r\nTrys.")));
  ASSERT_TRUE(editor->FinishText(false));
  ASSERT_TRUE(editor->WriteFile());
  EXPECT_EQ(before, 1);
  // The test does not repaint the lesson after WriteFile, so the rise from 1 to 3 comes from the
  // save itself.
  EXPECT_EQ(lesson->DocumentLines(), 3);
  platform::SendMessage(editor, platform::kWmClose);
}

TEST_F(FileEditorNeighbours, ArrangingSendsTheEditorToTheCascade) {
  ResetCascade();
  // The declarators are evaluated from left to right, so `first` gets the first place after the
  // reset.
  const QPoint first = NextCascadePosition(), second = NextCascadePosition();
  ResetCascade();
  // Uses up the first place, which leaves `second` for the editor.
  NextCascadePosition();
  // It opens at the next place of the cascade.
  LogoFileWindow* editor = Edit(Write("b.lgo", ""));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Widget()->pos(), second);
  // Moves the editor off its place and gives it a size of its own, so the checks below show that
  // arranging changes the position and keeps the size.
  editor->MoveFileWindow(500, 400);
  const QSize size = editor->Widget()->size();
  ResetCascade();
  platform::SendMessage(main_, platform::kWmCommand, kCmdArrangeWindows);
  EXPECT_EQ(editor->Widget()->pos(), first);
  EXPECT_EQ(editor->Widget()->size(), size);
  platform::SendMessage(editor, platform::kWmClose);
}

}  // namespace
}  // namespace tav::testing
