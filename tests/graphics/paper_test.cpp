// The pixels of the pen's lines on the paper and the window surface.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/logo_colour.h"
#include "graphics/paper.h"
#include "platform/font_table.h"

namespace tav {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Each test starts with a white paper of 40 x 30 pixels and a window surface of the same size and
// content.
class PaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(paper.MakePaper(40, 30));
    ASSERT_TRUE(paper.SizeWindowSurface(40, 30));
    paper.FillPaper();
    paper.CopyPaperToWindow();
    // Taking the damage empties it, so a test that reads it later sees what its own drawing caused
    // and not this first copy.
    paper.TakeWindowDamage();
  }
  // The mask drops the top byte, leaving 0x00bbggrr to compare with.
  uint32_t At(int x, int y) const { return paper.PaperBitmap()->Pixel(x, y) & 0xFFFFFF; }
  uint32_t OnWindow(int x, int y) const { return paper.WindowSurface()->Pixel(x, y) & 0xFFFFFF; }
  // The paper as rows of '#' (not white) and '.' (white).
  std::string Rows(int top, int bottom, int left, int right) const {
    // Both bounds are inclusive, and any colour other than white gives '#', so the text shows
    // where something was drawn but not in which colour.
    std::string out;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) out += At(x, y) == kWhite ? '.' : '#';
      out += '\n';
    }
    return out;
  }
  Paper paper;
};

TEST_F(PaperTest, LineLeavesOutItsEndPixelUnlessAsked) {
  paper.DrawLine(2, 5, 8, 5, false);
  // Without the end pixel the line from 2 to 8 covers x 2 to 7, six pixels; with it, as below,
  // seven.
  EXPECT_EQ(Rows(5, 5, 0, 10), "..######...\n");
  paper.DrawLine(2, 7, 8, 7, true);
  EXPECT_EQ(Rows(7, 7, 0, 10), "..#######..\n");
}

TEST_F(PaperTest, SteepAndDiagonalLinesLightOnePixelPerStep) {
  paper.DrawLine(1, 1, 5, 5, true);
  EXPECT_EQ(Rows(0, 6, 0, 6),
            ".......\n"
            ".#.....\n"
            "..#....\n"
            "...#...\n"
            "....#..\n"
            ".....#.\n"
            ".......\n");
}

TEST_F(PaperTest, DrawsOnTheWindowLessTheScrollPosition) {
  paper.SetScroll(3, 2);
  paper.DrawLine(10, 10, 14, 10, true);
  for (int x = 10; x <= 14; ++x) EXPECT_EQ(At(x, 10), kBlack) << x;
  // Window position is paper position less the scroll: x 10 to 14 less 3 is 7 to 11, and y 10 less
  // 2 is 8.
  for (int x = 7; x <= 11; ++x) EXPECT_EQ(OnWindow(x, 8), kBlack) << x;
  EXPECT_EQ(OnWindow(12, 8), kWhite);
  EXPECT_EQ(OnWindow(10, 10), kWhite);
  QRect damage = paper.TakeWindowDamage();
  // The damage may be larger than the line, but it must cover all five pixels in window
  // coordinates; taking it once leaves nothing for the second call.
  EXPECT_TRUE(damage.contains(QRect(7, 8, 5, 1))) << damage.x() << "," << damage.y();
  EXPECT_TRUE(paper.TakeWindowDamage().isEmpty());
}

TEST_F(PaperTest, ReversePenInvertsAndADoubleLineRestores) {
  // Whatever the pen's colour: a black pen over white gives black too.
  paper.SetInvertPen();
  paper.SetPenColour(Rgb(0, 0, 0));
  paper.DrawLine(0, 3, 10, 3, true);
  EXPECT_EQ(At(5, 3), kBlack);
  paper.DrawLine(0, 3, 10, 3, true);
  EXPECT_EQ(At(5, 3), kWhite);
  EXPECT_EQ(At(10, 3), kWhite);
}

TEST_F(PaperTest, WidePenOfAZeroLengthLineDrawsADot) {
  paper.SetPenWidth(3);
  paper.DrawLine(10, 10, 10, 10, true);
  int dark = 0;
  for (int y = 7; y <= 13; ++y)
    for (int x = 7; x <= 13; ++x) dark += At(x, y) != kWhite;
  // The exact shape of the dot is left open: some pixels around the centre must be dark, the
  // centre itself black, and x 14 beyond its reach.
  EXPECT_GE(dark, 4);
  EXPECT_EQ(At(10, 10), kBlack);
  EXPECT_EQ(At(14, 10), kWhite);
}

