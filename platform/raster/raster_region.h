#pragma once
// Region: a set of device pixels made of rectangles, as clip regions and own drawing areas
// use them. Its rectangles are disjoint and ordered in y-x bands; coordinates are device
// pixels with exclusive right and bottom edges. A region is a value: the context that clips
// to it keeps its own copy.

#include <QRegion>
#include <vector>

#include "platform/handle_table.h"
#include "platform/raster/raster_rect.h"

namespace tav {

enum RegionCombine : int { kRgnAnd = 1, kRgnOr = 2, kRgnXor = 3, kRgnDiff = 4, kRgnCopy = 5 };
enum RegionComplexity : int { kRegionError = 0, kNullRegion = 1, kSimpleRegion = 2, kComplexRegion = 3 };

class Region : public HandleObject {
 public:
  Region() = default;  // empty
  // Reversed edges are ordered; an empty rectangle gives the empty region.
  explicit Region(const RasterRect& rect);

  // this := a op b (for kRgnCopy: a). The result's complexity, or kRegionError for an
  // unknown mode, which leaves this region as it was. a and b may be this region.
  int Combine(const Region& a, const Region& b, int mode);
  int Complexity() const;
  bool IsEmpty() const { return region_.isEmpty(); }
  bool Contains(int x, int y) const { return region_.contains(QPoint(x, y)); }
  // Whether any pixel of the rectangle is in the region.
  bool Intersects(const RasterRect& rect) const;
  // The bounding box; empty for the empty region.
  RasterRect Box() const;
  void Offset(int dx, int dy) { region_.translate(dx, dy); }
  std::vector<RasterRect> Rects() const;
  friend bool operator==(const Region& a, const Region& b) { return a.region_ == b.region_; }

 private:
  QRegion region_;
};

}  // namespace tav
