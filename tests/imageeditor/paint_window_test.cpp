// The main window's command line and fields, on the offscreen platform: both forms of
// the command line, the caption rules and the size field.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "graphics/pictures/lgw_format.h"
#include "imageeditor/app/paint_window.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "platform/program_folders.h"
#include "platform/pump.h"

namespace tav::paint {
namespace {

// Runs the editor's main window from argument lists and checks what it leaves in the document, the
// caption, the menu and the fields. Start builds a window around the fixture's one session, so
// several windows in a test share that document, which can still be read after a window has
// closed. A dialog driver cancels each dialog and notes its template name in messages_, so an
// empty messages_ means that no dialog came up, unless a test sets a driver of its own. Each test
// drops its window first and then calls End.
class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::StartQtOnce();
  }
  // The text tables are loaded here because this fixture does not derive from TablesTest, and the
  // windows and P() take their texts from them.
  void SetUp() override {
    LoadStringTables();
    char pattern[] = "/tmp/paint_window_XXXXXX";
    // mkdtemp writes the name it chose over the X's, so the pattern has to be a writable array.
    folder_ = mkdtemp(pattern);
    // The settings of these windows go to a folder of the test's own.
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    // Every message box is answered at once.
    EditorDialog::SetDriver([this](EditorDialog& d) {
      // The name is noted before the press, while the dialog is still open.
      messages_.push_back(d.TemplateName());
      d.Press(kIdCancel);
    });
  }
  void TearDown() override {
    // The driver holds `this`, so it is taken away before the fixture is destroyed.
    EditorDialog::SetDriver(nullptr);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_RUNTIME_DIR");
    std::system(("rm -rf " + folder_).c_str());
  }
  // An image of `phases` phases of the given size.
  std::string MakeImage(const std::string& file, int phases, int width = 16, int height = 16) const {
    BinaryFile f;
    // `file` may name a subfolder, which the caller must have made before.
    const std::string path = folder_ + "/" + file;
    f.Create(path);
    LgwWriter w;
    w.Begin(f);
    auto b = Bitmap::MakeColour(width, height);
    // The phases share one blank bitmap and differ only in their index, which counts from 0 here,
    // while the document counts its phases from 1.
    for (int i = 0; i < phases; ++i) w.AppendPhase(i, 0, width, height, b.get(), nullptr, 24, PaintBmpWriteOptions());
    w.Commit();
    f.Close();
    return path;
  }
  // Arguments with a slash are host paths and go through DosName; switches and numbers pass as
  // they are. The window returned may already be closed, as Setup can refuse a start or a dialog
  // can end it, so tests ask Closed().
  std::unique_ptr<PaintWindow> Start(const std::vector<std::string>& arguments) {
    auto window = std::make_unique<PaintWindow>(session_);
    // Set before Setup, which may itself open a dialog, such as the phase list.
    SetDialogParent(window.get());
    std::vector<ByteString> args;
    for (const std::string& a : arguments) args.push_back(a.find('/') != std::string::npos ? DosName(a) : ByteString::Ascii(a));
    window->Setup(args);
    return window;
  }
  // Takes back the parent that Start registered, so that no dialog refers to a window that is
  // gone.
  void End() { SetDialogParent(nullptr); }
  std::string folder_;
  std::vector<std::string> messages_;
  PaintSession session_;
};

