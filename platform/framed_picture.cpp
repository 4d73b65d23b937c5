/*
 * Fills the whole image black first, so the border is what the caller's drawing leaves; a 3 x 3
 * size leaves one pixel inside.
 */
#include "platform/framed_picture.h"

#include <QPainter>

namespace tav::platform {

QImage FramedPicture(QSize size, const FramedDraw& draw) {
  if (size.width() < 3 || size.height() < 3) return QImage();
  QImage area(size, QImage::Format_RGB32);
  area.fill(Qt::black);
  QPainter painter(&area);
  draw(painter, QRect(1, 1, size.width() - 2, size.height() - 2));
  painter.end();
  return area;
}

}  // namespace tav::platform
