#include "platform/raster/raster_line.h"

#include <algorithm>
#include <cstdlib>

namespace tav {
namespace {

constexpr int64_t kLimit = int64_t{1} << 29;

int64_t Clamp(int v) { return std::clamp<int64_t>(v, -kLimit, kLimit); }

// ceil(a / b) and floor(a / b) for b > 0.
int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

LineWalk::LineWalk(int x0, int y0, int x1, int y1)
    : x0_(Clamp(x0)), y0_(Clamp(y0)), dx_(Clamp(x1) - x0_), dy_(Clamp(y1) - y0_),
      xMajor_(std::llabs(dx_) >= std::llabs(dy_)), steps_(std::max(std::llabs(dx_), std::llabs(dy_))) {}

int64_t LineWalk::Minor(int64_t i) const {
  // The exact minor offset is i * d / D; rounding to nearest with ties down is
  // ceil(i * d / D - 1/2) = ceil((2 i d - D) / 2D).
  int64_t major = xMajor_ ? std::llabs(dx_) : std::llabs(dy_);
  int64_t minor = xMajor_ ? dy_ : dx_;
  return CeilDiv(2 * i * minor - major, 2 * major);
}

void LineWalk::At(int64_t i, int* x, int* y) const {
  if (xMajor_) {
    *x = static_cast<int>(x0_ + (dx_ < 0 ? -i : i));
    *y = static_cast<int>(y0_ + Minor(i));
  } else {
    *y = static_cast<int>(y0_ + (dy_ < 0 ? -i : i));
    *x = static_cast<int>(x0_ + Minor(i));
  }
}

LineWalk::Cursor LineWalk::From(int64_t i) const {
  Cursor c;
  const int64_t major = xMajor_ ? std::llabs(dx_) : std::llabs(dy_);
  const int64_t minor = xMajor_ ? dy_ : dx_;
  const int64_t majorDelta = xMajor_ ? dx_ : dy_;
  c.xMajor_ = xMajor_;
  c.majorStep_ = majorDelta < 0 ? -1 : 1;
  c.major_ = static_cast<int>((xMajor_ ? x0_ : y0_) + (majorDelta < 0 ? -i : i));
  c.twiceMajor_ = 2 * std::max<int64_t>(major, 1);
  c.twiceMinor_ = 2 * minor;
  // Minor(i) is ceil(n / 2D) for n = 2 i d - D; the error is what the rounding up added.
  const int64_t n = 2 * i * minor - major;
  const int64_t offset = major > 0 ? CeilDiv(n, c.twiceMajor_) : 0;
  c.minor_ = static_cast<int>((xMajor_ ? y0_ : x0_) + offset);
  c.error_ = offset * c.twiceMajor_ - n;
  return c;
}

int64_t LineWalk::FirstReaching(bool xAxis, int64_t bound) const {
  const int64_t start = xAxis ? x0_ : y0_, delta = xAxis ? dx_ : dy_;
  auto clamp = [this](int64_t i) { return std::clamp<int64_t>(i, 0, steps_); };
  if (xAxis == xMajor_) return clamp(delta >= 0 ? bound - start : start - bound + 1);
  // The minor coordinate start + ceil((2 i d - D) / 2D) against the bound t = bound - start:
  // at least t from the first i above D (2t - 1) / 2d when d > 0, below t from the first
  // i at or above that when d < 0.
  const int64_t major = xMajor_ ? std::llabs(dx_) : std::llabs(dy_);
  const int64_t t = bound - start;
  if (delta == 0) return t <= 0 ? 0 : steps_;
  const int64_t a = major * (2 * t - 1);
  return clamp(delta > 0 ? FloorDiv(a, 2 * delta) + 1 : CeilDiv(-a, -2 * delta));
}

std::pair<int64_t, int64_t> LineWalk::StepsInside(const RasterRect& box) const {
  if (steps_ == 0 || box.IsEmpty()) return {0, 0};
  int64_t first = 0, end = steps_;
  // A coordinate that grows enters the box at its low edge and leaves it at its high one;
  // one that falls the other way round.
  auto narrow = [&](bool xAxis, int64_t lo, int64_t hi) {
    const bool increasing = (xAxis ? dx_ : dy_) >= 0;
    first = std::max(first, FirstReaching(xAxis, increasing ? lo : hi));
    end = std::min(end, FirstReaching(xAxis, increasing ? hi : lo));
  };
  narrow(true, box.left, box.right);
  narrow(false, box.top, box.bottom);
  if (end < first) end = first;
  return {first, end};
}

}  // namespace tav
