/*
 * Does set operations on pixel areas with Qt's QRegion, translating between QRect and the engine's
 * rectangles with exclusive edges. Combine reports the result through Complexity.
 */
#include "platform/raster/raster_region.h"

#include <algorithm>

namespace tav {
namespace {

QRect QRectOf(const RasterRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
// QRect::right() is left + width - 1, so the exclusive edge is built from the width: left 2 and
// width 3 give 5, not 4.
RasterRect RectOf(const QRect& q) { return {q.left(), q.top(), q.left() + q.width(), q.top() + q.height()}; }

}  // namespace

Region::Region(const RasterRect& rect) {
  // Within +-2^29, widths and heights fit an int.
  auto bound = [](int v) { return std::clamp(v, -(1 << 29), 1 << 29); };
  RasterRect r = RasterRect{bound(rect.left), bound(rect.top), bound(rect.right), bound(rect.bottom)}.Normalized();
  if (!r.IsEmpty()) region_ = QRegion(QRectOf(r));
}

int Region::Combine(const Region& a, const Region& b, int mode) {
  switch (mode) {
    case kRgnAnd: region_ = a.region_.intersected(b.region_); break;
    case kRgnOr: region_ = a.region_.united(b.region_); break;
    case kRgnXor: region_ = a.region_.xored(b.region_); break;
    case kRgnDiff: region_ = a.region_.subtracted(b.region_); break;
    case kRgnCopy: region_ = a.region_; break;
    // Returns before any assignment, so region_ stays untouched.
    default: return kRegionError;
  }
  return Complexity();
}

int Region::Complexity() const {
  if (region_.isEmpty()) return kNullRegion;
  // Counts the rectangles, not the outline: two separate squares and an L shape are both complex.
  return region_.rectCount() == 1 ? kSimpleRegion : kComplexRegion;
}

bool Region::Intersects(const RasterRect& rect) const {
  RasterRect r = rect.Normalized();
  // Reversed edges are ordered first, so only a rectangle without width or height is rejected
  // here.
  return !r.IsEmpty() && region_.intersects(QRectOf(r));
}

RasterRect Region::Box() const {
  if (region_.isEmpty()) return {};
  return RectOf(region_.boundingRect());
}

std::vector<RasterRect> Region::Rects() const {
  std::vector<RasterRect> rects;
  for (const QRect& q : region_) rects.push_back(RectOf(q));
  return rects;
}

}  // namespace tav
