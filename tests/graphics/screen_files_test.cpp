// Screens in files: the paper saved and loaded whole, in parts and at a point, through
// files, the clipboard and the screens of project files; failed loads keep the drawing;
// the pictures of phases in project files.

#include <gtest/gtest.h>

#include "core/heap/error_state.h"
#include "core/primitives/logo_options.h"
#include "core/services/project_file_services.h"
#include "graphics/bitmap_files.h"
#include "graphics/logo_colour.h"
#include "graphics/pictures/picture_canvas.h"
#include "graphics/redraw_batch.h"
#include "graphics/screen_files.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/graphics/image_test_support.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {
namespace {

// A project-file unit that holds one screen per number, and whose page settings, when
// applied, take the paper to 120 x 90.
struct FakeProjects {
  // The state is static because Read and Append are static functions with no object behind them.
  // It outlives a test, so the fixture clears it in SetUp. The key is the whole name as the test
  // passes it, with its "#".
  static inline std::map<std::string, std::unique_ptr<Bitmap>> screens;
  // One switch for both directions: when false, Read reports failure and Append returns false,
  // although Append still records the call.
  static inline bool readable = true;
  static inline std::vector<std::string> appended;
  static inline bool settingsApplied = false;

  // Returns 0 for a project that cannot be read, and 1 for one that can, even when it has no
  // screen of that name. In that second case the picture stays null, which is how a caller tells a
  // missing screen from a failed read.
  static uint16_t Read(const ByteString& name, bool apply, std::unique_ptr<Bitmap>* picture) {
    picture->reset();
    if (!readable) return 0;
    // The settings are applied before the screen is looked up, so the paper becomes 120 x 90 even
    // when no picture is found.
    if (apply) {
      settingsApplied = true;
      GraphWindow->SetAreaSize(120, 90, true, false);
    }
    auto found = screens.find(name.bytes());
    // A copy is handed out, so the map keeps its own bitmap and the same screen can be read again
    // later in a test.
    if (found != screens.end()) *picture = found->second->Clone();
    return 1;
  }
  static bool Append(const ByteString& name, const Bitmap& picture) {
    appended.push_back(name.bytes() + " " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()));
    return readable;
  }
};

// Puts the fake project service in place of a real one for each test, and compares whole papers
// pixel by pixel through Draw and Paper.
class ScreenFilesTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    LogoOptions.bmpColourBits = 24;
    service_ = ProjectFiles();
    service_.readScreen = FakeProjects::Read;
    service_.appendScreen = FakeProjects::Append;
    // The service is installed by address, so service_ has to live as long as it is installed;
    // TearDown takes it out before the fixture's members are destroyed.
    InstallProjectFileService(&service_);
    FakeProjects::screens.clear();
    FakeProjects::appended.clear();
    FakeProjects::readable = true;
    FakeProjects::settingsApplied = false;
  }
  void TearDown() override {
    InstallProjectFileService(nullptr);
    FakeProjects::screens.clear();
    GraphicsTest::TearDown();
  }

  // A drawing of several colours all over the paper.
  void Draw() {
    Bitmap& paper = *Window().paper().PaperBitmap();
    // Blocks 7 pixels wide and 5 high, in the sixteen basic colours: pixel (10, 20) gets colour 1
    // + 4 = 5. Using only basic colours is what lets the drawing survive a save at 4 bits
    // unchanged.
    for (int y = 0; y < paper.height(); ++y)
      for (int x = 0; x < paper.width(); ++x)
        paper.ColourRow(y)[x] = PixelOfColour(BasicColors[(x / 7 + y / 5) % 16]);
  }
  // Lists the pixels row by row. A paper with another number of pixels gives a vector of another
  // length, so comparing two results also notices most changes of size.
  std::vector<ColorRef> Paper() {
    const Bitmap& paper = *Window().paper().PaperBitmap();
    std::vector<ColorRef> out;
    for (int y = 0; y < paper.height(); ++y)
      for (int x = 0; x < paper.width(); ++x) out.push_back(paper.Pixel(x, y));
    return out;
  }
  ByteString Name(const std::string& file) { return DosName(folder / file); }

  ScratchFolder folder;
  ProjectFileService service_;
};

