/*
 * Checks the shapes a DeviceContext draws, pixel by pixel, on small white bitmaps. A Canvas pairs
 * a bitmap with a context that has a red brush; a test changes pen, brush or modes, draws, and
 * compares the bitmap with a picture written as text. Black is then outline, red is fill and white
 * is untouched. Larger shapes are checked by properties instead, such as symmetry, undoing by a
 * second inversion, and outlines that hold back a flood fill.
 */
#include <gtest/gtest.h>

#include "platform/raster/raster_device.h"
#include "raster_test_support.h"

namespace tav {
namespace {

using namespace raster_test;

struct Canvas {
  Canvas(int width, int height) : bitmap(WhiteColour(width, height)), dc(bitmap.get()) {
    dc.SelectBrush(Brush::Solid(kRed));
  }
  std::string Shows() const { return Picture(*bitmap); }
  // Must stay declared before dc: members are built in this order and destroyed in reverse, so the
  // context has its bitmap for its whole life.
  std::unique_ptr<Bitmap> bitmap;
  DeviceContext dc;
};

TEST(RasterShape, RectanglesExcludeTheirRightAndBottomEdges) {
  struct Row { Pen pen; bool brush; std::string picture; };
  const Row rows[] = {
      {Pen(), true, ".......|.####..|.#rr#..|.####..|......."},
      {Pen(), false, ".......|.####..|.#..#..|.####..|......."},
      // without a pen the filled part is one pixel narrower and lower
      {Pen(kPsNull, 1, kBlack), true, ".......|.rrr...|.rrr...|.......|......."},
  };
  for (const Row& row : rows) {
    Canvas c(7, 5);
    c.dc.SelectPen(row.pen);
    if (!row.brush) c.dc.SelectBrush(Brush::Null());
    // Covers the columns 1 to 4 and the rows 1 to 3, as 5 and 4 are the excluded edges; the
    // default pen draws on the outermost of these pixels.
    EXPECT_TRUE(c.dc.Rectangle(1, 1, 5, 4));
    EXPECT_EQ(c.Shows(), row.picture);
  }
}

TEST(RasterShape, WidePensFrameInsideOrOnTheEdge) {
  Canvas inside(7, 7);
  inside.dc.SelectPen(Pen(kPsInsideFrame, 2, kBlack));
  inside.dc.Rectangle(0, 0, 6, 6);
  EXPECT_EQ(inside.Shows(), "######.|######.|##rr##.|##rr##.|######.|######.|.......");
  Canvas centred(11, 10);
  centred.dc.SelectPen(Pen(kPsSolid, 3, kBlack));
  // The frame's centre line runs through the columns 2 and 8 and the rows 2 and 7. A pen of width
  // 3 adds a pixel on either side, so ink reaches from 1 to 9 and from 1 to 8, leaving 3 x 2
  // pixels of fill.
  centred.dc.Rectangle(2, 2, 9, 8);
  EXPECT_EQ(centred.Shows(),
            "...........|.#########.|.#########.|.#########.|.###rrr###.|.###rrr###.|.#########.|"
            ".#########.|.#########.|...........");
}

// The rubber band: a dotted frame drawn by inverting, twice, leaves the picture as it was,
// and its corners are inverted once.
TEST(RasterShape, AnInvertedDottedFrameUndoesItself) {
  Canvas c(12, 8);
  // The diagonal puts black pixels under the frame, so inversion is tried on both colours and not
  // just on an empty surface.
  c.dc.MoveTo(0, 0);
  c.dc.LineTo(12, 8);
  std::string before = c.Shows();
  c.dc.SelectPen(Pen(kPsDot, 1, kBlack));
  c.dc.SelectBrush(Brush::Null());
  c.dc.SetROP2(kR2Not);
  c.dc.SetBkMode(kTransparent);  // in opaque mode the gaps would be inverted too
  c.dc.Rectangle(0, 0, 10, 6);
  int changed = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) changed += c.bitmap->Pixel(x, y) != FromPicture(before)->Pixel(x, y);
  // The frame of 10 x 6 has 2 * 10 + 2 * 6 - 4 = 28 pixels. Four full periods of six give 12
  // inverted pixels, and the last four pixels add 3 more.
  EXPECT_EQ(changed, 15);  // 28 frame pixels, three on and three off
  EXPECT_EQ(c.bitmap->Pixel(0, 0), kWhite);  // the line's black start pixel, inverted
  c.dc.Rectangle(0, 0, 10, 6);
  EXPECT_EQ(c.Shows(), before);
}

TEST(RasterShape, EllipsesFitTheirBoxAndAreSymmetric) {
  Canvas c(12, 9);
  c.dc.Ellipse(2, 1, 11, 8);
  std::string shown = c.Shows();
  EXPECT_EQ(shown,
            "............|"
            "....#####...|"
            "...##rrr##..|"
            "..#rrrrrrr#.|"
            "..#rrrrrrr#.|"
            "..#rrrrrrr#.|"
            "...##rrr##..|"
            "....#####...|"
            "............");
  for (int y = 1; y < 8; ++y)
    for (int x = 2; x < 11; ++x) {
      // The box spans the columns 2 to 10 and the rows 1 to 7, so mirrored columns add up to 12
      // and mirrored rows to 8.
      EXPECT_EQ(c.bitmap->Pixel(x, y), c.bitmap->Pixel(12 - x, y)) << x << "," << y;
      EXPECT_EQ(c.bitmap->Pixel(x, y), c.bitmap->Pixel(x, 8 - y)) << x << "," << y;
    }
}

TEST(RasterShape, PolygonFillRulesAndOutline) {
  const std::vector<RasterPoint> star{{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
  for (int mode : {kAlternate, kWinding}) {
    Canvas c(21, 21);
    c.dc.SelectPen(Pen(kPsNull, 1, kBlack));
    c.dc.SetPolyFillMode(mode);
    EXPECT_TRUE(c.dc.Polygon(star));
    // The star's outline goes round its middle twice. An even count leaves the pixel out in
    // alternate mode, while a winding number other than 0 fills it; the tip at (10, 3) is enclosed
    // once and is filled either way.
    EXPECT_EQ(c.bitmap->Pixel(10, 11), mode == kWinding ? kRed : kWhite) << mode;
    EXPECT_EQ(c.bitmap->Pixel(10, 3), kRed) << mode;
  }
  Canvas square(7, 6);
  square.dc.Polygon({{1, 1}, {5, 1}, {5, 4}, {1, 4}});
  // The outline passes through the vertices themselves, so column 5 and row 4 are drawn, unlike
  // the far edges of Rectangle.
  EXPECT_EQ(square.Shows(), ".......|.#####.|.#rrr#.|.#rrr#.|.#####.|.......");
  Canvas filled(7, 6);
  filled.dc.SelectPen(Pen(kPsNull, 1, kBlack));
  filled.dc.Polygon({{1, 1}, {5, 1}, {5, 4}, {1, 4}});
  // With no pen just the interior is left, half open like a rectangle: columns 1 to 4 and rows 1
  // to 3.
  EXPECT_EQ(filled.Shows(), ".......|.rrrr..|.rrrr..|.rrrr..|.......|.......");
}

TEST(RasterShape, FillsCombineByTheBinaryModeButFillRectCopies) {
  Canvas c(4, 1);
  c.dc.SelectPen(Pen(kPsNull, 1, kBlack));
  c.dc.SelectBrush(Brush::Solid(kWhite));
  c.dc.SetROP2(kR2XorPen);
  c.dc.Rectangle(0, 0, 3, 2);  // without a pen: [0, 2) x [0, 1)
  // White xor white is black, which shows that the brush went through the binary mode; FillRect
  // afterwards puts plain blue even over the black pixel 1.
  EXPECT_EQ(c.Shows(), "##..");
  c.dc.FillRect({1, 0, 4, 1}, Brush::Solid(kBlue));
  EXPECT_EQ(c.Shows(), "#bbb");
}

TEST(RasterShape, HatchedPolygonsInTransparentModeKeepTheGaps) {
  Canvas c(8, 2);
  c.dc.SelectPen(Pen(kPsNull, 1, kBlack));
  c.dc.SelectBrush(Brush::Hatch(kHsCross, kBlue));
  c.dc.SetBkMode(kTransparent);
  c.dc.Polygon({{0, 0}, {8, 0}, {8, 2}, {0, 2}});
  // In these two rows the hatch shows just its vertical stroke at column 4. Transparent mode
  // leaves the other pixels white, and opaque mode below paints them in the background colour.
  EXPECT_EQ(c.Shows(), "....b...|....b...");
  c.dc.SetBkMode(kOpaque);
  c.dc.SetBkColor(kGreen);
  c.dc.Polygon({{0, 0}, {8, 0}, {8, 2}, {0, 2}});
  EXPECT_EQ(c.Shows(), "ggggbggg|ggggbggg");
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// A four-way fill from the centre must not leak through the outline of any size of ellipse.
TEST(RasterShape, EllipseOutlinesHaveNoGaps) {
  for (int w = 3; w <= 60; w += 3) {
    // Round, flattened and tall boxes are tried for each width, with odd and even sizes, since
    // gaps depend on how steps in the outline fall.
    for (int h : {w, w / 2 + 3, w + 7}) {
      // The two extra pixels leave a white margin around the box, through which a leaking fill
      // would run to the corners checked below.
      Canvas c(w + 2, h + 2);
      c.dc.SelectBrush(Brush::Null());
      c.dc.Ellipse(1, 1, w + 1, h + 1);
      c.dc.SelectBrush(Brush::Solid(kRed));
      c.dc.ExtFloodFill(1 + w / 2, 1 + h / 2, kWhite, kFloodFillSurface);
      EXPECT_EQ(c.bitmap->Pixel(0, 0), kWhite) << w << " x " << h;
      EXPECT_EQ(c.bitmap->Pixel(w + 1, h + 1), kWhite) << w << " x " << h;
    }
  }
}

}  // namespace
}  // namespace tav
