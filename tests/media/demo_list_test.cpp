// The demonstrations' list on a demo folder: what it lists and in which order, folders
// opened and left, the choice it answers, its bound; and the Demo command that loads
// and starts the chosen project.

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "../platform/scratch_folder.h"
#include "core/heap/error_state.h"
#include "core/primitives/folders.h"
#include "core/services/project_file_services.h"
#include "core/services/screen_chooser_services.h"
#include "frame/project_commands.h"
#include "media/screen_choosers.h"
#include "platform/host_path.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

// Runs the demonstrations' chooser on a scratch folder with two functions of the project service
// replaced: ReadPreview takes a short name or a picture from the small text files the tests write,
// and RecordLoad notes a load in gLoads instead of doing it. A test makes its files, then gives
// WithDialogSteps the steps to run while the dialog is open; they read list 100, act on it and
// keep what they saw for the checks afterwards. The first tests call ChooseDemo directly, the last
// two go through ProjectCommand(998).
struct Load {
  ByteString name;
  uint16_t flags, mask;
};
std::vector<Load> gLoads;

// A project's short name is what its file holds after "short:"; a project whose file
// says "icon" has a picture.
std::unique_ptr<Bitmap> ReadPreview(const ByteString& name, ByteString* shortName, uint32_t, int) {
  std::FILE* f = std::fopen(HostPath(name + ByteString::Ascii(".lgp")).c_str(), "rb");
  // Cleared before the open is checked, so a file that cannot be read leaves no name from an
  // earlier call.
  shortName->clear();
  if (f == nullptr) return nullptr;
  char text[64] = {};
  // At most 63 of the 64 bytes are filled, so a zero set above still ends the string, even for an
  // empty file.
  std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  const std::string content(text);
  // rfind from position 0 matches a prefix only; "short:Zuikis" loses its first six characters and
  // gives "Zuikis".
  if (content.rfind("short:", 0) == 0) *shortName = ByteString::Ascii(content.substr(6));
  if (content != "icon") return nullptr;
  QImage image(32, 32, QImage::Format_RGB32);
  image.fill(Qt::blue);
  return Bitmap::FromImage(image, BitmapKind::Colour);
}

void RecordLoad(const ByteString& name, uint16_t flags, uint16_t mask) { gLoads.push_back({name, flags, mask}); }

std::vector<std::string> Shown(LogoDialog& d) {
  std::vector<std::string> out;
  for (int i = 0; i < d.View()->ItemCount(100); ++i) out.push_back(ToUtf8(d.View()->ItemText(100, i)));
  return out;
}

// Selects the entry and presses OK, as a user would.
DialogStep Choose(int row) {
  // The row is captured by value because the step runs after Choose has returned.
  return [row](LogoDialog& d) {
    d.View()->SetSelection(100, row);
    ClickControl(d, 1);
  };
}

class DemoList : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    files_ = ProjectFiles();
    files_.readPreview = ReadPreview;
    files_.load = RecordLoad;
    InstallProjectFileService(&files_);
    InstallScreenChoosers();
    // gLoads outlives the fixture, so loads noted by an earlier test would otherwise be counted
    // again.
    gLoads.clear();
  }
  void TearDown() override {
    // Both services are taken out before files_, whose address was handed over in SetUp, is
    // destroyed with the fixture.
    InstallScreenChooserService(nullptr);
    InstallProjectFileService(nullptr);
    InterpreterFrameTest::TearDown();
  }
  ByteString Folder() const { return DosName(scratch_.path()) + ByteString::Ascii("\\"); }

  ProjectFileService files_{};
  ScratchFolder scratch_;
};

