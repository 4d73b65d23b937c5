#include <gtest/gtest.h>

#include "platform/raster/raster_device.h"
#include "raster_test_support.h"

namespace tav {
namespace {

using namespace raster_test;

struct Surface {
  explicit Surface(const std::string& picture, bool mono = false) : bitmap(FromPicture(picture, mono)), dc(bitmap.get()) {
    dc.SelectBrush(Brush::Solid(kRed));
  }
  std::string Shows() const { return Picture(*bitmap); }
  std::unique_ptr<Bitmap> bitmap;
  DeviceContext dc;
};

// A ring with a blue island inside and a second white area inside the island.
const char* const kRings =
    ".........|"
    ".#######.|"
    ".#.....#.|"
    ".#.bbb.#.|"
    ".#.b.b.#.|"
    ".#.bbb.#.|"
    ".#######.|"
    ".........";

TEST(RasterFill, FloodFillByBorderAndBySurface) {
  struct Row { int x, y; ColorRef colour; int type; bool done; std::string picture; };
  const Row rows[] = {
      // up to the black border: the island and its hole are filled too
      {2, 2, kBlack, kFloodFillBorder, true,
       ".........|.#######.|.#rrrrr#.|.#rrrrr#.|.#rrrrr#.|.#rrrrr#.|.#######.|........."},
      // the white area around the island only; the hole inside the island stays
      {2, 2, kWhite, kFloodFillSurface, true,
       ".........|.#######.|.#rrrrr#.|.#rbbbr#.|.#rb.br#.|.#rbbbr#.|.#######.|........."},
      // from outside: the enclosed areas stay
      {0, 0, kWhite, kFloodFillSurface, true,
       "rrrrrrrrr|r#######r|r#.....#r|r#.bbb.#r|r#.b.b.#r|r#.bbb.#r|r#######r|rrrrrrrrr"},
      {3, 3, kBlue, kFloodFillSurface, true,
       ".........|.#######.|.#.....#.|.#.rrr.#.|.#.r.r.#.|.#.rrr.#.|.#######.|........."},
      // a seed on the border colour, or off the surface colour, fills nothing
      {1, 1, kBlack, kFloodFillBorder, false, kRings},
      {1, 1, kWhite, kFloodFillSurface, false, kRings},
      {20, 1, kBlack, kFloodFillBorder, false, kRings},
  };
  for (const Row& row : rows) {
    Surface s(kRings);
    EXPECT_EQ(s.dc.ExtFloodFill(row.x, row.y, row.colour, row.type), row.done) << row.x << "," << row.y;
    EXPECT_EQ(s.Shows(), row.picture) << row.x << "," << row.y;
  }
}

TEST(RasterFill, OnlyFourNeighboursConnect) {
  Surface s("..#..|.#...|#....|.....");
  s.dc.ExtFloodFill(0, 0, kBlack, kFloodFillBorder);
  EXPECT_EQ(s.Shows(), "rr#..|r#...|#....|.....");
}

TEST(RasterFill, FillsStayInsideTheClipRegion) {
  Surface s("......|......");
  Region clip(RasterRect{1, 0, 4, 2});
  s.dc.SelectClipRgn(&clip);
  EXPECT_TRUE(s.dc.ExtFloodFill(2, 1, kWhite, kFloodFillSurface));
  EXPECT_EQ(s.Shows(), ".rrr..|.rrr..");
  EXPECT_FALSE(s.dc.ExtFloodFill(5, 0, kWhite, kFloodFillSurface));
}

TEST(RasterFill, FillsUseTheBrushAndTheBinaryMode) {
  Surface hatched(".........|.........");
  hatched.dc.SelectBrush(Brush::Hatch(kHsVertical, kBlue));
  hatched.dc.SetBkMode(kTransparent);
  hatched.dc.ExtFloodFill(0, 0, kBlack, kFloodFillBorder);
  EXPECT_EQ(hatched.Shows(), "....b....|....b....");
  Surface inverted("#...#|#...#");
  inverted.dc.SelectBrush(Brush::Solid(kWhite));
  inverted.dc.SetROP2(kR2XorPen);
  inverted.dc.ExtFloodFill(2, 0, kBlack, kFloodFillBorder);
  EXPECT_EQ(inverted.Shows(), "#####|#####");
}

TEST(RasterFill, MonochromeAreas) {
  Surface s("..#..|..#..", true);
  s.dc.SelectBrush(Brush::Solid(kBlack));
  s.dc.ExtFloodFill(4, 1, kBlack, kFloodFillBorder);
  EXPECT_EQ(s.Shows(), "..###|..###");
}

// A comb of 300 teeth joined along the bottom row: one area of some 90000 pixels in many runs.
TEST(RasterFill, LargeAreasHaveNoPointLimit) {
  auto bitmap = WhiteColour(601, 300);
  DeviceContext dc(bitmap.get());
  for (int x = 1; x < 601; x += 2) {
    dc.MoveTo(x, 0);
    dc.LineTo(x, 299);
  }
  dc.SelectBrush(Brush::Solid(kRed));
  EXPECT_TRUE(dc.ExtFloodFill(0, 0, kWhite, kFloodFillSurface));
  int white = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 601; ++x) white += bitmap->Pixel(x, y) == kWhite;
  EXPECT_EQ(white, 0);
}

}  // namespace
}  // namespace tav
