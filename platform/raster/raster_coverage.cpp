/*
 * Collects the pixels a shape covers in a mask the size of its box, which callers then read back
 * as runs. Paths, rectangles and text add to the mask, and clearing or subtracting takes pixels
 * out again. Callers give device coordinates, and each method shifts them by the box's corner to
 * reach the mask.
 */
#include "platform/raster/raster_coverage.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace tav {

Coverage::Coverage(const RasterRect& box) : box_(box.IsEmpty() ? RasterRect{} : box) {
  if (box_.IsEmpty()) return;
  mask_ = QImage(box_.Width(), box_.Height(), QImage::Format_Alpha8);
  if (mask_.isNull()) {
    // Without a mask the box is emptied too, so Covered answers false before it would read a row.
    box_ = {};
    return;
  }
  mask_.fill(0);
}

void Coverage::Fill(const QPainterPath& path, bool clear) {
  if (mask_.isNull() || path.isEmpty()) return;
  QPainter painter(&mask_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (clear) painter.setCompositionMode(QPainter::CompositionMode_Clear);
  painter.translate(-box_.left, -box_.top);
  painter.fillPath(path, QColor(0, 0, 0, 255));
}

void Coverage::FillRect(const RasterRect& rect, bool clear) {
  RasterRect r = rect.Intersected(box_);
  if (mask_.isNull() || r.IsEmpty()) return;
  for (int y = r.top; y < r.bottom; ++y) {
    uchar* m = mask_.scanLine(y - box_.top);
    for (int x = r.left; x < r.right; ++x) m[x - box_.left] = clear ? 0 : 255;
  }
}

void Coverage::Text(const QFont& font, const QString& text, QPointF origin, double angle) {
  if (mask_.isNull() || text.isEmpty()) return;
  QPainter painter(&mask_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  QFont aliased = font;
  aliased.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  painter.setFont(aliased);
  painter.setPen(QColor(0, 0, 0, 255));
  painter.translate(origin.x() - box_.left, origin.y() - box_.top);
  // Qt turns clockwise for positive angles because y runs down, so the sign is changed. The shift
  // comes first, which makes the origin the point turned about.
  if (angle != 0) painter.rotate(-angle);
  painter.drawText(QPointF(0, 0), text);
}

void Coverage::Subtract(const Coverage& other) {
  if (mask_.isNull() || other.mask_.isNull()) return;
  RasterRect r = box_.Intersected(other.box_);
  for (int y = r.top; y < r.bottom; ++y) {
    uchar* m = mask_.scanLine(y - box_.top);
    // The two masks may start at different corners, so each is indexed from its own box.
    const uchar* o = other.mask_.constScanLine(y - other.box_.top);
    for (int x = r.left; x < r.right; ++x)
      if (o[x - other.box_.left] >= 128) m[x - box_.left] = 0;
  }
}

bool Coverage::Covered(int x, int y) const {
  return box_.Contains(x, y) && mask_.constScanLine(y - box_.top)[x - box_.left] >= 128;
}

QPainterPath Coverage::Stroke(const QPainterPath& centreLine, double width) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  QPainterPath outline = stroker.createStroke(centreLine);
  // With the winding rule, places where the outline overlaps itself stay covered instead of
  // becoming holes.
  outline.setFillRule(Qt::WindingFill);
  return outline;
}

}  // namespace tav
