// The screen dialogs on the file system: the names they answer (the type's extension, a
// project's screen with "#"), their buttons as the chooser allows them, a picture that
// must exist to be loaded, and the preview of the picked file.

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "../platform/scratch_folder.h"
#include "core/services/project_file_services.h"
#include "core/services/project_graphics_services.h"
#include "core/services/screen_chooser_services.h"
#include "media/screen_choosers.h"
#include "media/screen_file_dialogs.h"
#include "platform/host_path.h"
#include "platform/text_codec.h"
#include "tests/frame/dialog_driver.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {
namespace {

// The pictures the fakes below read: a BMP file's picture is its size, written in the
// file as "W H"; a project's screen is 200 x 100 unless its file says "no screen".
ByteString gScreenAsked;

// Solid red, so that the preview test can find the picture in a grab of the frame by its colour
// alone.
std::unique_ptr<Bitmap> Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  return Bitmap::FromImage(image, BitmapKind::Colour);
}

// A file holding "20 10" gives a 20 x 10 picture. In "not a picture" sscanf matches no number, so
// the answer is null, as it is for a size of zero or less.
std::unique_ptr<Bitmap> ReadSizedPicture(BinaryFile& file) {
  char text[32] = {};
  // Reads one byte less than the buffer, which starts all zero, so the text is terminated for
  // sscanf however long the file is.
  file.Read(text, sizeof text - 1);
  int w = 0, h = 0;
  if (std::sscanf(text, "%d %d", &w, &h) != 2 || w <= 0 || h <= 0) return nullptr;
  return Picture(w, h);
}

// Keeps the name it was asked for, so that the preview test can check, once the dialog has closed,
// what the dialog passed on.
uint16_t ReadScreen(const ByteString& name, bool, std::unique_ptr<Bitmap>* picture) {
  gScreenAsked = name;
  *picture = Picture(200, 100);
  return 1;
}

class ScreenDialogs : public InterpreterFrameTest {
 protected:
  void SetUp() override {
    InterpreterFrameTest::SetUp();
    // Starts from the service that ProjectGraphics() gives and replaces only the BMP reader; the
    // file service below is treated the same way with its screen reader.
    graphics_ = ProjectGraphics();
    graphics_.readBmp = ReadSizedPicture;
    InstallProjectGraphicsService(&graphics_);
    files_ = ProjectFiles();
    files_.readScreen = ReadScreen;
    InstallProjectFileService(&files_);
    InstallScreenChoosers();
    // The button flags are global, so they are reset both here and in TearDown; a test that sets
    // them must not change what the next one sees.
    ChooserButtons.ChooserDoItAllowed = ChooserButtons.ChooserInsertAllowed = false;
    scratch_.MakeFile("pic.bmp", "20 10");
    scratch_.MakeFile("wide.bmp", "440 100");
    scratch_.MakeFile("broken.bmp", "not a picture");
    // The contents do not matter: ReadScreen supplies the picture without opening the file.
    scratch_.MakeFile("KIEMAS.LGP", "a project");
    gScreenAsked = ByteString();
  }
  // The services were installed from members of this fixture, so they are taken off before it is
  // destroyed, the chooser first and the base fixture last.
  void TearDown() override {
    InstallScreenChooserService(nullptr);
    InstallProjectFileService(nullptr);
    InstallProjectGraphicsService(nullptr);
    ChooserButtons.ChooserDoItAllowed = ChooserButtons.ChooserInsertAllowed = false;
    InterpreterFrameTest::TearDown();
  }

  ByteString Folder() const { return DosName(scratch_.path()); }
  ByteString Full(const char* name) const { return Folder() + ByteString::Ascii("\\") + ByteString::Ascii(name); }

  // Moves the type list one entry down. From the initial BMP type that reaches the project type,
  // which is why "kiemas" typed after this step ends in ".lgp".
  static DialogStep NextType() {
    return [](LogoDialog& d) {
      d.View()->Control(1136)->setFocus();
      QTest::keyClick(d.View()->Control(1136), Qt::Key_Down);
    };
  }