TEST_F(ScreenFilesTest, AScreenSavedAndLoadedGivesBackTheSamePaper) {
  Draw();
  const std::vector<ColorRef> drawn = Paper();
  const ByteString name = Name("screen.bmp");
  ASSERT_TRUE(SaveWholeScreen(name));
  // The paper is wiped and checked to differ before loading, as otherwise a load that did nothing
  // would pass.
  Window().ClearPaper();
  ASSERT_NE(Paper(), drawn);
  ASSERT_TRUE(LoadScreenBmp(0, 0, 0, 0, name, 0, false));
  EXPECT_EQ(Paper(), drawn);
  // At 4 bits the basic colours come back as they were, too.
  LogoOptions.bmpColourBits = 4;
  ASSERT_TRUE(SaveWholeScreen(name));
  Window().ClearPaper();
  ASSERT_TRUE(LoadScreenBmp(0, 0, 0, 0, name, 0, false));
  EXPECT_EQ(Paper(), drawn);
  // And through the clipboard.
  ASSERT_TRUE(SaveWholeScreen(ByteString::Ascii("clipboard")));
  Window().ClearPaper();
  ASSERT_TRUE(LoadScreenBmp(0, 0, 0, 0, ByteString::Ascii("clipboard"), 0, false));
  EXPECT_EQ(Paper(), drawn);
}

TEST_F(ScreenFilesTest, ALoadedPictureGivesThePaperItsSize) {
  // Rows are separated by "|", so this is a picture 2 wide and 3 high, the size the area must
  // take.
  auto picture = PictureBitmap("rg|b.|##");
  ASSERT_GT(SaveBitmapTo(Name("small.bmp"), *picture, true, 24), 0u);
  // Set to 0 first, so that the 1 found below can only come from the load.
  RedrawBatch.AreaStale = 0;
  ASSERT_TRUE(LoadScreenBmp(0, 0, 0, 0, Name("small.bmp"), 0, false));
  EXPECT_EQ(Window().AreaWidth(), 2);
  EXPECT_EQ(Window().AreaHeight(), 3);
  EXPECT_EQ(PictureOf(*Window().paper().PaperBitmap()), "rg|b.|##");
  EXPECT_EQ(RedrawBatch.AreaStale, 1) << "the turtles' extents follow the new size";
}

TEST_F(ScreenFilesTest, AFailedLoadKeepsTheDrawing) {
  Draw();
  const std::vector<ColorRef> drawn = Paper();
  // The file starts with the "BM" signature but holds no valid headers, so the load has to fail
  // after the signature has matched.
  const std::string junk = folder.MakeFile("junk.bmp", "BM not a picture");
  EXPECT_FALSE(LoadScreenBmp(0, 0, 0, 0, Name("missing.bmp"), 0, false));
  EXPECT_FALSE(LoadScreenBmp(0, 0, 0, 0, Name("junk.bmp"), 0, false));
  // The same failure through a file in memory, which breaks off after five bytes.
  BinaryFile bytes{std::vector<uint8_t>{'B', 'M', 1, 2, 3}};
  EXPECT_FALSE(ReadScreenBmp(bytes));
  FakeProjects::readable = false;
  EXPECT_FALSE(LoadScreenBmp(0, 0, 0, 0, ByteString::Ascii("#2"), 0, false));
  EXPECT_EQ(Paper(), drawn);
  // The width also shows that the unreadable project did not apply its page settings, which would
  // have made it 120.
  EXPECT_EQ(Window().AreaWidth(), 600);
}

