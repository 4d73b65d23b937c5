// The editor's file dialogs on the offscreen platform: the save dialog's names and types,
// the image open dialog's pictures and names against files good and broken, the phase
// strip, the remembered type of the all-kinds open dialog and the palette-file kinds.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/pictures/lgw_format.h"
#include "imageeditor/app/paint_window.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/boxes/paint_dialog_templates.h"
#include "imageeditor/commands/paint_commands.h"
#include "imageeditor/dialogs/image_file_dialogs.h"
#include "imageeditor/dialogs/thumbnail_list.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/paint_settings.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/texts/paint_texts.h"
#include "paint_test_support.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "platform/window_messages.h"

namespace tav::paint {
namespace {

// Runs each test in a temporary folder of its own, made the current folder. The dialogs are worked
// by a driver, a function that is called with the open dialog and acts as the user; it can be
// called several times for one dialog, so the tests count steps or look at the dialog's state.
class FileDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_support::StartQtOnce(); }
  void SetUp() override {
    LoadStringTables();
    session_.colours.Reset();
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/paint_dialogs_XXXXXX";
    folder_ = mkdtemp(pattern);
    kept_ = CurrentFolderPath();
    SetCurrentFolderPath(folder_);
  }
  void TearDown() override {
    // The drivers capture locals of the test by reference, so none may stay installed once the
    // test body has ended.
    EditorDialog::SetDriver(nullptr);
    SetCurrentFolderPath(kept_);
    std::system(("rm -rf " + folder_).c_str());
  }
  // Writes an image of equal square phases without masks. The trailer, when given, goes behind the
  // committed records and is the shape name that the open dialog shows under the picture.
  void MakeImage(const std::string& file, int phases, int side, const char* trailer = nullptr) const {
    BinaryFile f;
    ASSERT_TRUE(f.Create(folder_ + "/" + file));
    LgwWriter w;
    w.Begin(f);
    auto b = Bitmap::MakeColour(side, side);
    b->Fill(Rgb(200, 10, 10));
    for (int i = 0; i < phases; ++i) w.AppendPhase(0, 0, side, side, b.get(), nullptr, 24, PaintBmpWriteOptions());
    w.Commit();
    if (trailer != nullptr) w.WriteTrailer(reinterpret_cast<const uint8_t*>(trailer), std::string(trailer).size());
    f.Close();
  }
  void MakeFile(const std::string& file, const std::string& bytes) const {
    std::ofstream(folder_ + "/" + file, std::ios::binary) << bytes;
  }
  // Tells the dialog that a control changed, as a user's click would. The message is posted, so
  // the driver returns first and checks the effect on a later call.
  static void Notify(EditorDialog& d, int id, int notification) {
    platform::PostMessage(&d, platform::kWmCommand, id, notification);
  }
  std::string folder_, kept_;
  PaintSession session_;
};

TEST_F(FileDialogs, SaveNamesTakeTheTypeOfTheChosenFilter) {
  struct Row {
    const char* chosen;
    int type;
    const char* expected;
  };
  // Types count from 1: .LGW, .BMP, .ICO. A known extension is replaced and a bare final dot is
  // completed, while a dot in the folder part, as in a.b\pic, is no extension.
  for (Row r : {Row{"picture", 2, "picture.BMP"}, Row{"C:\\x\\picture.lgw", 3, "C:\\x\\picture.ICO"},
                Row{"pic.", 1, "pic.LGW"}, Row{"a.b\\pic", 2, "a.b\\pic.BMP"}, Row{"x.bmp", 1, "x.LGW"}})
    EXPECT_EQ(SaveDialogResultName(ByteString::Ascii(r.chosen), r.type).view(), r.expected) << r.chosen;
  struct Start {
    const char* current;
    int type;
    const char* folder;
    const char* file;
  };
  // The reverse direction: the type comes from the extension in either case, and a name without
  // one starts with type 1. In d.bmp\x the ending belongs to the folder, so it must not select
  // .BMP.
  for (Start s : {Start{"", 1, "", ""}, Start{"C:\\d\\x.bmp", 2, "C:\\d", "x.bmp"}, Start{"x.IcO", 3, "", "x.IcO"},
                  Start{"d.bmp\\x", 1, "d.bmp", "x"}}) {
    const SaveDialogStart got = SaveDialogStartOf(ByteString::Ascii(s.current));
    EXPECT_EQ(got.typeIndex, s.type) << s.current;
    EXPECT_EQ(got.folder.view(), s.folder) << s.current;
    EXPECT_EQ(got.file.view(), s.file) << s.current;
  }
}