TEST_F(PaperTest, WidePensAreSolidWhateverThePattern) {
  paper.SetPenStyle(2);  // dots
  paper.DrawLine(0, 4, 30, 4, true);
  int gaps = 0;
  for (int x = 0; x <= 30; ++x) gaps += At(x, 4) == kWhite;
  EXPECT_GT(gaps, 5);
  paper.SetPenWidth(3);
  paper.DrawLine(0, 20, 30, 20, true);
  // The dotted style is still selected, but at width 3 it must leave no gaps. The two pixels at
  // each end are not checked, which leaves the shape of the line's ends open.
  for (int x = 2; x <= 28; ++x) EXPECT_EQ(At(x, 20), kBlack) << x;
}

TEST_F(PaperTest, PenIsMadeOnlyWhenSomethingChanges) {
  // Pens are counted from here, since setting up may already have made some. Setting a value that
  // is already in force must not add to the count.
  const int start = paper.PensMade();
  paper.SetPenColour(Rgb(191, 0, 0));
  paper.SetPenColour(Rgb(191, 0, 0));
  EXPECT_EQ(paper.PensMade(), start + 1);
  paper.SetPenStyle(7);  // no such pattern: the style in force stays
  EXPECT_EQ(paper.PenStyle(), kInsideFrame);
  EXPECT_EQ(paper.PensMade(), start + 1);
  paper.SetPenStyle(1);
  paper.SetPenStyle(1);
  EXPECT_EQ(paper.PenStyle(), 1);
  EXPECT_EQ(paper.PensMade(), start + 2);
}

TEST_F(PaperTest, ClippedLineStaysInsideTheRegion) {
  Region region(RasterRect{5, 0, 10, 30});
  paper.DrawLineClipped(0, 6, 20, 6, true, region);
  // The right edge of the rectangle is exclusive: from 5 to 10 means that x 5 to 9 are painted.
  EXPECT_EQ(Rows(6, 6, 0, 12), ".....#####...\n");
}

TEST_F(PaperTest, PixelColourNamesBasicColours) {
  paper.SetPenColour(Rgb(0, 0, 191));
  paper.DrawLine(1, 1, 2, 1, false);
  // A basic colour is reported as its number added to kBasicColourValue, here 1 for the blue and
  // 15 for the untouched white; a colour outside that table comes back as plain RGB.
  EXPECT_EQ(paper.PixelColour(1, 1), kBasicColourValue + 1);
  EXPECT_EQ(paper.PixelColour(3, 3), kBasicColourValue + 15);
  paper.SetPenColour(Rgb(1, 2, 3));
  paper.DrawLine(1, 2, 2, 2, false);
  EXPECT_EQ(paper.PixelColour(1, 2), Rgb(1, 2, 3));
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST_F(PaperTest, FloodFillUpToABorderOrOverOneColour) {
  // A box of black lines from (5, 5) to (15, 15).
  paper.DrawLine(5, 5, 15, 5, false);
  // Each side starts on the corner where the one before left out its end pixel, so the box is
  // closed and the fill cannot leak out.
  paper.DrawLine(15, 5, 15, 15, false);
  paper.DrawLine(15, 15, 5, 15, false);
  paper.DrawLine(5, 15, 5, 5, false);
  // Mode 1 spreads until it meets the border colour, the black of the box.
  ASSERT_TRUE(paper.FloodArea(10, 10, Rgb(0, 191, 0), Rgb(0, 0, 0), 0, 1, nullptr));
  EXPECT_EQ(At(10, 10), 0x00BF00u);
  EXPECT_EQ(At(6, 14), 0x00BF00u);
  EXPECT_EQ(At(20, 20), kWhite);
  EXPECT_EQ(At(5, 10), kBlack);
  // Mode 0 fills the connected area of the colour found at the point: the outside.
  ASSERT_TRUE(paper.FloodArea(30, 2, Rgb(191, 0, 0), Rgb(0, 0, 0), 0, 0, nullptr));
  EXPECT_EQ(At(30, 2), 0x0000BFu);
  EXPECT_EQ(At(2, 28), 0x0000BFu);
  // The black box separates the two areas, so the inside keeps its green.
  EXPECT_EQ(At(10, 10), 0x00BF00u);
}

TEST_F(PaperTest, FloodFillWithAHatchLeavesGaps) {
  ASSERT_TRUE(paper.FloodArea(10, 10, Rgb(0, 0, 0), Rgb(0, 0, 0), 5, 0, nullptr));
  int black = 0, white = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) (At(x, y) == kBlack ? black : white) += 1;
  }
  EXPECT_GT(black, 0);
  EXPECT_GT(white, black);
}