TEST_F(ScreenFilesTest, APictureAtAPointIsCutByTheRectangleAndTheArea) {
  // 100 x 80, each column its own grey: column x is (x, x, x).
  auto picture = Bitmap::MakeColour(100, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) picture->SetPixel(x, y, Rgb(x, x, x));
  ASSERT_GT(SaveBitmapTo(Name("cols.bmp"), *picture, true, 24), 0u);
  Window().ClearPaper();
  // The picture's left edge lies at -30, so column 30 falls on paper column 0 and the last column,
  // 99, on 69. Its 80 rows run from 10 to 89. The rectangle is larger than what is left of the
  // picture, so the paper beyond column 69 and row 89 stays white.
  ASSERT_TRUE(LoadScreenBmp(-30, 10, 200, 200, Name("cols.bmp"), 0, true));
  EXPECT_EQ(PaperPixel(0, 10), Rgb(30, 30, 30));
  EXPECT_EQ(PaperPixel(69, 89), Rgb(99, 99, 99));
  EXPECT_EQ(PaperPixel(70, 10), kWhite);
  EXPECT_EQ(PaperPixel(0, 90), kWhite);
  EXPECT_EQ(PaperPixel(0, 9), kWhite);
  EXPECT_EQ(Window().AreaWidth(), 600) << "a picture at a point leaves the area's size";
  // Nothing of it is seen, and still a picture was loaded.
  EXPECT_TRUE(LoadScreenBmp(-500, 0, 200, 200, Name("cols.bmp"), 0, true));
}

TEST_F(ScreenFilesTest, AMonochromePictureAtAPointTakesTheColourForItsBlack) {
  auto mono = Bitmap::MakeMono(2, 1);
  // Only the second pixel is set to index 1, white; the first keeps index 0, black, and is the one
  // that takes the colour.
  mono->SetPixelIndex(1, 0, 1);
  ASSERT_GT(SaveBitmapTo(Name("mono.bmp"), *mono, true, 1), 0u);
  ASSERT_TRUE(LoadScreenBmp(5, 5, 10, 10, Name("mono.bmp"), kBasicColourValue + 12, true));
  EXPECT_EQ(PaperPixel(5, 5), Rgb(255, 0, 0));
  EXPECT_EQ(PaperPixel(6, 5), kWhite);
  // As the whole paper it is black and white.
  ASSERT_TRUE(LoadScreenBmp(0, 0, 0, 0, Name("mono.bmp"), kBasicColourValue + 12, false));
  // The file has 1 bit per pixel, but the paper made from it must still be a colour bitmap that
  // can be drawn on in colour.
  EXPECT_TRUE(Window().paper().PaperBitmap()->IsColour());
  EXPECT_EQ(PaperPixel(0, 0), kBlack);
}

TEST_F(ScreenFilesTest, PartsOfThePaperAndScreensOfProjects) {
  Draw();
  // Both corners belong to the part: columns 10 to 14 make 5 and rows 20 to 22 make 3.
  ASSERT_TRUE(SaveScreenArea(10, 20, 14, 22, Name("part.bmp")));
  auto part = LoadBitmapFrom(Name("part.bmp"));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->width(), 5);
  EXPECT_EQ(part->height(), 3);
  EXPECT_EQ(part->Pixel(0, 0), Window().paper().PaperBitmap()->Pixel(10, 20));

  ASSERT_TRUE(SaveScreenArea(0, 0, 9, 9, ByteString::Ascii("#c:\\p.lgp")));
  ASSERT_TRUE(SaveWholeScreen(ByteString::Ascii("#")));
  // Names that begin with "#" go to the project service instead of a file. The corners 0 and 9
  // give 10 pixels each way, and the whole paper is 600 x 400.
  EXPECT_EQ(FakeProjects::appended, (std::vector<std::string>{"#c:\\p.lgp 10x10", "# 600x400"}));

  FakeProjects::screens["#1"] = PictureBitmap("rg");
  // The settings first make the paper 120 x 90, then the picture found replaces it with its own 2
  // x 1.
  ASSERT_TRUE(LoadScreenBmp(0, 0, 0, 0, ByteString::Ascii("#1"), 0, false));
  EXPECT_TRUE(FakeProjects::settingsApplied);
  EXPECT_EQ(PictureOf(*Window().paper().PaperBitmap()), "rg");
  // A project without that screen still gives the blank paper of its page.
  Draw();
  ASSERT_TRUE(LoadScreenBmp(0, 0, 0, 0, ByteString::Ascii("#7"), 0, false));
  EXPECT_EQ(Window().AreaWidth(), 120);
  EXPECT_EQ(PaperPixel(3, 3), kWhite);
  // At a point the settings are not applied and a missing screen is no picture.
  FakeProjects::settingsApplied = false;
  EXPECT_FALSE(LoadScreenBmp(0, 0, 10, 10, ByteString::Ascii("#7"), 0, true));
  EXPECT_TRUE(LoadScreenBmp(0, 0, 10, 10, ByteString::Ascii("#1"), 0, true));
  EXPECT_FALSE(FakeProjects::settingsApplied);
}

