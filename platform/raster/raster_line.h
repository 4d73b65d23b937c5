#pragma once
// LineWalk: the pixels of a one-pixel line as the system draws them. The line from (x0, y0)
// to (x1, y1) lights one pixel per step of its major axis, the first pixel included and the
// last one left out; in each step the minor coordinate is the exact one rounded to nearest,
// and a tie goes to the smaller coordinate (the upper pixel of a flat line, the left pixel of
// a steep one), so a line and its reverse light the same pixels bar their end points.
// Coordinates beyond +-2^29 are taken at that bound.

#include <cstdint>
#include <utility>

#include "platform/raster/raster_rect.h"

namespace tav {

class LineWalk {
 public:
  LineWalk(int x0, int y0, int x1, int y1);

  // The number of pixels drawn: the larger of |dx| and |dy|.
  int64_t Steps() const { return steps_; }
  // Pixel i (0 <= i < Steps()).
  void At(int64_t i, int* x, int* y) const;
  // The steps [first, end) whose pixels lie in the box (they always form one run).
  std::pair<int64_t, int64_t> StepsInside(const RasterRect& box) const;

 private:
  int64_t Minor(int64_t i) const;

  int64_t x0_, y0_, dx_, dy_;
  bool xMajor_;
  int64_t steps_;
};

}  // namespace tav
