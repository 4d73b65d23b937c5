#pragma once
// Mapping: the transformation from a context's logical coordinates to device pixels,
//   device = viewport origin + (logical - window origin) * viewport extent / window extent,
// each coordinate rounded to the nearest integer with halves away from zero, as the system's
// integer arithmetic does (and back likewise). Extents are never 0. The fixed modes take their
// extents from the device's size in millimetres and pixels, y growing upwards; isotropic mode
// keeps one unit equally long in x and y by shrinking the viewport extent of the longer unit.
// Results are kept within +-2^29.

#include <cstdint>

#include "platform/raster/raster_rect.h"

namespace tav {

enum MapMode : int {
  kMmText = 1, kMmLoMetric = 2, kMmHiMetric = 3, kMmLoEnglish = 4, kMmHiEnglish = 5, kMmTwips = 6,
  kMmIsotropic = 7, kMmAnisotropic = 8
};

// What a device reports of itself. The default is the 96-dpi screen of 1024 x 768 pixels.
struct DeviceCaps {
  int horzRes = 1024, vertRes = 768;     // pixels
  int horzSize = 271, vertSize = 203;    // millimetres
  int logPixelsX = 96, logPixelsY = 96;  // pixels per logical inch
  int bitsPixel = 24, planes = 1;
  static DeviceCaps ForResolution(int widthPixels, int heightPixels, int dpi);
};

class Mapping {
 public:
  // Answers the previous mode; an unknown mode changes nothing and answers 0.
  int SetMode(int mode, const DeviceCaps& caps);
  int mode() const { return mode_; }
  // Extents change only in the isotropic and anisotropic modes (false otherwise, or for 0).
  bool SetWindowExt(int x, int y, const DeviceCaps& caps);
  bool SetViewportExt(int x, int y, const DeviceCaps& caps);
  void SetWindowOrg(int x, int y) { windowOrg_ = {x, y}; }
  void SetViewportOrg(int x, int y) { viewportOrg_ = {x, y}; }
  RasterPoint windowOrg() const { return windowOrg_; }
  RasterPoint viewportOrg() const { return viewportOrg_; }
  RasterPoint windowExt() const { return windowExt_; }
  RasterPoint viewportExt() const { return viewportExt_; }

  RasterPoint ToDevice(RasterPoint logical) const {
    // Equal extents, as most contexts have: only the origins move a point.
    if (windowExt_ == viewportExt_)
      return {Bounded(int64_t{viewportOrg_.x} + logical.x - windowOrg_.x),
              Bounded(int64_t{viewportOrg_.y} + logical.y - windowOrg_.y)};
    return ScaledToDevice(logical);
  }
  RasterPoint ToLogical(RasterPoint device) const;
  // A length along x or y (its sign dropped) in device pixels, and back.
  int DeviceLengthX(int logical) const;
  int DeviceLengthY(int logical) const;
  int LogicalLengthX(int device) const;
  int LogicalLengthY(int device) const;
  // Device pixels per logical unit along y, for font heights.
  double ScaleY() const;
  bool IsIdentity() const;

 private:
  // Mapped points stay within +-2^29, so that sums and differences of two of them, and a
  // pen's width added, still fit an int.
  static int Bounded(int64_t v) {
    constexpr int64_t kLimit = int64_t{1} << 29;
    return static_cast<int>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
  }
  RasterPoint ScaledToDevice(RasterPoint logical) const;
  void FixIsotropic(const DeviceCaps& caps);

  int mode_ = kMmText;
  RasterPoint windowOrg_, viewportOrg_;
  RasterPoint windowExt_{1, 1}, viewportExt_{1, 1};
};

// a * b / c rounded to nearest, halves away from zero; c must not be 0.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c);

}  // namespace tav