TEST_F(Window, StandAloneCommandLines) {
  MakeImage("five.LGW", 5);
  struct Row {
    std::vector<std::string> arguments;
    int count, phase;
    bool named;
  };
  const Row rows[] = {
      {{}, 1, 1, false},
      {{folder_ + "/five", "7"}, 5, 5, true},  // no extension: .LGW; phase 7 of 5 opens 5
      {{folder_ + "/five.LGW", "3"}, 5, 3, true},
      {{folder_ + "/five.txt"}, 1, 1, false},  // another extension reads nothing
  };
  for (const Row& r : rows) {
    auto w = Start(r.arguments);
    EXPECT_FALSE(w->Closed());
    EXPECT_EQ(session_.document.image.count, r.count);
    EXPECT_EQ(session_.document.current, r.phase);
    // The caption is the bare program name exactly when no image was read, so the two sides must
    // differ in `named`.
    EXPECT_EQ(w->CaptionText() == P(kMessageProgramName), !r.named);
    if (r.named) {
      // The first row with a name passes "five" only, so the extension found here was added by the
      // editor.
      EXPECT_NE(w->CaptionText().view().find("five.LGW"), std::string_view::npos);
    }
    // In these rows a count of 1 means the new 32 x 32 image; the image from the file has five
    // phases of 16 x 16.
    EXPECT_EQ(w->ItemText(kFieldImageSize), ByteString::Ascii(r.count == 1 ? " 32 x 32" : " 16 x 16"));
    w.reset();
    End();
  }
  // Neither the phase past the end nor the unknown extension brings up a message.
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Window, AManyPhaseImageWithoutAPhaseStartsWithItsPhaseList) {
  MakeImage("three.lgw", 3);
  MakeImage("one.lgw", 1);
  struct Row {
    std::string file;
    int press;  // in the phase list
    bool listShown, closed;
    int phase;
  };
  const Row rows[] = {
      {"three.lgw", kIdCancel, true, true, 0},  // nothing changed: Cancel closes the editor
      {"three.lgw", kIdOk, true, false, 2},     // OK: the phase chosen there
      {"one.lgw", kIdOk, false, false, 1},
  };
  for (const Row& r : rows) {
    bool listShown = false;
    // Replaces the fixture's driver for this row, so messages_ stays empty here whatever is shown.
    EditorDialog::SetDriver([&](EditorDialog& d) {
      listShown = true;
      // List rows count from 0 and phases from 1: row 1 is phase 2, the phase expected after OK.
      d.View()->SetSelection(100, 1);
      d.Press(r.press);
    });
    auto w = Start({folder_ + "/" + r.file});
    EXPECT_EQ(listShown, r.listShown) << r.file;
    EXPECT_EQ(w->Closed(), r.closed) << r.file;
    // A cancelled list closes the editor, so the 0 in that row is only a filler and is not
    // compared.
    if (!r.closed) {
      EXPECT_EQ(session_.document.current, r.phase);
    }
    w.reset();
    End();
  }
}

TEST_F(Window, PasteIsOfferedWhileTheClipboardHoldsAPicture) {
  QGuiApplication::clipboard()->clear();
  auto w = Start({});
  EXPECT_FALSE(w->MenuItemEnabled(kPaintPaste));
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(picture);
  // Rounds of the pump that do not wait let events queued by the clipboard change be handled
  // before the menu is asked.
  for (int i = 0; i < 5; ++i) platform::pump(platform::PumpWait::kNoWait);
  EXPECT_TRUE(w->MenuItemEnabled(kPaintPaste));
  EXPECT_FALSE(w->MenuItemEnabled(kPaintUndo)) << "nothing to undo yet";
  EXPECT_TRUE(w->MenuItemEnabled(kPaintDesktopIcon)) << "the desktop icon command";
  EXPECT_TRUE(w->MenuItemEnabled(kPaintSave));
  // The clipboard belongs to the whole application, so the picture must not stay for later tests.
  QGuiApplication::clipboard()->clear();
  w.reset();
  End();
}

TEST_F(Window, TheSizeFieldDropsItsBlanksForLargeSides) {
  MakeImage("wide.lgw", 1, 120, 16);
  auto w = Start({folder_ + "/wide.lgw"});
  // One large side is enough: the height has two digits, yet the leading blank and those around
  // the x are all gone.
  EXPECT_EQ(w->ItemText(kFieldImageSize), ByteString::Ascii("120x16"));
  w.reset();
  End();
}