TEST_F(FileDialogs, TheSaveDialogGivesTheNameTypeAndShapeName) {
  int step = 0;
  ByteString seenField;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    ASSERT_EQ(d.TemplateName(), "SAVEIMAGE");
    // The first call fills in the fields and changes the type; the second presses OK, after the
    // dialog has had the posted notification.
    if (step++ == 0) {
      seenField = d.ItemText(kIdFileName);
      EXPECT_EQ(d.View()->Selection(kIdTypes), 0) << "an .lgw name starts with the .lgw type";
      d.SetItemText(kIdFileName, ByteString::Ascii("picture"));
      d.SetItemText(kIdFileShapeField, ByteString::Ascii("kitas"));
      // The list counts from 0, so entry 1 is type 2, .BMP, and the typed name picture comes back
      // as picture.BMP.
      d.View()->SetSelection(kIdTypes, 1);
      return Notify(d, kIdTypes, platform::kCbnSelChange);
    }
    d.Press(kIdOk);
  });
  ByteString name = DosName(folder_ + "/old.lgw");
  ASSERT_TRUE(RunSaveImageDialog(session_, &name));
  EXPECT_EQ(seenField.view(), "old.lgw");
  EXPECT_EQ(name, DosName(folder_ + "/picture.BMP"));
  EXPECT_EQ(session_.document.shape.name.view(), "kitas");
  // Cancel leaves the name as it was.
  EditorDialog::SetDriver([](EditorDialog& d) { d.Press(kIdCancel); });
  ByteString kept = ByteString::Ascii("keep.lgw");
  EXPECT_FALSE(RunSaveImageDialog(session_, &kept));
  EXPECT_EQ(kept.view(), "keep.lgw");
}

TEST_F(FileDialogs, TheImageListShowsPicturesAndShapeNamesAndSurvivesBrokenFiles) {
  MakeImage("a.lgw", 3, 20, "vezys");
  MakeImage("B.LGW", 1, 100);
  // The length is given because the second byte is zero, where a string made from the bare literal
  // would end.
  MakeFile("broken.lgw", std::string("\x05\x00\xff\xff garbage", 13));
  MakeFile("empty.lgw", "");
  MakeFile("notes.txt", "text");
  // The list reads the shape name vezys from a.lgw while this one belongs to the open image; the
  // last check makes sure that it was not overwritten.
  session_.document.shape = {ByteString::Ascii("mine"), true};
  int step = 0;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    ASSERT_EQ(d.TemplateName(), "OPENIMAGE");
    QWidget* files = d.View()->Control(kIdFiles);
    QWidget* strip = d.View()->Control(kIdFilePhaseStrip);
    if (step++ == 0) {
      ASSERT_EQ(d.View()->ItemCount(kIdFiles), 4) << "only .lgw files, in either case";
      // Finds the entries by file name, so the test does not depend on the order of the list.
      std::map<std::string, int> at;
      for (int i = 0; i < 4; ++i) at[d.View()->ItemText(kIdFiles, i).bytes()] = i;
      EXPECT_EQ(ThumbnailLabel(files, at["a.lgw"]).view(), "vezys") << "the trailer's name";
      EXPECT_EQ(ThumbnailOf(files, at["a.lgw"]).size(), QSize(20, 20));
      EXPECT_EQ(ThumbnailLabel(files, at["B.LGW"]).view(), "b") << "the lower-cased file name";
      EXPECT_EQ(ThumbnailOf(files, at["B.LGW"]).size(), QSize(64, 64)) << "no side longer than 64";
      EXPECT_TRUE(ThumbnailOf(files, at["broken.lgw"]).isNull());
      EXPECT_EQ(ThumbnailLabel(files, at["broken.lgw"]).view(), "broken");
      EXPECT_TRUE(ThumbnailOf(files, at["empty.lgw"]).isNull());
      // The phases of the chosen file fill the strip while the box is checked.
      d.View()->CheckControl(kIdFileShowPhases, true);
      d.View()->SetSelection(kIdFiles, at["a.lgw"]);
      return Notify(d, kIdFiles, platform::kLbnSelChange);
    }
    // The counter was raised in the test above, so it is 2 on the second call: the selection has
    // been handled and the strip holds the three phases of a.lgw. The third call comes after the
    // box is turned off.
    if (step == 2) {
      EXPECT_EQ(d.View()->ItemCount(kIdFilePhaseStrip), 3);
      EXPECT_EQ(ThumbnailOf(strip, 0).size(), QSize(20, 20));
      EXPECT_EQ(d.ItemText(kIdFileName).view(), "a.lgw");
      d.View()->CheckControl(kIdFileShowPhases, false);
      return Notify(d, kIdFileShowPhases, platform::kBnClicked);
    }
    EXPECT_EQ(d.View()->ItemCount(kIdFilePhaseStrip), 0) << "turning the box off empties the strip";
    d.Press(kIdOk);
  });
  ByteString name;
  ASSERT_TRUE(RunLgwOpenDialog(session_, &name));
  EXPECT_EQ(name, DosName(folder_ + "/a.lgw"));
  EXPECT_EQ(session_.document.shape.name.view(), "mine") << "reading the pictures keeps the image's shape name";
}