  ProjectGraphicsService graphics_{};
  ProjectFileService files_{};
  ScratchFolder scratch_;
};

TEST_F(ScreenDialogs, NamesComeBackFullWithTheTypesExtensionAndProjectsMarked) {
  struct Case {
    bool open;
    std::vector<DialogStep> steps;
    ByteString chosen;
  };
  // The answer keeps the spelling that was typed: "kiemas" becomes "kiemas.lgp" although the
  // folder holds KIEMAS.LGP, so the lookup for loading must ignore case. The names given for
  // saving, "naujas" and "Kitas.Lgp", match no file, and saving accepts that.
  const std::vector<Case> cases = {
      // A name typed without an extension gets the chosen type's.
      {true, {TypeAndEnter(1152, "pic")}, Full("pic.bmp")},
      {false, {TypeAndEnter(1152, "naujas")}, Full("naujas.bmp")},
      // A project file, whatever the case of its extension, means its screen.
      {true, {NextType(), TypeAndEnter(1152, "kiemas")}, ByteString::Ascii("#") + Full("kiemas.lgp")},
      {true, {TypeAndEnter(1152, "KIEMAS.LGP")}, ByteString::Ascii("#") + Full("KIEMAS.LGP")},
      {false, {TypeAndEnter(1152, "Kitas.Lgp")}, ByteString::Ascii("#") + Full("Kitas.Lgp")},
  };
  for (const Case& c : cases) {
    // A starting value that no case expects, so a dialog that leaves the name untouched fails the
    // test.
    ByteString name = ByteString::Ascii("old");
    int code = 0;
    WithDialogSteps(c.steps, [&] {
      code = c.open ? LoadScreenDialog(main_, &name, Folder()) : SaveScreenDialog(main_, &name, Folder());
    });
    EXPECT_EQ(code, kScreenDoIt) << ToUtf8(c.chosen);
    EXPECT_EQ(ToUtf8(name), ToUtf8(c.chosen));
  }
}

TEST_F(ScreenDialogs, APictureToLoadMustExistAndCancelAnswersNothing) {
  ByteString name = ByteString::Ascii("old");
  int code = 0;
  bool stillOpen = false;
  WithDialogSteps({TypeAndEnter(1152, "nera"),
                   [&](LogoDialog& d) {
                     // Looked at one step after Enter, when a dialog that accepted the name would
                     // already have ended. Escape is then what lets LoadScreenDialog return.
                     stillOpen = !d.Ended();
                     PressKey(d, Qt::Key_Escape);
                   }},
                  [&] { code = LoadScreenDialog(main_, &name, Folder()); });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(code, kScreenCancelled);
  // Cancelling empties the name rather than leaving "old" in it.
  EXPECT_EQ(name, ByteString());
}

TEST_F(ScreenDialogs, TheButtonsFollowWhatTheChooserAllows) {
  struct Case {
    bool doIt, insert;
    bool insertShown;
    int code;  // of Enter in the name
  };
  const std::vector<Case> cases = {
      {false, false, false, kScreenDoIt},  // one button, which loads
      {true, true, true, kScreenDoIt},
      {false, true, true, kScreenChosen},  // Insert is then Enter's button
  };
  for (const Case& c : cases) {
    // Set before the dialog is opened, since the first step already inspects the buttons.
    ChooserButtons.ChooserDoItAllowed = c.doIt;
    ChooserButtons.ChooserInsertAllowed = c.insert;
    ByteString name;
    bool shown = false, doItEnabled = false;
    int code = 0;
    WithDialogSteps({[&](LogoDialog& d) {
                       // Visibility is asked relative to the dialog's view, so the result depends
                       // on the button's own state and not on whether the window is on screen.
                       shown = d.View()->Control(113)->isVisibleTo(d.View());
                       doItEnabled = d.View()->ControlEnabled(107);
                       // TypeAndEnter only makes a step; calling it here runs it at once, after
                       // both buttons have been read and before Enter closes the dialog.
                       TypeAndEnter(1152, "pic.bmp")(d);
                     }},
                    [&] { code = LoadScreenDialog(main_, &name, Folder()); });
    EXPECT_EQ(shown, c.insertShown) << c.doIt << c.insert;
    // Do it is disabled only when Insert alone is allowed. With neither flag set it stays enabled,
    // as the dialog's single button.
    EXPECT_EQ(doItEnabled, c.doIt || !c.insert);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(name, Full("pic.bmp"));
  }
}

