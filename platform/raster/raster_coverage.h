#pragma once
// Coverage: which device pixels of a box a shape covers, worked out by QPainter without
// antialiasing on an 8-bit mask: a pixel is covered when its centre (x + 0.5, y + 0.5) lies
// inside the path, so a path through integer corners covers the pixels of the rectangle
// between them with exclusive right and bottom edges. Pixels outside the box are never
// covered. The raster engine's own kernels then paint the covered pixels once each.

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include "platform/raster/raster_rect.h"

namespace tav {

class Coverage {
 public:
  explicit Coverage(const RasterRect& box);

  const RasterRect& box() const { return box_; }
  // Adds the pixels the path covers; with clear, takes them away.
  void Fill(const QPainterPath& path, bool clear = false);
  void FillRect(const RasterRect& rect, bool clear = false);
  // Adds the pixels of the text drawn with its baseline's left end at origin, turned
  // counter-clockwise by angle degrees about that point.
  void Text(const QFont& font, const QString& text, QPointF origin, double angle);
  // Takes away the pixels the other coverage covers.
  void Subtract(const Coverage& other);
  bool Covered(int x, int y) const;

  // fn(y, x0, x1) for every run [x0, x1) of covered pixels, top row first.
  template <class F>
  void ForEachSpan(F fn) const {
    if (mask_.isNull()) return;
    for (int row = 0; row < mask_.height(); ++row) {
      const uchar* m = mask_.constScanLine(row);
      int w = mask_.width();
      for (int x = 0; x < w;) {
        if (m[x] < 128) { ++x; continue; }
        int start = x;
        while (x < w && m[x] >= 128) ++x;
        fn(box_.top + row, box_.left + start, box_.left + x);
      }
    }
  }

  // The round-capped, round-joined outline of a centre line `width` pixels wide.
  static QPainterPath Stroke(const QPainterPath& centreLine, double width);

 private:
  RasterRect box_;
  QImage mask_;
};

}  // namespace tav
