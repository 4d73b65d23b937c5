// The primitives of the drawing area and of single BMP files: `setgs` and `getgs` (and
// the turtles' edges that follow the area), `savescreen` and `loadscreen`, `savebitmap`
// and `loadbitmap`, `printgraphics`: their names, defaults and errors.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/logo_options.h"
#include "core/services/image_file_services.h"
#include "core/services/print_services.h"
#include "graphics/bitmap_files.h"
#include "graphics/image_command.h"
#include "graphics/logo_colour.h"
#include "graphics/screen_files.h"
#include "platform/host_path.h"
#include "platform/program_folders.h"
#include "tests/core/file_fixture.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/graphics/image_test_support.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {
namespace {

// Runs Logo instructions as a user would type them and checks what they print, the error they
// raise with its detail, the pixels on the paper and the files they leave. Rows of one RunRows
// call run in order in the same workspace, so an area size or variable set by one row is there for
// the next. Bare file names are resolved to folders below a scratch folder, where the tests look
// for the results or place files to be loaded. The options are global state shared by all tests,
// so each test starts from known values and the teardown restores the whole set.
class ScreenPrimitivesTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    LogoOptions.bmpColourBits = 24;
    InstallImageCommand();
    ResetImageOptions();
  }
  void TearDown() override {
    // Restores every option at once, since tests here switch off saving and printing and turn on
    // keepPalette.
    LogoOptions = LogoOptionValues();
    ProgramFolderTest::TearDown();
  }
  std::string Screen(const std::string& file) const { return scratch / ("screen/" + file); }
};

TEST_F(ScreenPrimitivesTest, SetgsTakesEachItemInTurnAndTheTurtlesFollowTheNewEdges) {
  // An empty list in a position keeps the present value, so [[] 300] changes only the height. A
  // range error carries the lowest value, the highest and the one given: [8 2048 7] for a height
  // of 7.
  RunRows({
      {"[show getgs]", "[600 400 0 0]\n"},
      {"[setgs [[] 300] show getgs]", "[600 300 0 0]\n"},
      {"[setgs [4000 600]]", "", kErrorOutOfRange, "[8 2048 4000]"},
      {"[setgs [100 7]]", "", kErrorOutOfRange, "[8 2048 7]"},
      {"[setgs [100 100 2]]", "", kErrorOutOfRange, "[0 1 2]"},
      {"[setgs \"x]", "", kErrorNeedsList},
      {"[setgs [100 120 1 1] show getgs]", "[100 120 1 1]\n"},
      {"[setgs [[] [] [] 0] show getgs]", "[100 120 1 0]\n"},
  });
  EXPECT_EQ(Window().paper().PaperBitmap()->width(), 100);
  // The first turtle wraps at the edges of the area as it is now.
  RunRows({{"[fd 100 print ycor]", "-19\n"}});
  // The size that an empty list brings back is asked of the window, not written here as a number.
  // The expected text is kept in a named string because the row only holds a pointer into it.
  int width = 0, height = 0;
  bool centre = false, scrollBars = true;
  Window().DefaultAreaSize(width, height, centre, scrollBars);
  const std::string expected = "[" + std::to_string(width) + " " + std::to_string(height) + " 1 0]\n";
  RunRows({{"[setgs [] show getgs]", expected.c_str()}});
}