TEST_F(Window, AnEmptyFileOpensAsANewImageOfThatName) {
  // Opening and closing the stream leaves a file of zero bytes.
  std::ofstream(folder_ + "/empty.lgw").close();
  auto w = Start({folder_ + "/empty.lgw"});
  EXPECT_EQ(session_.document.image.count, 1);
  // One phase of 32 is what a start without arguments gives too; here the file's name is kept with
  // it.
  EXPECT_EQ(session_.document.work.width, 32);
  EXPECT_NE(w->FileName().view().find("empty.lgw"), std::string_view::npos);
  EXPECT_TRUE(messages_.empty());
  w.reset();
  End();
}

TEST_F(Window, LinkedStartsThatBreakTheRulesCloseWithoutAMessage) {
  // This image is well formed, so in the first row it is its place outside the runtime folder that
  // closes the editor.
  const std::string outside = MakeImage("handed.lgw", 2);
  // A handed file must lie in the private runtime folder; one there that does not read
  // closes the editor as quietly.
  const std::string runtime = folder_ + "/run";
  mkdir(runtime.c_str(), 0700);
  // The variable must be set before EstablishRuntimeFolder, so that the folder is made below the
  // test's own.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ASSERT_TRUE(EstablishRuntimeFolder());
  const std::string broken = RuntimeFolderPath() + "/LGW1.TMP";
  std::ofstream(broken, std::ios::binary) << "\x03\x00\x28";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-x", outside, "12", "pic"}, std::vector<std::string>{"-x", outside, "0", "pic"},
        std::vector<std::string>{"-x", outside, "12", ""}, std::vector<std::string>{"-x"},
        std::vector<std::string>{"-x", broken, "12", "pic"}}) {
    auto w = Start(args);
    EXPECT_TRUE(w->Closed());
    w.reset();
    End();
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Window, ALinkedStartReadsTheHandedFileWithTheLinkedLimit) {
  const std::string runtime = folder_ + "/run";
  mkdir(runtime.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ASSERT_TRUE(EstablishRuntimeFolder());
  const std::string handed = RuntimeFolderPath() + "/LGW2.TMP";
  // The runtime folder lies below folder_, so a plain rename can move the image there and give it
  // the .TMP name.
  ASSERT_EQ(std::rename(MakeImage("two.lgw", 2).c_str(), handed.c_str()), 0);
  // The last argument is the phase, which CommandLinePhase gives back below.
  auto w = Start({"-x", handed, "12", "pic", "2"});
  EXPECT_EQ(session_.document.image.count, 2) << "read whatever its extension";
  EXPECT_EQ(session_.document.phaseLimit, kLinkedPhaseLimit);
  EXPECT_EQ(w->CommandLinePhase(), 2);
  // Without the conversation the start cannot go on.
  EXPECT_TRUE(w->Closed());
  EXPECT_TRUE(messages_.empty());
  w.reset();
  End();
}

TEST_F(Window, F3OpensInTheFolderOfTheImageOfTheCommandLine) {
  // Started from another folder with an image and a phase, as from a shell.
  ASSERT_EQ(mkdir((folder_ + "/shapes").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((folder_ + "/elsewhere").c_str(), 0700), 0);
  MakeImage("shapes/shape.lgw", 3);
  MakeImage("elsewhere/other.lgw", 1);
  // The current folder holds for the whole process, so it is kept here and put back at the end.
  const std::string kept = CurrentFolderPath();
  // This folder holds a different image, so a dialog that listed the current folder would show
  // other.lgw.
  SetCurrentFolderPath(folder_ + "/elsewhere");
  // The phase is given because an image of three phases would otherwise start with its phase list.
  auto w = Start({folder_ + "/shapes/shape.lgw", "2"});
  ASSERT_EQ(session_.document.image.count, 3);
  std::vector<std::string> listed;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    if (d.TemplateName() == "OPENIMAGE")
      for (int i = 0; i < d.View()->ItemCount(kIdFiles); ++i) listed.push_back(d.View()->ItemText(kIdFiles, i).bytes());
    d.Press(kIdCancel);
  });
  w->Command(kPaintOpen);
  EXPECT_EQ(listed, std::vector<std::string>{"shape.lgw"}) << "the open dialog lists the image's own folder";
  w.reset();
  End();
  SetCurrentFolderPath(kept);
}

}  // namespace
}  // namespace tav::paint
