/*
 * Checks regions as sets of pixels, and then as the clip of a DeviceContext. The first tests
 * combine rectangles and probe single pixels, boxes and rectangle lists. The later ones select or
 * narrow a clip, draw across its borders and compare the bitmap with the pixels the region should
 * let through. Edges are half open throughout: left and top belong to a region, right and bottom
 * do not.
 */
#include "platform/raster/raster_region.h"

#include <gtest/gtest.h>

#include "platform/raster/raster_device.h"
#include "raster_test_support.h"

namespace tav {
namespace {

using namespace raster_test;

TEST(RasterRegion, CombineModes) {
  // The squares share the pixels from (2, 2) to (3, 3), so a probe there tells the modes apart: in
  // for and, or and copy, out for xor and diff.
  const Region a(RasterRect{0, 0, 4, 4}), b(RasterRect{2, 2, 6, 6});
  struct Row { int mode; int complexity; std::vector<std::pair<int, int>> in, out; };
  const Row rows[] = {
      {kRgnAnd, kSimpleRegion, {{2, 2}, {3, 3}}, {{1, 1}, {4, 4}, {5, 5}}},
      {kRgnOr, kComplexRegion, {{0, 0}, {3, 3}, {5, 5}}, {{5, 0}, {0, 5}, {6, 6}}},
      {kRgnXor, kComplexRegion, {{0, 0}, {5, 5}, {3, 1}}, {{2, 2}, {3, 3}, {5, 0}}},
      {kRgnDiff, kComplexRegion, {{0, 0}, {1, 3}, {3, 1}}, {{2, 2}, {3, 3}, {5, 5}}},
      {kRgnCopy, kSimpleRegion, {{0, 0}, {3, 3}}, {{4, 4}, {5, 5}}},
  };
  for (const Row& row : rows) {
    Region r;
    EXPECT_EQ(r.Combine(a, b, row.mode), row.complexity) << row.mode;
    for (auto [x, y] : row.in) EXPECT_TRUE(r.Contains(x, y)) << row.mode << " " << x << "," << y;
    for (auto [x, y] : row.out) EXPECT_FALSE(r.Contains(x, y)) << row.mode << " " << x << "," << y;
  }
  Region kept(RasterRect{0, 0, 1, 1});
  // A mode that does not exist reports an error and must leave the target's former contents alone.
  EXPECT_EQ(kept.Combine(a, b, 9), kRegionError);
  EXPECT_EQ(kept, Region(RasterRect{0, 0, 1, 1}));
  Region disjoint;
  EXPECT_EQ(disjoint.Combine(Region(RasterRect{0, 0, 1, 1}), Region(RasterRect{5, 5, 6, 6}), kRgnAnd), kNullRegion);
}

TEST(RasterRegion, RectanglesBoxesAndOffsets) {
  Region r(RasterRect{5, 6, 1, 2});  // reversed edges are ordered
  EXPECT_EQ(r.Box(), (RasterRect{1, 2, 5, 6}));
  EXPECT_TRUE(r.Contains(4, 5));
  EXPECT_FALSE(r.Contains(5, 5));  // the right edge is outside
  // The rectangle shares just the pixel (4, 5) with the region; the next one starts at x 5, the
  // excluded right edge, and so shares nothing.
  EXPECT_TRUE(r.Intersects({4, 5, 9, 9}));
  EXPECT_FALSE(r.Intersects({5, 0, 9, 9}));
  r.Offset(-1, 10);
  EXPECT_EQ(r.Box(), (RasterRect{0, 12, 4, 16}));
  EXPECT_TRUE(Region(RasterRect{3, 3, 3, 8}).IsEmpty());
  EXPECT_EQ(Region().Complexity(), kNullRegion);
  Region both;
  both.Combine(Region(RasterRect{0, 0, 2, 1}), Region(RasterRect{4, 2, 5, 3}), kRgnOr);
  // The list is compared in order, upper rectangle first, and the two separate pieces must not be
  // merged into their bounding box.
  EXPECT_EQ(both.Rects(), (std::vector<RasterRect>{{0, 0, 2, 1}, {4, 2, 5, 3}}));
}

TEST(RasterRegion, DrawingIsClippedToTheRegion) {
  auto bitmap = WhiteColour(6, 3);
  DeviceContext dc(bitmap.get());
  Region clip;
  clip.Combine(Region(RasterRect{0, 0, 2, 2}), Region(RasterRect{3, 1, 5, 3}), kRgnOr);
  EXPECT_EQ(dc.SelectClipRgn(&clip), kComplexRegion);
  clip.Offset(1, 0);  // the context keeps its own copy
  dc.SelectBrush(Brush::Solid(kRed));
  dc.PatBlt(0, 0, 6, 3, kPatCopy);
  EXPECT_EQ(Picture(*bitmap), "rr....|rr.rr.|...rr.");
  dc.MoveTo(0, 1);
  dc.LineTo(6, 1);
  // One line is cut into two runs: columns 0 and 1 lie in the first rectangle, 3 and 4 in the
  // second, while 2 and 5 stay white.
  EXPECT_EQ(Picture(*bitmap), "rr....|##.##.|...rr.");
  EXPECT_EQ(dc.GetPixel(2, 1), kInvalidColour);
  EXPECT_EQ(dc.SetPixel(5, 0, kBlue), kInvalidColour);
  // The box bounds both pieces, so it also takes in pixels such as (2, 1) that are clipped away.
  EXPECT_EQ(dc.GetClipBox(), (RasterRect{0, 0, 5, 3}));
  // Without a region the whole bitmap is visible again, so (2, 1) can be read and shows that the
  // earlier drawing left it white.
  EXPECT_EQ(dc.SelectClipRgn(nullptr), kSimpleRegion);
  EXPECT_EQ(dc.GetPixel(2, 1), kWhite);
}

TEST(RasterRegion, ClipRectanglesNarrowAndCutHoles) {
  auto bitmap = WhiteColour(6, 2);
  DeviceContext dc(bitmap.get());
  // Narrowing starts from the full surface, as no clip was selected: columns 1 to 4 remain, and
  // the next call cuts columns 2 and 3 out of the lower row.
  dc.IntersectClipRect(1, 0, 5, 2);
  dc.ExcludeClipRect(2, 1, 4, 2);
  dc.SelectBrush(Brush::Solid(kBlue));
  dc.PatBlt(0, 0, 6, 2, kPatCopy);
  EXPECT_EQ(Picture(*bitmap), ".bbbb.|.b..b.");
  EXPECT_FALSE(dc.PtVisible(2, 1));
  EXPECT_TRUE(dc.PtVisible(1, 1));
}

// Shapes whose pixels QPainter works out go through the same clip as everything else.
TEST(RasterRegion, CoverageShapesAreClippedToo) {
  auto bitmap = WhiteColour(20, 20);
  DeviceContext dc(bitmap.get());
  Region clip(RasterRect{5, 5, 15, 15});
  dc.SelectClipRgn(&clip);
  dc.SelectPen(Pen(kPsSolid, 4, kBlue));
  dc.SelectBrush(Brush::Solid(kRed));
  dc.Ellipse(0, 0, 20, 20);
  dc.MoveTo(0, 10);
  dc.LineTo(19, 10);
  dc.Polygon({{0, 0}, {19, 0}, {0, 19}});
  int inside = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // The region was copied into the context and is not changed here, so it can serve as the
      // reference for what may be painted.
      bool visible = clip.Contains(x, y);
      if (!visible) {
        EXPECT_EQ(bitmap->Pixel(x, y), kWhite) << x << "," << y;
      }
      inside += visible && bitmap->Pixel(x, y) != kWhite;
    }
  // The clip holds 100 pixels; without this lower bound a context that drew nothing at all would
  // pass.
  EXPECT_GT(inside, 50);
}

}  // namespace
}  // namespace tav
