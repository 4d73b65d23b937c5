// The fixed font's cells: every byte of the code page drawn in its cell as the painter's
// own text drawing draws the character in that font, at the pen's place, in the text and
// background colours; controls and blanks are the background alone.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "platform/glyph_cells.h"
#include "platform/system_fonts.h"
#include "platform/text_codec.h"
#include "raster_test_support.h"

namespace tav {
namespace {

constexpr uint32_t kInk = 0x123456;
constexpr uint32_t kPaper = 0xFEDCBA;

// The character as text drawing puts it into a white cell, as the two colours.
QImage Expected(uint8_t byte, int scale) {
  const int width = platform::kFixedCellWidth * scale, height = platform::kFixedCellHeight * scale;
  QImage cell(width, height, QImage::Format_RGB32);
  cell.fill(0xFFFFFFFF);
  const char32_t cp = CodePointOfByte(byte);
  const bool control = byte < 33 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
  if (!control) {
    const QFont font = platform::FixedFont(scale);
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(0, QFontMetrics(font).ascent(), QString::fromUcs4(&cp, 1));
  }
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000 | ((row[x] & 0xFFFFFF) != 0xFFFFFF ? kInk : kPaper);
  }
  return cell;
}

TEST(GlyphCells, EveryByteIsTheCharacterAsTextDrawingDrawsIt) {
  raster_test::NeedGuiApplication();
  for (int scale : {1, 2}) {
    const int width = platform::kFixedCellWidth * scale, height = platform::kFixedCellHeight * scale;
    // All 256 cells in a row, one cell in from the image's left edge.
    QImage line(width * 258, height, QImage::Format_RGB32);
    line.fill(0xFF000000);
    uint8_t bytes[256];
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
    platform::DrawFixedCells(line, width, 0, bytes, 256, kInk, kPaper, scale);
    int inked = 0;
    for (int i = 0; i < 256; ++i) {
      const QImage cell = line.copy(width * (i + 1), 0, width, height);
      EXPECT_TRUE(cell == Expected(static_cast<uint8_t>(i), scale)) << "byte " << i << " at scale " << scale;
      inked += cell != Expected(' ', scale);
    }
    EXPECT_GT(inked, 180) << "at scale " << scale;
    EXPECT_EQ(line.pixel(width - 1, 0), 0xFF000000u);
    EXPECT_EQ(line.pixel(width * 257, 0), 0xFF000000u);
  }
}

}  // namespace
}  // namespace tav
