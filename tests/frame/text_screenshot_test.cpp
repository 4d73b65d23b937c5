#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <QTimer>
#include <algorithm>
#include <set>

#include "frame/basic_colors.h"
#include "frame/text_window_view.h"
#include "frame_fixture.h"
#include "platform/metrics.h"

namespace tav::testing {
namespace {

// The colours of one 8 x 15 cell of the picture, and which of its pixels have `ink`.
struct Cell {
  std::set<uint32_t> colours;
  std::vector<bool> ink;
};

Cell CellOf(const QImage& image, int column, int row, uint32_t ink) {
  Cell cell;
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint32_t pixel = image.pixel(column * 8 + x, row * 15 + y) & 0xFFFFFF;
      cell.colours.insert(pixel);
      cell.ink.push_back(pixel == ink);
    }
  }
  return cell;
}

class TextScreenshot : public FrameTest {
 protected:
  QImage Picture() { return TextView()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(TextScreenshot, CellsShowTheirCharactersInTheirColours) {
  const uint32_t yellow = BasicColorRgb(14), blue = BasicColorRgb(1), black = 0x000000, white = 0xFFFFFF;
  Text().SetTextAttribute(0x1E);
  Text().Write(ByteString::Ascii("A "));
  Text().SetTextAttribute(0xF0);
  Text().Write(ByteString::Ascii("   A"));
  Text().Write(Bytes("ž"));
  Pump();
  QImage picture = Picture();
  Cell yellowA = CellOf(picture, 0, 0, yellow);
  EXPECT_EQ(yellowA.colours, (std::set<uint32_t>{yellow, blue}));
  Cell blueBlank = CellOf(picture, 1, 0, yellow);
  EXPECT_EQ(blueBlank.colours, std::set<uint32_t>{blue});
  Cell blackA = CellOf(picture, 5, 0, black);
  EXPECT_EQ(blackA.colours, (std::set<uint32_t>{black, white}));
  // The glyph is the same pixels in every column: glyphs sit at column x cell width.
  EXPECT_EQ(yellowA.ink, blackA.ink);
  int inked = static_cast<int>(std::count(blackA.ink.begin(), blackA.ink.end(), true));
  EXPECT_GT(inked, 10);
  EXPECT_LT(inked, 60);
  // A Baltic letter has a glyph of its own.
  Cell z = CellOf(picture, 6, 0, black);
  EXPECT_EQ(z.colours, (std::set<uint32_t>{black, white}));
  EXPECT_NE(z.ink, blackA.ink);
}

TEST_F(TextScreenshot, ARepaintDrawsWhatTheOutputDrew) {
  for (int i = 0; i < 70; ++i) {
    Text().SetTextAttribute(static_cast<uint8_t>(((i % 16) << 4) | ((i + 5) % 16)));
    Text().Write(ByteString::Ascii(("row " + std::to_string(i) + " of colour\r\n").c_str()));
  }
  Pump();
  QImage drawn = Picture();
  Text().View()->InvalidateAll();
  Pump();
  QImage repainted = Picture();
  EXPECT_EQ(drawn, repainted);
  // The bottom visible row is the newest line's successor: blank in the last attribute.
  int bottom = Text().VisibleRows() - 1;
  Cell blank = CellOf(repainted, 0, bottom, 0);
  EXPECT_EQ(blank.colours, std::set<uint32_t>{BasicColorRgb((69 % 16))});
}

TEST_F(TextScreenshot, TheCaretShowsOnlyWhileAKeyIsAwaited) {
  Text().Write(ByteString::Ascii("? "));
  Pump();
  EXPECT_FALSE(Text().CaretShown());
  TextView()->setFocus();
  Pump();
  QTimer::singleShot(30, [this] {
    EXPECT_TRUE(Text().CaretShown());
    QImage picture = Picture();
    // Two pixels wide, inverted, at the cursor.
    EXPECT_EQ(picture.pixel(16, 5) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(picture.pixel(17, 5) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(picture.pixel(18, 5) & 0xFFFFFF, 0xFFFFFFu);
    Text().Char('k', false);
  });
  EXPECT_EQ(Text().ReadKey(), 'k');
  EXPECT_FALSE(Text().CaretShown());
}

}  // namespace
}  // namespace tav::testing
