/*
 * Checks the conversion between logical units and device pixels, first on a bare Mapping and then
 * through a DeviceContext drawing on a small bitmap. The mode is set before extents and origins,
 * since it decides whether extents may be changed at all. The page's pixels and rounded
 * millimetres feed the fixed modes, so expected values carry that rounding.
 */
#include "platform/raster/raster_mapping.h"

#include <gtest/gtest.h>

#include "platform/raster/raster_device.h"
#include "raster_test_support.h"

namespace tav {
namespace {

using namespace raster_test;

TEST(RasterMapping, IntegerRoundingTakesHalvesAwayFromZero) {
  struct Row { int64_t a, b, c, result; };
  // 7 * 3 / -2 is -10.5 and goes to -11, so the sign of the divisor counts too; 1000 * 2400 / 2030
  // is 1182.27 and goes to 1182.
  const Row rows[] = {{5, 1, 2, 3}, {-5, 1, 2, -3}, {4, 1, 3, 1}, {5, 1, 3, 2}, {-4, 1, 3, -1},
                      {7, 3, -2, -11}, {-7, -3, -2, -11}, {0, 9, 7, 0}, {1000, 2400, 2030, 1182}};
  for (const Row& row : rows) EXPECT_EQ(MulDivRound(row.a, row.b, row.c), row.result) << row.a << "*" << row.b << "/" << row.c;
}

// A 300-dpi page of 2400 x 3300 pixels measures 203 x 279 mm.
const DeviceCaps kPage = DeviceCaps::ForResolution(2400, 3300, 300);

TEST(RasterMapping, FixedModesCountInMillimetresAndInchesWithYUp) {
  EXPECT_EQ(kPage.horzSize, 203);
  EXPECT_EQ(kPage.vertSize, 279);
  struct Row { int mode; RasterPoint logical, device; };
  // The two axes scale by their own rounded size: 100 mm is 100 * 2400 / 203 = 1182.3 pixels
  // across but 100 * 3300 / 279 = 1182.8 down, hence 1182 and 1183.
  const Row rows[] = {
      {kMmText, {17, -4}, {17, -4}},
      {kMmLoMetric, {1000, -1000}, {1182, 1183}},   // 100 mm
      {kMmHiMetric, {10000, 0}, {1182, 0}},
      {kMmLoEnglish, {100, -100}, {300, 300}},      // an inch
      {kMmTwips, {1440, 0}, {300, 0}},
  };
  for (const Row& row : rows) {
    Mapping m;
    m.SetMode(row.mode, kPage);
    EXPECT_EQ(m.ToDevice(row.logical), row.device) << row.mode;
    // Back and forth again lands within a pixel.
    RasterPoint again = m.ToDevice(m.ToLogical(row.device));
    EXPECT_NEAR(again.x, row.device.x, 1) << row.mode;
    EXPECT_NEAR(again.y, row.device.y, 1) << row.mode;
  }
}

TEST(RasterMapping, OriginsAndExtents) {
  Mapping m;
  m.SetMode(kMmAnisotropic, kPage);
  EXPECT_TRUE(m.SetWindowExt(100, 50, kPage));
  EXPECT_TRUE(m.SetViewportExt(300, -300, kPage));
  m.SetWindowOrg(10, 10);
  m.SetViewportOrg(5, 400);
  // x is (20 - 10) * 300 / 100 + 5 = 35, and y is (15 - 10) * -300 / 50 + 400 = 370; the negative
  // extent turns the y axis upwards.
  EXPECT_EQ(m.ToDevice({20, 15}), (RasterPoint{35, 370}));
  EXPECT_EQ(m.ToLogical({35, 370}), (RasterPoint{20, 15}));
  EXPECT_FALSE(m.SetWindowExt(0, 5, kPage));
  Mapping fixed;
  fixed.SetMode(kMmLoMetric, kPage);
  EXPECT_FALSE(fixed.SetWindowExt(5, 5, kPage));
  // An unknown mode answers 0 and leaves the mode set before in force.
  EXPECT_EQ(fixed.SetMode(99, kPage), 0);
  EXPECT_EQ(fixed.mode(), kMmLoMetric);
}

// A window twice as wide as high on a portrait page fills the width and half as much height.
TEST(RasterMapping, IsotropicKeepsUnitsSquare) {
  Mapping m;
  m.SetMode(kMmIsotropic, kPage);
  m.SetWindowExt(200, 100, kPage);
  m.SetViewportExt(2400, 3300, kPage);
  EXPECT_EQ(m.viewportExt().x, 2400);
  // 2400 / 200 gives 12 pixels a unit, so 100 units need 1200 of the 3300 offered; the tolerance
  // covers pixels that the rounded millimetres make slightly unsquare.
  EXPECT_NEAR(m.viewportExt().y, 1200, 1);
  EXPECT_EQ(m.ToDevice({200, 0}).x, 2400);
}

TEST(RasterMapping, ContextsDrawInLogicalUnits) {
  auto bitmap = WhiteColour(8, 6);
  DeviceContext dc(bitmap.get());
  dc.SetMapMode(kMmAnisotropic);
  dc.SetWindowExt(1, 1);
  dc.SetViewportExt(2, 2);
  dc.SelectPen(Pen(kPsNull, 1, kBlack));
  dc.SelectBrush(Brush::Solid(kRed));
  dc.Rectangle(1, 0, 4, 3);  // device (2, 0) to (8, 6), less the pen rule's pixel
  EXPECT_EQ(Picture(*bitmap), "..rrrrr.|..rrrrr.|..rrrrr.|..rrrrr.|..rrrrr.|........");
  EXPECT_EQ(dc.GetClipBox(), (RasterRect{0, 0, 4, 3}));
  // The offset counts in device pixels, not logical units: (1, 1) doubles to (2, 2) and then moves
  // to (3, 2).
  dc.OffsetViewportOrg(1, 0);
  EXPECT_EQ(dc.LPtoDP({1, 1}), (RasterPoint{3, 2}));
  EXPECT_EQ(dc.GetPixel(0, 0), kWhite);  // device (1, 0)
}

TEST(RasterMapping, PenWidthsScaleButOnePixelPensStayThin) {
  auto bitmap = WhiteColour(16, 12);
  DeviceContext dc(bitmap.get());
  dc.SetMapMode(kMmAnisotropic);
  dc.SetWindowExt(1, 1);
  dc.SetViewportExt(2, 2);
  dc.SelectPen(Pen(kPsSolid, 1, kBlack));
  dc.MoveTo(0, 1);
  dc.LineTo(4, 1);
  dc.SelectPen(Pen(kPsSolid, 2, kBlack));
  dc.MoveTo(2, 4);
  dc.LineTo(6, 4);
  int thin = 0, wide = 0;
  for (int y = 0; y < 12; ++y) {
    // Column 4 crosses the thin line at device y 2, and column 8 crosses the wide one around y 8;
    // the split at row 5 keeps either line out of the other's count. Width 2 doubles to 4 pixels,
    // while width 1 stays at 1.
    thin += bitmap->Pixel(4, y) == kBlack && y < 5;
    wide += bitmap->Pixel(8, y) == kBlack && y >= 5;
  }
  EXPECT_EQ(thin, 1);
  EXPECT_EQ(wide, 4);
}

}  // namespace
}  // namespace tav
