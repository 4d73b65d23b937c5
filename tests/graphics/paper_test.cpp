// The pixels of the pen's lines on the paper and the window surface.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/logo_colour.h"
#include "graphics/paper.h"

namespace tav {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

class PaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(paper.MakePaper(40, 30));
    ASSERT_TRUE(paper.SizeWindowSurface(40, 30));
    paper.FillPaper();
    paper.CopyPaperToWindow();
    paper.TakeWindowDamage();
  }
  uint32_t At(int x, int y) const { return paper.PaperBitmap()->Pixel(x, y) & 0xFFFFFF; }
  uint32_t OnWindow(int x, int y) const { return paper.WindowSurface()->Pixel(x, y) & 0xFFFFFF; }
  // The paper as rows of '#' (not white) and '.' (white).
  std::string Rows(int top, int bottom, int left, int right) const {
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
  for (int x = 7; x <= 11; ++x) EXPECT_EQ(OnWindow(x, 8), kBlack) << x;
  EXPECT_EQ(OnWindow(12, 8), kWhite);
  EXPECT_EQ(OnWindow(10, 10), kWhite);
  QRect damage = paper.TakeWindowDamage();
  EXPECT_TRUE(damage.contains(QRect(7, 8, 5, 1))) << damage.x() << "," << damage.y();
  EXPECT_TRUE(paper.TakeWindowDamage().isEmpty());
}

TEST_F(PaperTest, ReversePenInvertsAndADoubleLineRestores) {
  paper.SetXorPen();
  paper.SetPenColour(Rgb(255, 255, 255));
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
  for (int x = 2; x <= 28; ++x) EXPECT_EQ(At(x, 20), kBlack) << x;
}

TEST_F(PaperTest, PenIsMadeOnlyWhenSomethingChanges) {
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
  EXPECT_EQ(Rows(6, 6, 0, 12), ".....#####...\n");
}

TEST_F(PaperTest, PixelColourNamesBasicColours) {
  paper.SetPenColour(Rgb(0, 0, 191));
  paper.DrawLine(1, 1, 2, 1, false);
  EXPECT_EQ(paper.PixelColour(1, 1), kBasicColourValue + 1);
  EXPECT_EQ(paper.PixelColour(3, 3), kBasicColourValue + 15);
  paper.SetPenColour(Rgb(1, 2, 3));
  paper.DrawLine(1, 2, 2, 2, false);
  EXPECT_EQ(paper.PixelColour(1, 2), Rgb(1, 2, 3));
}

}  // namespace
}  // namespace tav