TEST_F(DemoList, ProjectsBySortedShownTextThenFoldersAndBackUp) {
  scratch_.MakeFile("ROBOT.LGP", "short:Zuikis");
  scratch_.MakeFile("apple.lgp", "icon");
  scratch_.MakeFile("Medis.lgp");
  scratch_.MakeFile(".slaptas.lgp");
  scratch_.MakeFile("notes.txt");
  scratch_.MakeFolder("GAMES");
  scratch_.MakeFolder("aplankas");
  scratch_.MakeFolder(".git");
  scratch_.MakeFile("GAMES/X.lgp");
  std::vector<std::string> top, inside, again;
  bool pictured = false;
  // The name goes in as the folder to list and comes back as the answer.
  ByteString name = Folder();
  bool chosen = false;
  // Rows count from 0 in the folder then shown: 4 is Games at the top, 1 the way up behind X, 3
  // aplankas, 0 its lone way up. The last two steps open Games again and choose X.
  WithDialogSteps({[&](LogoDialog& d) {
                     top = Shown(d);
                     auto* list = static_cast<QListWidget*>(d.View()->Control(100));
                     pictured = !list->item(0)->icon().isNull();
                     Choose(4)(d);  // Games
                   },
                   [&](LogoDialog& d) {
                     inside = Shown(d);
                     Choose(1)(d);  // ..
                   },
                   [&](LogoDialog& d) {
                     again = Shown(d);
                     Choose(3)(d);  // aplankas: empty
                   },
                   [&](LogoDialog& d) {
                     EXPECT_EQ(Shown(d), std::vector<std::string>{".."});
                     Choose(0)(d);
                   },
                   Choose(4), Choose(0)},
                  [&] { chosen = ChooseDemo(main_, &name); });
  // A short name is shown and sorted by; a file name keeps its first letter.
  EXPECT_EQ(top, (std::vector<std::string>{"apple", "Medis", "Zuikis", "aplankas", "Games"}));
  EXPECT_TRUE(pictured);
  EXPECT_EQ(inside, (std::vector<std::string>{"X", ".."}));
  EXPECT_EQ(again, top);
  EXPECT_TRUE(chosen);
  // The answer is relative to the folder passed in, has no extension and spells the folder as the
  // list shows it, Games for GAMES.
  EXPECT_EQ(name, ByteString::Ascii("Games\\X"));
}

TEST_F(DemoList, AnEmptyFolderListsNothingAndOkWaits) {
  ByteString name = Folder();
  // Starts true, so that only the call can make it false.
  bool chosen = true;
  bool stillOpen = false;
  WithDialogSteps({[&](LogoDialog& d) {
                     EXPECT_EQ(d.View()->ItemCount(100), 0);
                     ClickControl(d, 1);
                   },
                   [&](LogoDialog& d) {
                     stillOpen = !d.Ended();
                     PressKey(d, Qt::Key_Escape);
                   }},
                  [&] { chosen = ChooseDemo(main_, &name); });
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(chosen);
}

TEST_F(DemoList, TheListStopsAtAHundredEntriesKeepingTheWayUp) {
  scratch_.MakeFolder("sub");
  // Numbering from 100 gives each name three digits. The 103 projects and the way up would make
  // 104 entries.
  for (int i = 0; i < 103; ++i) scratch_.MakeFile("sub/q" + std::to_string(100 + i) + ".lgp");
  ByteString name = Folder();
  int inside = 0;
  std::string last;
  // The top folder holds no project yet, so row 0 is the folder sub; the files below are added
  // only after this dialog has closed.
  WithDialogSteps({Choose(0),
                   [&](LogoDialog& d) {
                     inside = d.View()->ItemCount(100);
                     last = Shown(d).back();
                     PressKey(d, Qt::Key_Escape);
                   }},
                  [&] { ChooseDemo(main_, &name); });
  EXPECT_EQ(inside, 100);
  // The way up takes the last of the 100 places, which leaves 99 for projects.
  EXPECT_EQ(last, "..");
  for (int i = 0; i < 103; ++i) scratch_.MakeFile("p" + std::to_string(100 + i) + ".lgp");
  int top = 0;
  WithDialogSteps({[&](LogoDialog& d) {
                     top = d.View()->ItemCount(100);
                     PressKey(d, Qt::Key_Escape);
                   }},
                  [&] { ChooseDemo(main_, &name); });
  EXPECT_EQ(top, 100);
}

TEST_F(DemoList, TheDemoCommandLoadsTheChosenProjectWithItsSettings) {
  Folders.DemoFolder = DosName(scratch_.path());
  scratch_.MakeFile("Robot.lgp");
  WithDialogSteps({Choose(0)}, [&] { ProjectCommand(998); });
  ASSERT_EQ(gLoads.size(), 1u);
  // The command loads by full path with the extension, unlike the chooser's own answer.
  EXPECT_EQ(gLoads[0].name, DosName(scratch_ / "Robot.lgp"));
  EXPECT_EQ(gLoads[0].flags, kProjectApplySettings);
  EXPECT_EQ(gLoads[0].mask, 0);
  EXPECT_EQ(Folders.LoadFolder, DosName(scratch_.path()));
}

TEST_F(DemoList, WithoutDemonstrationsTheCommandReportsError40) {
  Folders.DemoFolder = DosName(scratch_.path());
  scratch_.MakeFile("notes.txt");
  std::vector<std::string> texts;
  WithDialogSteps({[&](LogoDialog& d) {
                     texts.push_back(ToUtf8(d.View()->Caption()));
                     PressKey(d, Qt::Key_Escape);
                   }},
                  [&] { ProjectCommand(998); });
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_TRUE(gLoads.empty());
  // The error has been reported and reset by the time the command returns.
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

}  // namespace
}  // namespace tav::testing
