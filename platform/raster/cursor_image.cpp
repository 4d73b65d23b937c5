/*
 * Combines two one-bit planes into a single ARGB image, pixel by pixel, and wraps that image as a
 * Qt cursor.
 */
#include "platform/raster/cursor_image.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>

namespace tav {

QCursor CursorFromPlanes(const Bitmap& andPlane, const Bitmap& xorPlane, int hotX, int hotY) {
  const int width = std::min(andPlane.width(), xorPlane.width());
  const int height = std::min(andPlane.height(), xorPlane.height());
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool keep = andPlane.PixelIndex(x, y) == 1, invert = xorPlane.PixelIndex(x, y) == 1;
      QRgb pixel = keep ? (invert ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0))
                        : (invert ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255));
      image.setPixel(x, y, pixel);
    }
  }
  // A hot spot outside the image moves to the nearest edge pixel: at width 32, a hotX of 40
  // becomes 31.
  return QCursor(QPixmap::fromImage(image), std::clamp(hotX, 0, width - 1), std::clamp(hotY, 0, height - 1));
}

}  // namespace tav
