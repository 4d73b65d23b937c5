#pragma once
// LineWalk: the pixels of a one-pixel line as the system draws them. The line from (x0, y0)
// to (x1, y1) lights one pixel per step of its major axis, the first pixel included and the
// last one left out; in each step the minor coordinate is the exact one rounded to nearest,
// and a tie goes to the smaller coordinate (the upper pixel of a flat line, the left pixel of
// a steep one), so a line and its reverse light the same pixels bar their end points.
// Coordinates beyond +-2^29 are taken at that bound.
// At finds any one pixel by a division; a Cursor walks the pixels from a step on, adding to
// an error term at each step, and lands on exactly the pixels At gives.

#include <cstdint>
#include <utility>

#include "platform/raster/raster_rect.h"

namespace tav {

class LineWalk {
 public:
  LineWalk(int x0, int y0, int x1, int y1);

  // The number of pixels drawn: the larger of |dx| and |dy|.
  int64_t Steps() const { return steps_; }
  // Whether x is the major axis (|dx| >= |dy|): the coordinate that moves at every step.
  bool XMajor() const { return xMajor_; }
  // Pixel i (0 <= i < Steps()).
  void At(int64_t i, int* x, int* y) const;
  // The steps [first, end) whose pixels lie in the box (they always form one run).
  std::pair<int64_t, int64_t> StepsInside(const RasterRect& box) const;

  // The pixels of steps i, i + 1, ... in turn.
  class Cursor {
   public:
    int X() const { return xMajor_ ? major_ : minor_; }
    int Y() const { return xMajor_ ? minor_ : major_; }
    // On to the next step's pixel.
    void Next() {
      major_ += majorStep_;
      // The remainder of the minor offset's rounding, kept in [0, twiceMajor_): one
      // step moves it by less than twiceMajor_ either way.
      error_ -= twiceMinor_;
      if (error_ < 0) {
        error_ += twiceMajor_;
        ++minor_;
      } else if (error_ >= twiceMajor_) {
        error_ -= twiceMajor_;
        --minor_;
      }
    }

    // How many of the following steps keep this step's minor coordinate (the rest of its
    // row on a flat line, of its column on a steep one); at most 2^31.
    int64_t SameMinorAhead() const {
      constexpr int64_t kFar = int64_t{1} << 31;
      if (twiceMinor_ == 0) return kFar;
      // The error falls by twiceMinor_ a step and the minor moves when it leaves
      // [0, twiceMajor_).
      if (twiceMinor_ > 0) return error_ / twiceMinor_;
      return (twiceMajor_ - error_ - 1) / -twiceMinor_;
    }
    // On by n steps that keep the minor coordinate (n <= SameMinorAhead()).
    void Skip(int64_t n) {
      major_ += static_cast<int>(majorStep_ * n);
      error_ -= twiceMinor_ * n;
    }

   private:
    friend class LineWalk;
    bool xMajor_ = true;
    int major_ = 0, minor_ = 0, majorStep_ = 1;
    int64_t error_ = 0, twiceMajor_ = 1, twiceMinor_ = 0;
  };
  // A cursor on step i (0 <= i < Steps()).
  Cursor From(int64_t i) const;

 private:
  int64_t Minor(int64_t i) const;
  // The first step whose coordinate on the axis is at least (increasing axis) or below
  // (decreasing axis) the bound; Steps() when none is.
  int64_t FirstReaching(bool xAxis, int64_t bound) const;

  int64_t x0_, y0_, dx_, dy_;
  bool xMajor_;
  int64_t steps_;
};

}  // namespace tav