TEST_F(FileDialogs, TheAllKindsDialogStartsWithTheTypeLastChosen) {
  MakeImage("one.lgw", 1, 8);
  std::vector<int> startTypes;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    // An empty list means the starting type matches no file here, so the driver notes that type
    // and switches to entry 3, which lists .lgw files. The bound of two stops it from switching
    // for ever if the list stays empty.
    if (d.View()->ItemCount(kIdFiles) == 0 && startTypes.size() < 2) {
      startTypes.push_back(d.View()->Selection(kIdTypes));
      d.View()->SetSelection(kIdTypes, 3);
      return Notify(d, kIdTypes, platform::kCbnSelChange);
    }
    d.SetItemText(kIdFileName, ByteString::Ascii("one"));  // the type's extension is added
    d.Press(kIdOk);
    // If OK was refused, Cancel ends the dialog, so the test fails on the result instead of
    // hanging.
    if (!d.Ended()) d.Press(kIdCancel);
  });
  ByteString name;
  ASSERT_TRUE(RunOpenImageDialog(session_, &name, true));
  EXPECT_EQ(name, DosName(folder_ + "/one.lgw"));
  // The session keeps the type counted from 1, so list entry 3 is remembered as 4 and selected as
  // 3 the next time.
  EXPECT_EQ(session_.openFilterIndex, 4);
  startTypes.clear();
  std::vector<int> cut;
  EditorDialog::SetDriver([&](EditorDialog& d) {
    startTypes.push_back(d.View()->Selection(kIdTypes));
    for (int id : d.View()->ClippedTexts(false)) {
      // Controls that the template holds but this dialog hides are left out, since their texts
      // cannot be seen cut.
      if (d.View()->Control(id)->isVisibleTo(d.View())) cut.push_back(id);
    }
    d.Press(kIdCancel);
  });
  EXPECT_FALSE(RunOpenImageDialog(session_, &name, true));
  // Cancel empties the name here, although it still held one.lgw from the first run; the save
  // dialog leaves its name alone.
  EXPECT_TRUE(name.empty());
  ASSERT_EQ(startTypes.size(), 1u);
  EXPECT_EQ(startTypes[0], 3);
  EXPECT_EQ(cut, std::vector<int>{}) << "every label and every file type shows whole";
}

TEST_F(FileDialogs, OnlyAPaletteToSaveMayBeANewFile) {
  // The file new.pal does not exist. Kinds 0 and 1 refuse it and stay open, so the driver is
  // called again and cancels; kind 2 accepts it at the first OK.
  for (int kind : {0, 1, 2}) {
    int tries = 0;
    EditorDialog::SetDriver([&](EditorDialog& d) {
      if (tries++ > 0) return d.Press(kIdCancel);  // still open: the name was refused
      d.SetItemText(kIdFileName, ByteString::Ascii("new.pal"));
      d.Press(kIdOk);
    });
    ByteString name;
    EXPECT_EQ(RunPaletteFileDialog(session_, &name, kind), kind == 2) << kind;
    if (kind == 2) {
      EXPECT_EQ(name, DosName(folder_ + "/new.pal"));
    }
  }
}

