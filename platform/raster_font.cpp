/*
 * Turns a stored face and logical height into a concrete Qt font, then reads its metrics. Realize
 * works on a copy, so one object can serve several scales. MetricsOf expects a font such as
 * Realize returns, because it relies on a size set in pixels.
 */
#include "platform/raster_font.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace tav {
namespace {

constexpr int kDefaultCell = 16;

QFont SystemFace() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setBold(true);
  return f;
}

int CellOf(const QFont& f) {
  QFontMetrics m(f);
  return m.ascent() + m.descent();
}

}  // namespace

RasterFont::RasterFont() : face_(SystemFace()), height_(kDefaultCell), escapement_(0) {}

RasterFont::RasterFont(QFont face, int height, int escapement)
    : face_(std::move(face)), height_(height), escapement_(escapement) {}

QFont RasterFont::Realize(double scale) const {
  QFont f = face_;
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  f.setKerning(false);
  if (height_ < 0) {
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(-height_ * scale))));
    return f;
  }
  // A cell height: start from it as the character size and shrink until the cell fits.
  int cell = std::max(1, static_cast<int>(std::lround((height_ == 0 ? kDefaultCell : height_) * scale)));
  int size = cell;
  f.setPixelSize(size);
  int got = CellOf(f);
  if (got > cell) {
    // Scaling by the ratio gets close at once: a cell of 16 measured as 18 gives size 14. The loop
    // then steps down while the cell is still too tall, stopping at size 1 whatever it measures.
    size = std::max(1, static_cast<int>(std::lround(static_cast<double>(size) * cell / got)));
    f.setPixelSize(size);
    while (size > 1 && CellOf(f) > cell) f.setPixelSize(--size);
  }
  return f;
}

TextMetrics RasterFont::MetricsOf(const QFont& realized) {
  QFontMetrics m(realized);
  TextMetrics t;
  t.ascent = m.ascent();
  t.descent = m.descent();
  t.height = t.ascent + t.descent;
  t.internalLeading = std::max(0, t.height - realized.pixelSize());
  t.externalLeading = std::max(0, m.leading());
  t.aveCharWidth = m.averageCharWidth();
  t.maxCharWidth = m.maxWidth();
  return t;
}

}  // namespace tav