TEST_F(ScreenPrimitivesTest, ScreensGoToTheScreenFolderAndComeBack) {
  Ok("[setgs [50 40] fd 15]");
  // The turtle draws 15 steps up from the middle of a 50 x 40 area, and this pixel lies on that
  // line. It is checked now so that finding it black after loading means something.
  const uint32_t drawn = PaperPixel(24, 10);
  ASSERT_EQ(drawn, kBlack);
  // The name has no extension or folder; the command adds ".bmp" and uses the screen folder.
  Ok("[savescreen \"pic]");
  EXPECT_TRUE(FileExists(DosName(Screen("pic.bmp"))));
  Ok("[clean]");
  ASSERT_EQ(PaperPixel(24, 10), kWhite);
  Ok("[loadscreen \"pic]");
  EXPECT_EQ(PaperPixel(24, 10), kBlack);
  // A part of it (two corners), put back at a point of a larger area.
  Ok("[( savescreen \"part [[-5 5] [4 -4]] )]");
  auto part = LoadBitmapFrom(DosName(Screen("part.bmp")));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->width(), 10);
  EXPECT_EQ(part->height(), 10);
  Ok("[setgs [60 60] ( loadscreen \"part [[-30 30] [29 -29]] )]");
  EXPECT_EQ(Window().AreaWidth(), 60);
  // The line starts in the middle of the part and runs upwards, so row 2 of the part is black and
  // row 8, below the start, is white.
  EXPECT_EQ(PaperPixel(5, 2), kBlack);
  EXPECT_EQ(PaperPixel(5, 8), kWhite);
}

TEST_F(ScreenPrimitivesTest, AScreenThatCannotBeLoadedOrSavedIsAFileErrorAndTheDrawingStays) {
  Ok("[setgs [50 40] fd 15]");
  // A name set beforehand shows that the failing commands leave the image file in use alone.
  SetLgwFileName(ByteString::Ascii("kept"));
  // A file where the path needs a folder makes every save through it fail.
  scratch.MakeFile("screen/plain", "x");
  const std::string missing = DosName(Screen("nosuch.bmp")).bytes();
  const std::string through = DosName(Screen("plain")).bytes() + "\\x.bmp";
  // File errors report the full path with its added extension. The four backslashes in the source
  // reach Logo as two, which it reads as one, so the name becomes plain\x.bmp.
  RunRows({
      {"[loadscreen \"nosuch]", "", kErrorCannotLoadPicture, missing.c_str()},
      {"[savescreen \"plain\\\\x]", "", kErrorCannotSavePicture, through.c_str()},
      {"[( savescreen \"plain\\\\x [0 0 5 5] )]", "", kErrorCannotSavePicture, through.c_str()},
      {"[( savescreen \"x [0 0 5] )]", "", kErrorBadListItem, "[0 0 5]"},
      {"[savescreen \" ]", "", kErrorEmptyWord},
      {"[( loadscreen [a] )]", "", kErrorNeedsPlainWord},
      {"[( loadscreen \"a [1 2] 3 )]", "", kErrorTooManyInputs},
  });
  EXPECT_EQ(PaperPixel(24, 10), kBlack);
  EXPECT_EQ(LgwFileName(), ByteString::Ascii("kept"));
}

TEST_F(ScreenPrimitivesTest, LoadingAWholeScreenResetsThePaletteUnlessItIsKept) {
  Ok("[savescreen \"pic]");
  // The background is made red before each load. The clean that follows fills the paper with the
  // background in force, so white shows it was reset and red (0x0000FF, red in the low byte) that
  // it was kept.
  SetBackgroundColour(kBasicColourValue + 12);
  Ok("[loadscreen \"pic clean]");
  EXPECT_EQ(PaperPixel(0, 0), kWhite);
  SetBackgroundColour(kBasicColourValue + 12);
  LogoOptions.keepPalette = 1;
  Ok("[loadscreen \"pic clean]");
  EXPECT_EQ(PaperPixel(0, 0), 0x0000FF);
}

TEST_F(ScreenPrimitivesTest, SavebitmapWritesTheFirstPhaseWithItsTransparentPixelsWhite) {
  // The rectangle [0 0 1 1] colours a single pixel of the 3 x 2 image; the other five stay
  // transparent and are white in the file. The two failing rows use the same file name, and the
  // picture read back is still the first one.
  RunRows({
      {"[make \"p ( image [3 2] \"new 12 \"lco [0 0 1 1] \"rec )]", ""},
      {"[savebitmap \"pic :p]", ""},
      {"[savebitmap \"pic emptyimage]", "", kErrorEmptyImage},
      {"[savebitmap \"pic \"word]", "", kErrorNeedsImage},
  });
  auto back = LoadBitmapFrom(DosName(Screen("pic.bmp")));
  ASSERT_TRUE(back);
  EXPECT_EQ(PictureOf(*back), "r..|...");
  // With saving switched off the clipboard is refused as well as a file.
  LogoOptions.save = 0;
  RunRows({
      {"[savebitmap \"pic :p]", "", kErrorImageSavingOff},
      {"[savebitmap \"clipboard :p]", "", kErrorImageSavingOff},
  });
}