TEST_F(FileDialogs, ANewImageIsSavedThroughTheSaveDialogAndOpensAgain) {
  // Must be set before the window is built, so that its settings are looked for in the test's
  // folder.
  setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  // The window starts in the folder its settings name last, else in the image folder
  // beside the program; its settings name the test's own folder, so that a folder lying
  // beside the test binary does not move it.
  std::filesystem::create_directory(folder_ + "/tavrino");
  std::ofstream(folder_ + "/tavrino/TAVPAINT.ini") << "[Load]\r\nLastDir=" << folder_ << "\r\n";
  {
    PaintWindow window(session_);
    // The dialogs opened by the commands get this window as parent. It is taken back before the
    // block ends, as the window is destroyed there and the pointer would dangle.
    SetDialogParent(&window);
    window.Setup({});
    std::vector<std::string> seen;
    EditorDialog::SetDriver([&](EditorDialog& d) {
      seen.push_back(d.TemplateName());
      if (d.TemplateName() == "SAVEIMAGE") d.SetItemText(kIdFileName, ByteString::Ascii("new"));
      if (d.TemplateName() == "OPENIMAGE") d.SetItemText(kIdFileName, ByteString::Ascii("new.lgw"));
      // A dialog other than these two is cancelled, so an unexpected question cannot block the
      // test; its name is still recorded in the list of dialogs seen.
      d.Press(d.TemplateName() == "SAVEIMAGE" || d.TemplateName() == "OPENIMAGE" ? kIdOk : kIdCancel);
    });
    // The image has no name yet, so saving must ask for one, and must show no other dialog.
    window.Command(kPaintSave);
    EXPECT_EQ(seen, std::vector<std::string>{"SAVEIMAGE"});
    EXPECT_EQ(window.FileName().bytes(), DosName(folder_ + "/new.LGW").bytes());
    std::ifstream written(folder_ + "/new.LGW", std::ios::binary);
    EXPECT_TRUE(written.good());
    window.Command(kPaintNewImage);
    // The driver types new.lgw, but the file was saved as new.LGW. The window must take the
    // spelling found in the folder, since file names here differ by case.
    window.Command(kPaintOpen);
    EXPECT_EQ(window.FileName().bytes(), DosName(folder_ + "/new.LGW").bytes()) << "the file as the folder has it";
    SetDialogParent(nullptr);
  }
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FileDialogs, OnlyTheDialogsThatShowThePhaseListBoxChangeItsSetting) {
  MakeImage("one.lgw", 1, 8);
  const bool kept = session_.settings.openContents;
  enum Runner { kSave, kBmpOnly, kPalette, kAllKinds, kImages };
  struct Row {
    Runner runner;
    bool shown;
  };
  // Each of the five dialogs runs four times, with OK and Cancel and from both values of the
  // setting, so neither a forced true nor a forced false can pass.
  for (Row r : {Row{kSave, false}, Row{kBmpOnly, false}, Row{kPalette, false}, Row{kAllKinds, true}, Row{kImages, true}}) {
    for (int press : {kIdOk, kIdCancel}) {
      for (bool before : {true, false}) {
        session_.settings.openContents = before;
        EditorDialog::SetDriver([&](EditorDialog& d) {
          // Where the box shows, the user turns it over; elsewhere nothing can.
          if (d.View()->HasControl(kIdFileOpenContents) && d.View()->Control(kIdFileOpenContents)->isVisibleTo(d.View()))
            d.View()->CheckControl(kIdFileOpenContents, !before);
          d.SetItemText(kIdFileName, ByteString::Ascii(r.runner == kSave ? "new" : r.runner == kPalette ? "new.pal" : "one.lgw"));
          d.Press(press);
          // Some names may be refused on OK; cancelling then still closes the dialog, and the
          // setting is checked in either case.
          if (!d.Ended()) d.Press(kIdCancel);
        });
        ByteString name;
        switch (r.runner) {
          case kSave: RunSaveImageDialog(session_, &name); break;
          case kBmpOnly: RunOpenImageDialog(session_, &name, false); break;
          case kPalette: RunPaletteFileDialog(session_, &name, 2); break;
          case kAllKinds: RunOpenImageDialog(session_, &name, true); break;
          case kImages: RunLgwOpenDialog(session_, &name); break;
        }
        // Where the box is shown, the turned value must be kept even after Cancel: before = true
        // gives false. The other dialogs must leave the setting at before.
        EXPECT_EQ(session_.settings.openContents, r.shown ? !before : before)
            << "dialog " << r.runner << (press == kIdOk ? " with OK" : " with Cancel") << ", the setting " << before;
      }
    }
  }
  session_.settings.openContents = kept;
}

}  // namespace
}  // namespace tav::paint
