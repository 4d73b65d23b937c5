/*
 * Paints the items from the base colours without keeping any state; the selection frame is drawn
 * last, over the fills.
 */
#include "media/colour_swatches.h"

#include <QPainter>

#include "frame/basic_colors.h"
#include "platform/metrics.h"

namespace tav {

QColor BaseQColour(int index) { return QColor(QRgb(0xFF000000u | BasicColorRgb(index))); }

void DrawSelectionFrame(QPainter& painter, const QRect& item) {
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline reaches one pixel past the rectangle's size, so a 20 by 20 item needs 19
  // by 19.
  painter.drawRect(item.adjusted(0, 0, -1, -1));
}

void DrawColourItem(QPainter& painter, const QRect& item, int index, bool selected) {
  painter.fillRect(item, platform::metrics::SystemQColor(platform::metrics::kColourWindow));
  const QRect inside = item.adjusted(3, 3, -3, -3);
  painter.fillRect(inside, BaseQColour(index));
  if (selected) DrawSelectionFrame(painter, item);
}

}  // namespace tav
