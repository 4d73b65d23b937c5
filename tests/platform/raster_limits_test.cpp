/*
 * Pushes one 16 by 16 device context through lines, shapes, blits, a fill, clipping and mapping
 * with arguments at the ends of the int range; pen, clip and mapping stay set for the calls after
 * them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/raster/raster_device.h"
#include "raster_test_support.h"

namespace tav {
namespace {

using namespace raster_test;

// Absurd coordinates and sizes draw what is visible of them and nothing else; the sanitizer
// build checks that no arithmetic overflows on the way.
TEST(RasterLimits, ExtremeCoordinatesAreSafe) {
  auto bitmap = WhiteColour(16, 16);
  auto other = WhiteColour(8, 8);
  DeviceContext dc(bitmap.get()), source(other.get());
  dc.SelectBrush(Brush::Solid(kRed));
  dc.MoveTo(INT_MIN, INT_MIN);
  dc.LineTo(INT_MAX, INT_MAX);
  // The line runs along x == y, so it must cross (5, 5); checked before later calls paint over it.
  EXPECT_EQ(bitmap->Pixel(5, 5), kBlack);
  dc.SelectPen(Pen(kPsSolid, INT_MAX, kBlue));
  dc.MoveTo(INT_MIN, 0);
  dc.LineTo(INT_MAX, 0);
  dc.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  dc.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  dc.Polygon({{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}});
  dc.PatBlt(INT_MAX, INT_MAX, INT_MAX, INT_MAX, kPatCopy);
  // Origin plus size gives -1 here, left of and above the bitmap, while the call before needs 2 *
  // INT_MAX, beyond int.
  dc.PatBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kPatCopy);
  dc.BitBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, source, INT_MAX, INT_MAX, kSrcCopy);
  dc.StretchBlt(0, 0, 16, 16, source, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kSrcCopy);
  dc.StretchBlt(INT_MIN, INT_MIN, INT_MAX, INT_MAX, source, 0, 0, 8, 8, kSrcInvert);
  dc.ExtFloodFill(INT_MAX, INT_MIN, kWhite, kFloodFillSurface);
  Region huge(RasterRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  EXPECT_TRUE(huge.Contains(0, 0));
  dc.SelectClipRgn(&huge);
  dc.IntersectClipRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  // Comes last because it rescales later coordinates: x grows by INT_MAX / 1, so INT_MAX maps to
  // nearly 2^62.
  dc.SetMapMode(kMmAnisotropic);
  dc.SetWindowExt(1, INT_MAX);
  dc.SetViewportExt(INT_MAX, 1);
  dc.SetViewportOrg(INT_MIN, INT_MAX);
  dc.MoveTo(INT_MAX, INT_MIN);
  dc.LineTo(INT_MIN, INT_MAX);
  EXPECT_EQ(dc.GetPixel(INT_MAX, INT_MAX), kInvalidColour);
  SUCCEED();
}

}  // namespace
}  // namespace tav
