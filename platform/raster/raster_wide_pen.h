#pragma once
// The pixels a wide pen covers: the union of the round-ended strokes of its segments, each
// the set of points nearer to the segment than half the pen's width (a point is a dot of
// that radius). A pixel is covered when its sampling point, its centre moved a hair up and
// to the left, lies inside; the hair settles the pixels whose centres lie exactly on the
// edge, so that a pen of even width covers as many rows and columns as it is wide.
//
// The spans are worked out row by row from the geometry (a stroke is convex, so each row
// meets it in one run), which costs a few operations per row however long the segment;
// runs of one row that touch or overlap are merged, so no pixel is painted twice.

#include <QPointF>
#include <vector>

#include "platform/raster/raster_rect.h"

namespace tav {

struct PenSpan {
  int y, x0, x1;  // pixels [x0, x1) of row y
};

class WidePenSpans {
 public:
  // Only pixels inside the box are ever covered.
  explicit WidePenSpans(const RasterRect& box) : box_(box) {}

  // The stroke of a - b (device pixel coordinates, a pixel's centre at + 0.5) of the
  // radius; a = b gives a dot.
  void AddSegment(QPointF a, QPointF b, double radius);
  // The covered runs, top row first, left to right, disjoint.
  std::vector<PenSpan> Spans();

 private:
  RasterRect box_;
  std::vector<PenSpan> spans_;
  int segments_ = 0;
};

}  // namespace tav
