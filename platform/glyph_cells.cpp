#include "platform/glyph_cells.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/system_fonts.h"
#include "platform/text_codec.h"

namespace tav::platform {
namespace {

struct GlyphSet {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> masks;  // 256 cells of width x height, 1 = text pixel

  const uint8_t* Mask(uint8_t c) const { return masks.data() + static_cast<size_t>(c) * width * height; }
};

std::unique_ptr<GlyphSet> MakeGlyphSet(int scale) {
  auto set = std::make_unique<GlyphSet>();
  set->width = kFixedCellWidth * scale;
  set->height = kFixedCellHeight * scale;
  set->masks.assign(static_cast<size_t>(256) * set->width * set->height, 0);
  QFont font = FixedFont(scale);
  int ascent = QFontMetrics(font).ascent();
  QImage cell(set->width, set->height, QImage::Format_RGB32);
  for (int c = 33; c < 256; ++c) {
    char32_t cp = CodePointOfByte(static_cast<uint8_t>(c));
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;  // controls draw as blanks
    cell.fill(0xFFFFFFFF);
    {
      QPainter painter(&cell);
      painter.setRenderHint(QPainter::TextAntialiasing, false);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(0, ascent, QString::fromUcs4(&cp, 1));
    }
    uint8_t* mask = set->masks.data() + static_cast<size_t>(c) * set->width * set->height;
    for (int y = 0; y < set->height; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
      for (int x = 0; x < set->width; ++x) mask[y * set->width + x] = (row[x] & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    }
  }
  return set;
}

const GlyphSet& GlyphsFor(int scale) {
  static std::map<int, std::unique_ptr<GlyphSet>> sets;
  auto& slot = sets[scale];
  if (!slot) slot = MakeGlyphSet(scale);
  return *slot;
}

}  // namespace

void DrawFixedCells(QImage& target, int x, int y, const uint8_t* chars, int count, uint32_t text,
                    uint32_t back, int scale) {
  if (count <= 0 || target.isNull()) return;
  const GlyphSet& glyphs = GlyphsFor(scale < 1 ? 1 : scale);
  const QRgb fg = 0xFF000000 | text;
  const QRgb bg = 0xFF000000 | back;
  const int top = std::max(0, y);
  const int bottom = std::min(target.height(), y + glyphs.height);
  for (int i = 0; i < count; ++i) {
    int cellX = x + i * glyphs.width;
    if (cellX >= target.width()) break;
    if (cellX + glyphs.width <= 0) continue;
    int left = std::max(0, cellX);
    int right = std::min(target.width(), cellX + glyphs.width);
    const uint8_t* mask = glyphs.Mask(chars[i]);
    for (int py = top; py < bottom; ++py) {
      QRgb* row = reinterpret_cast<QRgb*>(target.scanLine(py));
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
    std::fill(row + clipped.left(), row + clipped.left() + clipped.width(), pixel);
  }
}

}  // namespace tav::platform
