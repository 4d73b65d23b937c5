#pragma once
// RasterPoint: a point of device or logical pixels.
// RasterRect: a rectangle of device or logical pixels whose right and bottom edges are
// exclusive, as every rectangle of the raster engine is. It is empty when right <= left or
// bottom <= top; Normalized() orders reversed edges.

#include <algorithm>

namespace tav {

struct RasterPoint {
  int x = 0, y = 0;
  friend constexpr bool operator==(const RasterPoint&, const RasterPoint&) = default;
};

struct RasterRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr RasterRect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  }
  constexpr RasterRect Intersected(const RasterRect& o) const {
    RasterRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.IsEmpty() ? RasterRect{} : r;
  }
  constexpr RasterRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend constexpr bool operator==(const RasterRect&, const RasterRect&) = default;
};

}  // namespace tav