// Each step grabs the preview of the name typed in the step before it, then types the next name,
// so the order of the steps decides which picture lands in which variable.
TEST_F(ScreenDialogs, ThePreviewShowsSmallPicturesAsTheyAreAndShrinksLargeOnes) {
  auto frameImage = [](LogoDialog& d) {
    QWidget* frame = d.View()->Control(121);
    return frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  // The red part of the frame's picture.
  auto redBox = [](const QImage& image) {
    // Starts as a null rectangle, which uniting ignores, so the box covers just the red pixels and
    // stays empty when there are none.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == QColor(Qt::red).rgb()) box |= QRect(x, y, 1, 1);
    return box;
  };
  QImage small, wide, broken, project, unticked;
  QSize area;
  WithDialogSteps({[&](LogoDialog& d) {
                     TypeInto(d, 1152, "pic.bmp");
                     // The name is already typed but the preview box is not yet ticked, so this
                     // grab must show no picture.
                     unticked = frameImage(d);
                     // The box ticked from the keyboard.
                     d.View()->Control(122)->setFocus();
                     QTest::keyClick(d.View()->Control(122), Qt::Key_Space);
                   },
                   [&](LogoDialog& d) {
                     // The whole frame with its border; the checks below take 2 pixels off its
                     // width to get the inside.
                     area = d.View()->ControlRect(121).size();
                     small = frameImage(d);
                     d.SetItemText(1152, ByteString());
                     TypeInto(d, 1152, "wide.bmp");
                   },
                   [&](LogoDialog& d) {
                     wide = frameImage(d);
                     d.SetItemText(1152, ByteString());
                     TypeInto(d, 1152, "broken.bmp");
                   },
                   [&](LogoDialog& d) {
                     broken = frameImage(d);
                     d.SetItemText(1152, ByteString());
                     TypeInto(d, 1152, "KIEMAS.LGP");
                   },
                   [&](LogoDialog& d) {
                     project = frameImage(d);
                     PressKey(d, Qt::Key_Escape);
                   }},
                  [&] {
                    ByteString name;
                    LoadScreenDialog(main_, &name, Folder());
                  });
  EXPECT_TRUE(redBox(unticked).isEmpty());
  // 20 x 10 at its own size, centred inside the frame's border.
  const QRect s = redBox(small);
  EXPECT_EQ(s.size(), QSize(20, 10));
  // The tolerance of 1 absorbs rounding: QRect puts the centre of a 20 pixel wide box at its left
  // edge plus 9.
  EXPECT_NEAR(s.center().x(), area.width() / 2, 1);
  EXPECT_NEAR(s.center().y(), area.height() / 2, 1);
  // 440 x 100 shrunk to the inside's width, keeping its proportions.
  const QRect w = redBox(wide);
  EXPECT_EQ(w.width(), area.width() - 2);
  // For example, an inside 110 pixels wide would give a height of 110 x 100 / 440 = 25.
  EXPECT_NEAR(w.height(), (area.width() - 2) * 100.0 / 440, 1);
  // The wide picture was on show just before, so this also proves that an unreadable file clears
  // the old preview.
  EXPECT_TRUE(redBox(broken).isEmpty());
  EXPECT_FALSE(redBox(project).isEmpty());
  // The preview asks for a project's screen by the same "#" and full path that the dialog answers
  // with.
  EXPECT_EQ(gScreenAsked, ByteString::Ascii("#") + Full("KIEMAS.LGP"));
}

}  // namespace
}  // namespace tav::testing
