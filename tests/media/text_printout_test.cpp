// The text window's printout: its lines as text of at least 10 points across the
// printable width, a long line going on in the next printed line, and pages as many as
// the lines need.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frame/text_window.h"
#include "media/print_commands.h"
#include "media/printer.h"
#include "media/text_printout.h"
#include "platform/raster/raster_device.h"
#include "platform/text_codec.h"
#include "tests/media/print_fixture.h"

namespace tav::testing {
namespace {

// A4 at 300 dots per inch; margins of 2.54 cm are 300 dots.
constexpr int kWidth = 2480, kHeight = 3508, kMargin = 300;

// A grid of 128 x 51 cells of 8 x 15 pixels whose used cells paint themselves black.
struct Grid {
  std::vector<int> used = std::vector<int>(51, 0);
  PrintableText Printable() {
    PrintableText text;
    text.columns = 128;
    text.rows = 51;
    text.usedColumns = [this](int row) { return used[static_cast<size_t>(row)]; };
    text.paint = [this](DeviceContext& dc, const RasterRect& band) {
      for (int row = band.top / 15; row < (band.bottom + 14) / 15; ++row) {
        const int right = std::min(band.right, used[static_cast<size_t>(row)] * 8);
        if (right > band.left) dc.FillRect({band.left, row * 15, right, row * 15 + 15}, Brush::Solid(Rgb(0, 0, 0)));
      }
    };
    return text;
  }
};

// The rows of ink on one page: each [top, bottom) with the ink's left and right edge.
struct InkRow {
  int top, bottom, left, right;
};
std::vector<InkRow> PrintPage(TextPrintout& printout, int page) {
  std::unique_ptr<Bitmap> paper = Bitmap::MakeColour(kWidth, kHeight);
  paper->Fill(Rgb(255, 255, 255));
  DeviceContext dc(paper.get());
  dc.SetDeviceCaps(DeviceCaps::ForResolution(kWidth, kHeight, kPrinterResolution));
  printout.SetPrintTarget(&dc, kWidth, kHeight);
  printout.DrawPage(page);
  // The device lives only here: the printout must not keep it past the page.
  printout.SetPrintTarget(nullptr, kWidth, kHeight);
  std::vector<InkRow> rows;
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t* line = paper->ColourRow(y);
    int left = kWidth, right = -1;
    for (int x = 0; x < kWidth; ++x) {
      if ((line[x] & 0xFFFFFF) != 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
    if (right < 0) continue;
    if (!rows.empty() && rows.back().bottom == y && rows.back().left == left && rows.back().right == right) {
      rows.back().bottom = y + 1;
    } else {
      rows.push_back({y, y + 1, left, right});
    }
  }
  return rows;
}

TEST(TextPrintout, LinesPrintAtTenPointsAcrossThePageAndALongLineGoesOn) {
  Grid grid;
  grid.used[0] = 3;
  grid.used[2] = 128;  // a full row of the window
  TextPrintout printout(ByteString::Ascii("text"), grid.Printable(), PrintOptions{});
  const std::vector<InkRow> rows = PrintPage(printout, 1);
  ASSERT_EQ(rows.size(), 3u);  // "abc", then the long row in two printed lines
  // The character height of 13 grid pixels is 10 points: 15 pixels of line are 48 dots.
  const int line = 15 * 10 * kPrinterResolution / (13 * 72);
  for (const InkRow& row : rows) EXPECT_GE(row.bottom - row.top, line - 1);
  EXPECT_EQ(rows[0].left, kMargin);
  EXPECT_EQ(rows[0].top, kMargin);
  // The empty row keeps its line; the long row fills the printable width and goes on.
  EXPECT_NEAR(rows[1].top, kMargin + 2 * line, 2);
  EXPECT_EQ(rows[1].left, kMargin);
  EXPECT_GT(rows[1].right, kWidth - kMargin - 8 * line / 15);
  EXPECT_LE(rows[1].right, kWidth - kMargin);
  EXPECT_NEAR(rows[2].top, kMargin + 3 * line, 2);
  EXPECT_EQ(rows[2].left, kMargin);
  EXPECT_FALSE(printout.HasPage(2));
}

TEST(TextPrintout, AFullWindowTakesAsManyPagesAsItsLinesNeedAndBlankRowsAtTheEndNone) {
  Grid grid;
  std::fill(grid.used.begin(), grid.used.end(), 128);
  TextPrintout printout(ByteString::Ascii("text"), grid.Printable(), PrintOptions{});
  const std::vector<InkRow> first = PrintPage(printout, 1);
  ASSERT_FALSE(first.empty());
  EXPECT_LE(first.back().bottom, kHeight - kMargin);
  EXPECT_TRUE(printout.HasPage(2));
  EXPECT_FALSE(PrintPage(printout, 2).empty());
  Grid empty;
  TextPrintout nothing(ByteString::Ascii("text"), empty.Printable(), PrintOptions{});
  EXPECT_TRUE(PrintPage(nothing, 1).empty());
  EXPECT_FALSE(nothing.HasPage(2));
}

using TextWindowPrintoutTest = PrintTest;

TEST_F(TextWindowPrintoutTest, TheTextWindowPrintsItsLinesInLettersOfTenPoints) {
  LogoTextWindow* text = TheTextWindow();
  ASSERT_NE(text, nullptr);
  text->Clear();
  text->Write(FromQString(QString::fromUtf8("? print [Labas, vėžliuk!]\r\nLabas, vėžliuk!\r\n")));
  TextPrintout printout(ByteString::Ascii("text"), TextWindowPrintable(), PrintOptions{});
  const std::vector<InkRow> rows = PrintPage(printout, 1);
  ASSERT_FALSE(rows.empty());
  const int top = rows.front().top;
  int bottom = top, left = kWidth, right = 0;
  for (const InkRow& row : rows) {
    bottom = std::max(bottom, row.bottom);
    left = std::min(left, row.left);
    right = std::max(right, row.right);
  }
  // Two lines of 48 dots; capitals and descenders of 10 points are some 30 dots and more.
  EXPECT_GE(bottom - top, 48 + 30);
  EXPECT_LT(bottom, kMargin + 2 * 48 + 8);
  EXPECT_GE(left, kMargin);
  EXPECT_LT(left, kMargin + 16);
  // "? print [Labas, vėžliuk!]" is 25 characters of 8 grid pixels: 25 x 8 x 48 / 15 dots.
  EXPECT_NEAR(right, kMargin + 25 * 8 * 48 / 15, 26);
}

}  // namespace
}  // namespace tav::testing
