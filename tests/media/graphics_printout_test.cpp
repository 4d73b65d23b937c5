// The graphics printout's mapping: the window (or the part of it asked for, cut to the
// window) fills the printable area with its proportions kept, at its top left; margins
// wider than the page leave a printable area of 10 x 10 pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "media/graphics_printout.h"
#include "media/printer.h"
#include "platform/raster/raster_device.h"

namespace tav::testing {
namespace {

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom excluded
};

// A window of the extent that paints itself black; the part it was asked for is kept.
struct BlackWindow {
  QRect extent;
  QRect painted;
  PrintableWindow Printable() {
    return {[this] { return extent; },
            [this](DeviceContext& dc, const RasterRect&, int, const QRect& area) {
              painted = area;
              dc.FillRect({0, 0, area.width(), area.height()}, Brush::Solid(Rgb(0, 0, 0)));
            }};
  }
};

// Draws the printout's one page (width x height pixels at 300 dpi) and finds the ink.
Ink PrintPage(GraphicsPrintout& printout, int width, int height) {
  std::unique_ptr<Bitmap> page = Bitmap::MakeColour(width, height);
  page->Fill(Rgb(255, 255, 255));
  DeviceContext dc(page.get());
  dc.SetDeviceCaps(DeviceCaps::ForResolution(width, height, kPrinterResolution));
  printout.SetPrintTarget(&dc, width, height);
  printout.DrawPage(1);
  EXPECT_FALSE(printout.HasPage(2));
  Ink ink;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = page->ColourRow(y);
    for (int x = 0; x < width; ++x) {
      if ((row[x] & 0xFFFFFF) != 0) continue;
      ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1), ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink;
}

// A page of 1500 x 1500 pixels, 127 mm square (so that millimetres map onto whole
// pixels): margins of 254 tenths of a millimetre are 300 pixels.
constexpr int kWidth = 1500, kHeight = 1500;

TEST(GraphicsPrintout, AWideWindowFillsThePrintableWidthAtTheTopLeft) {
  BlackWindow window{QRect(0, 0, 400, 200), {}};
  GraphicsPrintout printout(ByteString::Ascii("drawing"), window.Printable(), PrintOptions{}, 1, std::nullopt);
  const Ink ink = PrintPage(printout, kWidth, kHeight);
  EXPECT_EQ(ink.left, 300);
  EXPECT_EQ(ink.top, 300);
  EXPECT_EQ(ink.right, 1200);  // the printable width: 1500 - 2 x 300
  EXPECT_EQ(ink.bottom, 750);  // half as high
  EXPECT_EQ(window.painted, window.extent);
}

TEST(GraphicsPrintout, APartReachingOutsideIsCutToTheWindow) {
  BlackWindow window{QRect(0, 0, 400, 200), {}};
  GraphicsPrintout printout(ByteString::Ascii("drawing"), window.Printable(), PrintOptions{}, 1,
                            QRect(300, -50, 200, 150));
  const Ink ink = PrintPage(printout, kWidth, kHeight);
  EXPECT_EQ(window.painted, QRect(300, 0, 100, 100));
  // The part keeps its proportions: square, as wide as the printable area.
  EXPECT_EQ(ink.left, 300);
  EXPECT_EQ(ink.top, 300);
  EXPECT_EQ(ink.right - ink.left, 900);
  EXPECT_EQ(ink.bottom - ink.top, 900);
}

TEST(GraphicsPrintout, MarginsWiderThanThePageLeaveTenPixels) {
  BlackWindow window{QRect(0, 0, 100, 100), {}};
  PrintOptions options;
  options.leftMargin = options.rightMargin = options.topMargin = options.bottomMargin = 3000;
  GraphicsPrintout printout(ByteString::Ascii("drawing"), window.Printable(), options, 1, std::nullopt);
  const Ink ink = PrintPage(printout, kWidth, kHeight);
  EXPECT_EQ(ink.left, kWidth - 10);
  EXPECT_EQ(ink.top, kHeight - 10);
  EXPECT_EQ(ink.right, kWidth);
  EXPECT_EQ(ink.bottom, kHeight);
}

}  // namespace
}  // namespace tav::testing
