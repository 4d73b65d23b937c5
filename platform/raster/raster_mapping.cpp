/*
 * Converts points and lengths between logical units and device pixels in 64-bit integers, rounding
 * in MulDivRound. SetMode derives a fixed scale from the device's pixels and millimetres; points
 * then use the ratio of the two extents and both origins, lengths the ratio alone. In isotropic
 * mode each extent that is set passes through FixIsotropic.
 */
#include "platform/raster/raster_mapping.h"

#include <cmath>
#include <cstdlib>

namespace tav {

// Division truncates towards zero, so half the divisor is added first and a negative quotient is
// taken from its positive mirror: 7 * 1 / 2 gives (14 + 2) / 4 = 4, and -7 gives -4.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
  if (b == c && c != 0) return a;  // equal extents, as most contexts have: a itself
  int64_t n = a * b, d = c;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
}

DeviceCaps DeviceCaps::ForResolution(int widthPixels, int heightPixels, int dpi) {
  DeviceCaps caps;
  caps.horzRes = widthPixels;
  caps.vertRes = heightPixels;
  caps.logPixelsX = caps.logPixelsY = dpi;
  // An inch is 25.4 mm, hence 254 / (10 dpi): 1024 pixels at 96 dpi give 260096 / 960, rounded to
  // 271. dpi must not be 0.
  caps.horzSize = static_cast<int>(MulDivRound(widthPixels, 254, int64_t{dpi} * 10));
  caps.vertSize = static_cast<int>(MulDivRound(heightPixels, 254, int64_t{dpi} * 10));
  return caps;
}

int Mapping::SetMode(int mode, const DeviceCaps& caps) {
  if (mode < kMmText || mode > kMmAnisotropic) return 0;
  int previous = mode_;
  mode_ = mode;
  // Logical units per millimetre, as numerator and denominator.
  int64_t num = 1, den = 1;
  switch (mode) {
    case kMmText:
      windowExt_ = viewportExt_ = {1, 1};
      return previous;
    case kMmAnisotropic:
      return previous;
    case kMmLoMetric: case kMmIsotropic: num = 10; break;
    case kMmHiMetric: num = 100; break;
    case kMmLoEnglish: num = 1000; den = 254; break;
    case kMmHiEnglish: num = 10000; den = 254; break;
    case kMmTwips: num = 14400; den = 254; break;
  }
  // The window spans the device in logical units, the viewport in pixels, both times den. With the
  // default caps kMmLoMetric gives 2710 to 1024, so 100 units become 38 pixels.
  windowExt_ = {static_cast<int>(caps.horzSize * num), static_cast<int>(caps.vertSize * num)};
  viewportExt_ = {static_cast<int>(caps.horzRes * den), static_cast<int>(-caps.vertRes * den)};
  // Extents serve as divisors in both directions, so none may be 0.
  if (windowExt_.x == 0) windowExt_.x = 1;
  if (windowExt_.y == 0) windowExt_.y = 1;
  if (viewportExt_.x == 0) viewportExt_.x = 1;
  if (viewportExt_.y == 0) viewportExt_.y = -1;
  return previous;
}

bool Mapping::SetWindowExt(int x, int y, const DeviceCaps& caps) {
  if ((mode_ != kMmIsotropic && mode_ != kMmAnisotropic) || x == 0 || y == 0) return false;
  windowExt_ = {x, y};
  if (mode_ == kMmIsotropic) FixIsotropic(caps);
  return true;
}

bool Mapping::SetViewportExt(int x, int y, const DeviceCaps& caps) {
  if ((mode_ != kMmIsotropic && mode_ != kMmAnisotropic) || x == 0 || y == 0) return false;
  viewportExt_ = {x, y};
  if (mode_ == kMmIsotropic) FixIsotropic(caps);
  return true;
}

// Only the viewport shrinks, so the order of the extent calls matters. With the default caps,
// viewport 1024 by -768 and window 100 by 100, the units measure 2.71 and 2.03 mm, and x becomes
// 767.
void Mapping::FixIsotropic(const DeviceCaps& caps) {
  // Millimetres per logical unit along each axis; the longer one is shortened.
  double xdim = std::fabs(static_cast<double>(viewportExt_.x) * caps.horzSize /
                          (static_cast<double>(caps.horzRes) * windowExt_.x));
  double ydim = std::fabs(static_cast<double>(viewportExt_.y) * caps.vertSize /
                          (static_cast<double>(caps.vertRes) * windowExt_.y));
  if (xdim > ydim) {
    int sign = viewportExt_.x >= 0 ? 1 : -1;
    viewportExt_.x = static_cast<int>(std::floor(viewportExt_.x * ydim / xdim + 0.5));
    // Rounding can reach 0; one pixel of the old sign keeps the axis direction and a valid
    // divisor.
    if (viewportExt_.x == 0) viewportExt_.x = sign;
  } else if (ydim > xdim) {
    int sign = viewportExt_.y >= 0 ? 1 : -1;
    viewportExt_.y = static_cast<int>(std::floor(viewportExt_.y * xdim / ydim + 0.5));
    if (viewportExt_.y == 0) viewportExt_.y = sign;
  }
}

RasterPoint Mapping::ScaledToDevice(RasterPoint p) const {
  return {Bounded(viewportOrg_.x + MulDivRound(int64_t{p.x} - windowOrg_.x, viewportExt_.x, windowExt_.x)),
          Bounded(viewportOrg_.y + MulDivRound(int64_t{p.y} - windowOrg_.y, viewportExt_.y, windowExt_.y))};
}

RasterPoint Mapping::ToLogical(RasterPoint p) const {
  return {Bounded(windowOrg_.x + MulDivRound(int64_t{p.x} - viewportOrg_.x, windowExt_.x, viewportExt_.x)),
          Bounded(windowOrg_.y + MulDivRound(int64_t{p.y} - viewportOrg_.y, windowExt_.y, viewportExt_.y))};
}

int Mapping::DeviceLengthX(int logical) const { return Bounded(std::llabs(MulDivRound(logical, viewportExt_.x, windowExt_.x))); }
int Mapping::DeviceLengthY(int logical) const { return Bounded(std::llabs(MulDivRound(logical, viewportExt_.y, windowExt_.y))); }
int Mapping::LogicalLengthX(int device) const { return Bounded(std::llabs(MulDivRound(device, windowExt_.x, viewportExt_.x))); }
int Mapping::LogicalLengthY(int device) const { return Bounded(std::llabs(MulDivRound(device, windowExt_.y, viewportExt_.y))); }

double Mapping::ScaleY() const { return std::fabs(static_cast<double>(viewportExt_.y) / windowExt_.y); }

// Equal extents suffice, whatever their size, since only their ratio scales.
bool Mapping::IsIdentity() const {
  return windowOrg_ == RasterPoint{} && viewportOrg_ == RasterPoint{} && windowExt_.x == viewportExt_.x &&
         windowExt_.y == viewportExt_.y;
}

}  // namespace tav