TEST_F(ScreenPrimitivesTest, LoadbitmapCutsLargePicturesAndKnowsTheImageFileInUse) {
  // At 300 x 200 only the width is over the limit, so it is cut to 255 while the height stays 200.
  auto big = Bitmap::MakeColour(300, 200);
  big->Fill(Rgb(255, 0, 0));
  ASSERT_GT(SaveBitmapTo(DosName(Screen("big.bmp")), *big, true, 24), 0u);
  Ok("[make \"b loadbitmap \"big]");
  Value phase = ImagePhase(Variable("b"), 0);
  const PhaseFields f = ReadPhaseFields(phase);
  EXPECT_EQ(f.width, 255);
  EXPECT_EQ(f.height, 200);
  EXPECT_EQ(f.hotX, 0);
  EXPECT_EQ(f.mask, 0);
  // The bitmap itself has been cut, not just the width noted in the phase.
  EXPECT_EQ(PhaseColourBitmap(phase)->width(), 255);
  // "*" is the image file in use with ".bmp" for its extension, in its own folder.
  auto small = PictureBitmap("rg");
  ASSERT_GT(SaveBitmapTo(DosName(scratch / "image/pic.bmp"), *small, true, 24), 0u);
  SetLgwFileName(DosName(scratch / "image/pic.lgw"));
  Ok("[make \"s loadbitmap \"*]");
  EXPECT_EQ(ReadPhaseFields(ImagePhase(Variable("s"), 0)).width, 2);
  // Reading the ".bmp" next to the image file does not change which file is in use.
  EXPECT_EQ(LgwFileName(), DosName(scratch / "image/pic.lgw"));
  const std::string missing = DosName(Screen("nosuch.bmp")).bytes();
  RunRows({{"[make \"n loadbitmap \"nosuch]", "", kErrorCannotOpenFile, missing.c_str()}});
}

TEST_F(ScreenPrimitivesTest, PrintgraphicsPrintsOnlyWhileTheOptionAllows) {
  // Notes each call as its mode, followed by the size when an area is given; a null area means
  // none was named.
  struct Recorder : PrintServices {
    std::vector<std::string> printed;
    bool PrinterUsable() override { return true; }
    void PrintGraphics(int mode, const PrintArea* area) override {
      printed.push_back(std::to_string(mode) + (area ? " " + std::to_string(area->right - area->left) + "x" +
                                                           std::to_string(area->bottom - area->top)
                                                     : ""));
    }
  } recorder;
  // The recorder is a local object, so the previous services must be put back before the test
  // returns.
  PrintServices* previous = SetPrintServices(&recorder);
  RunRows({
      {"[printgraphics \"false]", ""},
      {"[printgraphics \"true]", ""},
      {"[( printgraphics [] [[-10 10] [9 -9]] )]", ""},
      {"[printgraphics 5]", "", kErrorNeedsBoolean},
  });
  // While printing is off the command raises no error and does nothing, which is why only three
  // calls are recorded below.
  LogoOptions.print = 0;
  RunRows({{"[printgraphics \"false]", ""}});
  SetPrintServices(previous);
  // The inputs "false, "true and [] arrive as modes 2, 1 and 0. The corners -10 and 9 are both
  // included, giving 20 pixels each way, so right and bottom lie one past the last pixel.
  EXPECT_EQ(recorder.printed, (std::vector<std::string>{"2", "1", "0 20x20"}));
}

}  // namespace
}  // namespace tav::testing
