// The drawing area painted for printing: the paper, with the turtles composed over it only
// when asked; a part of the area lands with its top left at the context's origin.

#include <gtest/gtest.h>

#include <memory>

#include "graphics/turtle_record.h"
#include "platform/raster/raster_device.h"
#include "tests/graphics/graphics_fixture.h"

namespace tav::testing {
namespace {

using GraphWindowPrintTest = GraphicsTest;

std::unique_ptr<Bitmap> Painted(LogoGraphWindow& window, const QRect& part, bool turtles) {
  std::unique_ptr<Bitmap> picture = Bitmap::MakeColour(part.width(), part.height());
  picture->Fill(Rgb(0, 0, 255));
  DeviceContext dc(picture.get());
  window.PaintTo(dc, part, turtles);
  return picture;
}

TEST_F(GraphWindowPrintTest, TheTurtlesArePaintedOnlyWhenAsked) {
  SetPen(kPenDown);
  Ok("[fd 50 st]");
  const QRect extent = Window().GetExtent();
  const std::unique_ptr<Bitmap> paper = Painted(Window(), extent, false);
  const std::unique_ptr<Bitmap> shown = Painted(Window(), extent, true);
  int differ = 0, outside = 0;
  for (int y = 0; y < extent.height(); ++y) {
    for (int x = 0; x < extent.width(); ++x) {
      EXPECT_EQ(paper->Pixel(x, y) & 0xFFFFFF, PaperPixel(x, y)) << x << "," << y;
      if (paper->Pixel(x, y) == shown->Pixel(x, y)) continue;
      ++differ;
      // The turtle stands at (0, 50).
      if (std::abs(x - AreaX(0)) > 40 || std::abs(y - AreaY(50)) > 40) ++outside;
    }
  }
  EXPECT_GT(differ, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(GraphWindowPrintTest, APartStartsAtTheOrigin) {
  SetPen(kPenDown);
  Ok("[fd 50]");
  const QRect part(AreaX(-5), AreaY(40), 10, 10);
  const std::unique_ptr<Bitmap> picture = Painted(Window(), part, false);
  EXPECT_EQ(picture->Pixel(5, 5) & 0xFFFFFF, kBlack);
  EXPECT_EQ(picture->Pixel(0, 5) & 0xFFFFFF, kWhite);
}

}  // namespace
}  // namespace tav::testing