TEST_F(PaperTest, PolygonsAreFilledAndOutlined) {
  std::vector<RasterPoint> square = {{5, 5}, {20, 5}, {20, 20}, {5, 20}};
  paper.DrawPolygonPoints(square, Rgb(0, 0, 191), 0, false, nullptr, false);
  EXPECT_EQ(At(12, 12), 0xBF0000u);  // blue, 0x00bbggrr
  EXPECT_EQ(At(5, 12), kBlack);       // the pen's outline
  EXPECT_EQ(OnWindow(12, 12), 0xBF0000u);
  // With the polygon option the window is left to the next composition.
  std::vector<RasterPoint> other = {{25, 5}, {35, 5}, {35, 15}, {25, 15}};
  paper.DrawPolygonPoints(other, Rgb(0, 191, 0), 0, false, nullptr, true);
  EXPECT_EQ(At(30, 10), 0x00BF00u);
  EXPECT_EQ(OnWindow(30, 10), kWhite);
  // Outline only: a polyline through the points, nothing filled.
  paper.FillPaper();
  // The paper was cleared first because the blue of the first square would still be at (12, 12).
  paper.DrawPolygonPoints(square, Rgb(0, 0, 191), 0, true, nullptr, false);
  EXPECT_EQ(At(12, 12), kWhite);
  EXPECT_EQ(At(12, 5), kBlack);
}

TEST_F(PaperTest, MonoBitmapsTakeTheColourForBlack) {
  auto mono = Bitmap::MakeMono(4, 2);
  ASSERT_TRUE(mono);
  mono->Fill(Rgb(255, 255, 255));
  mono->SetPixel(1, 0, Rgb(0, 0, 0));
  paper.SetBackground(Rgb(192, 192, 192));
  paper.ApplyBackground();
  // Black pixels of the bitmap take the colour given, here basic colour 4, and white ones take the
  // paper's background. The black pixel (1, 0) therefore lands at (11, 10) in red, with grey
  // beside it.
  paper.DrawMonoBitmap(10, 10, 0, 0, 4, 2, kBasicColourValue + 4, *mono);
  EXPECT_EQ(At(11, 10), 0x0000BFu);
  EXPECT_EQ(At(10, 10), 0xC0C0C0u);
  EXPECT_EQ(OnWindow(11, 10), 0x0000BFu);
}

TEST_F(PaperTest, TurtleTextIsTurnedByItsAngle) {
  paper.SelectTurtleFont(5, 20, ByteString::Ascii("Arial"), 10, -30, 400, 0, false, false, true, nullptr);
  ASSERT_TRUE(paper.OwnFont());
  const FontObject* font = FontOfHandle(paper.TextFont());
  ASSERT_NE(font, nullptr);
  // Escapement counts tenths of a degree, and the angle is brought into a full turn first: -30
  // becomes 330 degrees, which is 3300.
  EXPECT_EQ(font->logFont().escapement, 3300);
  EXPECT_EQ(font->logFont().height, -13);
  paper.DrawTurtleText(ByteString::Ascii("Hi"), nullptr);
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) dark += At(x, y) != kWhite;
  EXPECT_GT(dark, 5);
  // An empty face is the system font, which is not the paper's own.
  uint16_t own = paper.TextFont();
  paper.SelectTurtleFont(5, 20, ByteString(), 10, 360, 400, 0, false, false, false, nullptr);
  EXPECT_FALSE(paper.OwnFont());
  EXPECT_EQ(FontOfHandle(own), nullptr);  // the old own font was deleted
}

TEST_F(PaperTest, MeasuringText) {
  int width = 0, height = 0, ascent = 0, leading = 0;
  paper.MeasureTurtleText(ByteString::Ascii("Arial"), 12, 400, 0, false, ByteString::Ascii("Logo"), width, height,
                          ascent, leading);
  // Glyph sizes depend on the font that is found, so the test checks bounds and not exact numbers.
  EXPECT_GT(width, 10);
  EXPECT_GE(height, 12);
  EXPECT_GT(ascent, 0);
  EXPECT_LT(ascent, height);
}

}  // namespace
}  // namespace tav
