#include "platform/glyph_cells.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <vector>

#include "platform/pixel_fill.h"
#include "platform/system_fonts.h"
#include "platform/text_codec.h"

namespace tav::platform {
namespace {

// The cells of one scale, each drawn the first time it is asked for.
class GlyphSet {
 public:
  explicit GlyphSet(int scale)
      : width(kFixedCellWidth * scale), height(kFixedCellHeight * scale), font_(FixedFont(scale)),
        ascent_(QFontMetrics(font_).ascent()), masks_(static_cast<size_t>(256) * width * height, 0) {}

  const uint8_t* Mask(uint8_t c) {
    uint8_t* mask = masks_.data() + static_cast<size_t>(c) * width * height;
    if (!drawn_[c]) {
      drawn_[c] = true;
      Draw(c, mask);
      blank_[c] = std::none_of(mask, mask + width * height, [](uint8_t bit) { return bit != 0; });
    }
    return mask;
  }
  // No text pixel in the cell (a space, a control).
  bool Blank(uint8_t c) {
    Mask(c);
    return blank_[c];
  }

  const int width;
  const int height;

 private:
  // 1 = text pixel; controls stay blank.
  void Draw(uint8_t c, uint8_t* mask) {
    if (c < 33) return;
    char32_t cp = CodePointOfByte(c);
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return;
    if (cell_.isNull()) {
      cell_ = QImage(width, height, QImage::Format_RGB32);
      raw_ = QRawFont::fromFont(font_);
    }
    cell_.fill(0xFFFFFFFF);
    const QString text = QString::fromUcs4(&cp, 1);
    // The glyph of the character drawn at the pen's place, as the painter's text drawing
    // places a lone character in this font (it merges no other font), without laying
    // out a line of text for it. The soft hyphen goes through the text drawing, which
    // leaves it out.
    const QList<quint32> glyphs = cp == 0xAD ? QList<quint32>() : raw_.glyphIndexesForString(text);
    QPainter painter(&cell_);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(Qt::black);
    if (glyphs.size() == 1) {
      QGlyphRun run;
      run.setRawFont(raw_);
      run.setGlyphIndexes(glyphs);
      run.setPositions({QPointF(0, 0)});
      painter.drawGlyphRun(QPointF(0, ascent_), run);
    } else {
      painter.setFont(font_);
      painter.drawText(0, ascent_, text);
    }
    painter.end();
    for (int y = 0; y < height; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(cell_.constScanLine(y));
      for (int x = 0; x < width; ++x) mask[y * width + x] = (row[x] & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    }
  }

  QFont font_;
  int ascent_;
  QImage cell_;
  QRawFont raw_;  // the font's glyphs, for drawing one without a text layout
  std::vector<uint8_t> masks_;  // 256 cells of width x height
  std::bitset<256> drawn_;
  std::bitset<256> blank_;
};

GlyphSet& GlyphsFor(int scale) {
  static std::map<int, std::unique_ptr<GlyphSet>> sets;
  auto& slot = sets[scale];
  if (!slot) slot = std::make_unique<GlyphSet>(scale);
  return *slot;
}

}  // namespace

void DrawFixedCells(QImage& target, int x, int y, const uint8_t* chars, int count, uint32_t text,
                    uint32_t back, int scale) {
  if (count <= 0 || target.isNull()) return;
  GlyphSet& glyphs = GlyphsFor(scale < 1 ? 1 : scale);
  const QRgb fg = 0xFF000000 | text;
  const QRgb bg = 0xFF000000 | back;
  const int top = std::max(0, y);
  const int bottom = std::min(target.height(), y + glyphs.height);
  // The image's rows, found once: each scanLine call checks for a shared image again.
  uchar* const bits = target.bits();
  const qsizetype stride = target.bytesPerLine();
  for (int i = 0; i < count; ++i) {
    int cellX = x + i * glyphs.width;
    if (cellX >= target.width()) break;
    // A run of blank cells (most of a cleared or short line) is the background's colour,
    // filled a row of the run at a time.
    if (glyphs.Blank(chars[i])) {
      int end = i + 1;
      while (end < count && x + end * glyphs.width < target.width() && glyphs.Blank(chars[end])) ++end;
      const int left = std::max(0, cellX), right = std::min(target.width(), x + end * glyphs.width);
      for (int py = top; py < bottom && left < right; ++py)
        FillPixels(reinterpret_cast<QRgb*>(bits + py * stride) + left, static_cast<size_t>(right - left), bg);
      i = end - 1;
      continue;
    }
    if (cellX + glyphs.width <= 0) continue;
    int left = std::max(0, cellX);
    int right = std::min(target.width(), cellX + glyphs.width);
    const uint8_t* mask = glyphs.Mask(chars[i]);
    for (int py = top; py < bottom; ++py) {
      QRgb* row = reinterpret_cast<QRgb*>(bits + py * stride);
      const uint8_t* maskRow = mask + (py - y) * glyphs.width;
      for (int px = left; px < right; ++px) row[px] = maskRow[px - cellX] ? fg : bg;
    }
  }
}

void FillDeviceRect(QImage& target, const QRect& rect, uint32_t colour) {
  QRect clipped = rect & target.rect();
  const QRgb pixel = 0xFF000000 | colour;
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(target.scanLine(y));
    FillPixels(row + clipped.left(), static_cast<size_t>(clipped.width()), pixel);
  }
}

}  // namespace tav::platform
