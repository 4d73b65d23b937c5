#include "platform/raster/raster_line.h"

#include <algorithm>
#include <cstdlib>

namespace tav {
namespace {

constexpr int64_t kLimit = int64_t{1} << 29;

int64_t Clamp(int v) { return std::clamp<int64_t>(v, -kLimit, kLimit); }

// ceil(a / b) for b > 0.
int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// The first i in [0, n) for which pred holds, n when none; pred must be false then true.
template <class Pred>
int64_t FirstTrue(int64_t n, Pred pred) {
  int64_t lo = 0, hi = n;
  while (lo < hi) {
    int64_t mid = lo + (hi - lo) / 2;
    if (pred(mid)) hi = mid;
    else lo = mid + 1;
  }
  return lo;
}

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

std::pair<int64_t, int64_t> LineWalk::StepsInside(const RasterRect& box) const {
  if (steps_ == 0 || box.IsEmpty()) return {0, 0};
  auto xAt = [this](int64_t i) { int x, y; At(i, &x, &y); return int64_t{x}; };
  auto yAt = [this](int64_t i) { int x, y; At(i, &x, &y); return int64_t{y}; };
  int64_t first = 0, end = steps_;
  auto narrow = [&](auto coord, bool increasing, int64_t lo, int64_t hi) {
    int64_t a, b;
    if (increasing) {
      a = FirstTrue(steps_, [&](int64_t i) { return coord(i) >= lo; });
      b = FirstTrue(steps_, [&](int64_t i) { return coord(i) >= hi; });
    } else {
      a = FirstTrue(steps_, [&](int64_t i) { return coord(i) < hi; });
      b = FirstTrue(steps_, [&](int64_t i) { return coord(i) < lo; });
    }
    first = std::max(first, a);
    end = std::min(end, b);
  };
  narrow(xAt, dx_ >= 0, box.left, box.right);
  narrow(yAt, dy_ >= 0, box.top, box.bottom);
  if (end < first) end = first;
  return {first, end};
}

}  // namespace tav