TEST_F(ScreenFilesTest, ScreensInsideFilesAtTheFilesPlace) {
  Draw();
  const std::vector<ColorRef> drawn = Paper();
  BinaryFile file{std::vector<uint8_t>{'H', 'D'}};
  // Writing starts behind the two bytes already there, as a screen does when it is embedded in a
  // larger file.
  file.SeekEnd();
  auto small = PictureBitmap("r#");
  ASSERT_TRUE(WriteScreenBmp(file, small.get()));
  // Without a bitmap the current paper is written, so the file now holds the small picture
  // followed by the drawing.
  ASSERT_TRUE(WriteScreenBmp(file, nullptr));
  file.Seek(2);
  ASSERT_TRUE(ReadScreenBmp(file));
  EXPECT_EQ(PictureOf(*Window().paper().PaperBitmap()), "r#");
  // No seek comes in between: the first read must stop exactly at the end of its BMP for this one
  // to find the drawing.
  ASSERT_TRUE(ReadScreenBmp(file));
  EXPECT_EQ(Paper(), drawn);
  EXPECT_EQ(file.Position(), file.Size());
}

TEST_F(ScreenFilesTest, APhaseSavedAsOneBmpHasWhiteWhereItWasTransparent) {
  auto colour = PictureBitmap("##|#b");  // black under the mask, as in every phase
  auto mask = MaskBitmap("o.|..");
  ASSERT_TRUE(SaveImagePhaseBmp(Name("phase.bmp"), *colour, mask.get()));
  EXPECT_EQ(PictureOf(*LoadBitmapPair(Name("phase.bmp"))), ".#|#b");
  // "plain" is a file, so no folder of that name can be made and the save has to fail.
  folder.MakeFile("plain", "x");
  EXPECT_FALSE(SaveImagePhaseBmp(Name("plain/x.bmp"), *colour, nullptr)) << "a path through a file";
}

TEST_F(ScreenFilesTest, ThePicturesOfAPhaseInAProjectFile) {
  LogoOptions.imageColourBits = 4;
  auto colour = PictureBitmap("r#|#b");
  auto mask = MaskBitmap("o.|..");
  BinaryFile file{std::vector<uint8_t>()};
  // The result counts the colour BMP alone, although the mask is written behind it. The unmasked
  // phase written next adds exactly this many bytes.
  const uint64_t colourSize = WritePhaseBmps(file, *colour, mask.get());
  ASSERT_GT(colourSize, 0u);
  const uint64_t plainAt = file.Size();
  ASSERT_GT(WritePhaseBmps(file, *colour, nullptr), 0u);
  EXPECT_EQ(file.Size() - plainAt, colourSize) << "a phase without a mask writes one BMP";
  file.Seek(0);
  std::unique_ptr<Bitmap> c, m;
  // The second input is not 0, which announces a mask after the colour BMP. The file holds colour,
  // mask and colour again, so taking off one colour size leaves the length of the first phase.
  ASSERT_TRUE(ReadPhaseBmps(file, file.Size() - colourSize, &c, &m));
  EXPECT_EQ(PictureOf(*c), "r#|#b");
  ASSERT_TRUE(m && m->IsMono());
  EXPECT_EQ(MaskOf(*m), "o.|..");
  ASSERT_TRUE(ReadPhaseBmps(file, 0, &c, &m));
  // The variable still held the mask of the first phase, so a read without a mask has to empty it.
  EXPECT_FALSE(m);
  // Exactly the first colour BMP and nothing of its mask, so reading the colour works and reading
  // the mask cannot.
  BinaryFile cut{std::vector<uint8_t>(file.Bytes().begin(), file.Bytes().begin() + static_cast<long>(colourSize))};
  EXPECT_FALSE(ReadPhaseBmps(cut, 10, &c, &m)) << "an announced mask that is missing";
}

}  // namespace
}  // namespace tav::testing
