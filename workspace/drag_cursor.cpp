/*
 * Draws a 32 by 32 pixel image and turns it into a Qt cursor. The arrow comes from a character
 * picture on a transparent ground, and the label with the start of the name is copied in after it,
 * so the label covers the arrow wherever the two meet.
 */
#include "workspace/drag_cursor.h"

#include <QImage>
#include <QPixmap>

#include "platform/glyph_cells.h"
#include "platform/system_fonts.h"

namespace tav {
namespace {

constexpr int kSize = 32;
constexpr int kNameCharacters = 4;
constexpr uint32_t kInk = 0x000000, kPaper = 0xFFFFFF;

// The arrow's outline and body, one row a string: 'k' ink, 'w' paper.
constexpr const char* kArrow[] = {
    "k",          "kk",         "kwk",        "kwwk",       "kwwwk",      "kwwwwk",
    "kwwwwwk",    "kwwwwwwk",   "kwwwwwwwk",  "kwwwwkkkkk", "kwwkwwk",    "kwk kwwk",
    "kk  kwwk",   "k    kwwk",  "     kwwk",  "      kk",
};

}  // namespace

QCursor MakeDragCursor(const ByteString& name) {
  QImage image(kSize, kSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < static_cast<int>(std::size(kArrow)); ++y) {
    for (int x = 0; kArrow[y][x] != 0; ++x) {
      if (kArrow[y][x] == 'k') image.setPixel(x, y, 0xFF000000);
      if (kArrow[y][x] == 'w') image.setPixel(x, y, 0xFFFFFFFF);
    }
  }
  // The name in a framed label right of the arrow's tail.
  const int shown = std::min<int>(kNameCharacters, static_cast<int>(name.size()));
  // The label is a cell height plus 1 pixel tall, so with this top its last row is row 31, the
  // bottom row of the image.
  const int left = 0, top = kSize - platform::kFixedCellHeight - 1;
  const int width = std::min(kSize, shown * platform::kFixedCellWidth + 2);
  if (shown > 0) {
    QImage label(width, platform::kFixedCellHeight + 1, QImage::Format_RGB32);
    label.fill(0xFFFFFFFF);
    platform::DrawFixedCells(label, 1, 0, name.data(), shown, kInk, kPaper, 1);
    for (int y = 0; y < label.height(); ++y) {
      for (int x = 0; x < label.width(); ++x) image.setPixel(left + x, top + y, label.pixel(x, y) | 0xFF000000);
    }
  }
  // The hot spot (0, 0) is the arrow's tip, the single 'k' of the first row.
  return QCursor(QPixmap::fromImage(image), 0, 0);
}

}  // namespace tav
