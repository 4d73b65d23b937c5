/*
 * Builds mirrored, turned, sheared and scaled pictures. All but scaling go through Remap, which
 * walks the target pixel by pixel and asks a mapping function which source pixel belongs there, so
 * the result has no holes. Turning and shearing end in TrimTurned, which cuts the result down and
 * puts the view's hot spot back. Scaling stretches the colour and mask bitmaps alike and then
 * corrects the mask. The caller's picture is assigned only once the new bitmaps are complete, so a
 * failure leaves it as it was.
 */
#include "graphics/pictures/picture_transforms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/raster/raster_blit.h"
#include "platform/raster/raster_target.h"

namespace tav {
namespace {

constexpr long double kPi = 3.14159265358979323846L;
constexpr long double kAngleSlack = 0.1L;

int RoundHalfEven(long double v) { return static_cast<int>(std::nearbyint(v)); }

long double IntoCircle(long double degrees) {
  // fmod keeps the sign of its argument, so -90 stays -90 here and the next line lifts it to 270.
  degrees = std::fmod(degrees, 360.0L);
  if (degrees < 0) degrees += 360.0L;
  return degrees;
}

// A new picture of the size whose pixel (x, y) is the source's pixel map(x, y), or the
// background where map answers a point outside the source.
inline void PutMaskBit(uint8_t* row, int x, bool transparent) {
  // The leftmost pixel of a byte is its highest bit: x = 10 is bit 0x20 of byte 1. A set bit means
  // transparent.
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  row[x >> 3] = static_cast<uint8_t>(transparent ? row[x >> 3] | bit : row[x >> 3] & ~bit);
}

// A new picture of the size whose pixel (x, y) is the source's pixel map(x, y), or the
// background where map answers a point outside the source.
template <class Map>
bool Remap(const PictureReader& in, int width, int height, bool wantMask, const PaintColour& background,
           const PictureMakers& makers, Map map, Picture* out) {
  Picture p;
  if (!MakeClearedPicture(width, height, background, wantMask, makers, &p)) return false;
  const uint32_t back = PixelWord(background.rgb);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = p.colour->ColourRow(y);
    uint8_t* maskRow = p.mask ? p.mask->Row(y) : nullptr;
    for (int x = 0; x < width; ++x) {
      int sx, sy;
      map(x, y, &sx, &sy);
      const bool inside = in.Inside(sx, sy);
      row[x] = inside ? in.Pixel(sx, sy) : back;
      if (maskRow) PutMaskBit(maskRow, x, inside ? in.Transparent(sx, sy) : background.transparent);
    }
  }
  *out = std::move(p);
  return true;
}

// The turned picture trimmed; the hot spot is the view's.
PictureOutcome TrimTurned(Picture turned, const PictureView& view, const PaintColour& background,
                          const PictureMakers& makers, Picture* out) {
  Picture trimmed;
  PictureOutcome trim = TrimToContent(turned.View(), background, makers, &trimmed);
  // With any answer but kFailed or kChanged there is no trimmed picture to take, so the turned one
  // is passed on whole.
  if (trim == PictureOutcome::kFailed) return trim;
  *out = trim == PictureOutcome::kChanged ? std::move(trimmed) : std::move(turned);
  out->hotX = view.hotX;
  out->hotY = view.hotY;
  return PictureOutcome::kChanged;
}

}  // namespace

bool MirrorTopToBottom(const PictureView& view, const PictureMakers& makers, Picture* out) {
  PictureReader in(view);
  const int h = in.height();
  if (!Remap(in, in.width(), h, in.HasMask(), PaintColour{}, makers,
             [h](int x, int y, int* sx, int* sy) { *sx = x, *sy = h - 1 - y; }, out))
    return false;
  out->hotX = view.hotX;
  // Set after Remap, whose assignment replaces the whole picture. With 10 rows, a hot spot in row
  // 2 moves to row 7.
  out->hotY = h - 1 - view.hotY;
  return true;
}

bool MirrorLeftToRight(const PictureView& view, const PictureMakers& makers, Picture* out) {
  PictureReader in(view);
  const int w = in.width();
  if (!Remap(in, w, in.height(), in.HasMask(), PaintColour{}, makers,
             [w](int x, int y, int* sx, int* sy) { *sx = w - 1 - x, *sy = y; }, out))
    return false;
  out->hotX = w - 1 - view.hotX;
  out->hotY = view.hotY;
  return true;
}

PictureOutcome TurnPicture(const PictureView& view, long double degrees, const PaintColour& background,
                           const PictureMakers& makers, Picture* out) {
  const long double a = IntoCircle(degrees);
  // Both ends are tested, since 359.95 is as near to no turn as 0.05.
  if (a < kAngleSlack || a > 360.0L - kAngleSlack) return PictureOutcome::kUnchanged;
  PictureReader in(view);
  const int w = in.width(), h = in.height();
  Picture turned;
  bool made;
  if (std::fabs(a - 90) < kAngleSlack) {
    // The sides swap. The new top left pixel comes from (0, h - 1), the old bottom left, which
    // makes the turn clockwise. No pixel is left uncovered, so a mask is needed only if the source
    // has one.
    made = Remap(in, h, w, in.HasMask(), background, makers,
                 [h](int x, int y, int* sx, int* sy) { *sx = y, *sy = h - 1 - x; }, &turned);
  } else if (std::fabs(a - 270) < kAngleSlack) {
    made = Remap(in, h, w, in.HasMask(), background, makers,
                 [w](int x, int y, int* sx, int* sy) { *sx = w - 1 - y, *sy = x; }, &turned);
  } else if (std::fabs(a - 180) < kAngleSlack) {
    made = Remap(in, w, h, in.HasMask(), background, makers,
                 [w, h](int x, int y, int* sx, int* sy) { *sx = w - 1 - x, *sy = h - 1 - y; }, &turned);
  } else {
    // Adding 0.99 before cutting rounds up but leaves a whole diagonal alone: 3 x 4 gives 5.99 and
    // side 5, 10 x 10 gives 15.13 and side 15.
    const int side = static_cast<int>(std::trunc(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h) + 0.99));
    const double c = side / 2.0, cw = w / 2.0, ch = h / 2.0;
    const double radians = static_cast<double>(a) * static_cast<double>(kPi) / 180.0;
    const double cosA = std::cos(radians), sinA = std::sin(radians);
    // The terms of a row are worked out once per row; each pixel adds its own.
    int rowOf = -1;
    double dyCos = 0, dySin = 0;
    // The corners of the square are uncovered, so a transparent background needs a mask even when
    // the source has none.
    made = Remap(in, side, side, in.HasMask() || background.transparent, background, makers,
                 [&](int i, int j, int* sx, int* sy) {
                   if (j != rowOf) {
                     rowOf = j;
                     const double dy = c - j;
                     dyCos = dy * cosA;
                     dySin = dy * sinA;
                   }
                   // Offsets are taken from the centre, with dy counted upwards. The target point
                   // is turned back anticlockwise to find its source point: near 90 degrees, a
                   // point right of the centre reads from above it.
                   const double dx = i - c;
                   *sx = static_cast<int>(std::nearbyint(cw + dx * cosA - dySin));
                   *sy = static_cast<int>(std::nearbyint(ch - (dyCos + dx * sinA)));
                 },
                 &turned);
  }
  if (!made) return PictureOutcome::kFailed;
  return TrimTurned(std::move(turned), view, background, makers, out);
}

PictureOutcome ShearPicture(const PictureView& view, long double degrees, const PaintColour& background,
                            const PictureMakers& makers, Picture* out) {
  long double a = IntoCircle(degrees);
  // Limiting the angle keeps the tangent within about -1 to 1, so a row shifts by no more than the
  // height; 120 becomes 45 and 200 becomes 315.
  if (a > 45 && a < 180) a = 45;
  else if (a >= 180 && a < 315) a = 315;
  const long double t = std::tan(a * kPi / 180);
  PictureReader in(view);
  const int w = in.width(), h = in.height();
  const int shift = std::abs(RoundHalfEven(h * t));
  if (shift == 0) return PictureOutcome::kUnchanged;
  std::vector<int> offsets(static_cast<size_t>(h));
  // A negative tangent would push rows out on the left, so the whole shift is added: at 315
  // degrees with 10 rows the top row gets -9 + 10 = 1 and the bottom row 10. Every offset thus
  // lies in 0..shift and each row fits the widened picture.
  for (int y = 0; y < h; ++y) offsets[static_cast<size_t>(y)] = RoundHalfEven((h - 1 - y) * t) + (t < 0 ? shift : 0);
  Picture sheared;
  if (!Remap(in, w + shift, h, in.HasMask() || background.transparent, background, makers,
             [&](int x, int y, int* sx, int* sy) { *sx = x - offsets[static_cast<size_t>(y)], *sy = y; }, &sheared))
    return PictureOutcome::kFailed;
  return TrimTurned(std::move(sheared), view, background, makers, out);
}

void ScaledSize(const PictureView& view, long double factor, int* width, int* height) {
  const long double f = std::fabs(factor);
  // Very large factors give sides beyond any picture; they are cut to 255 by the scaling.
  auto side = [f](int s) { return static_cast<int>(std::min<long double>(std::nearbyint(f * s), 1e6L)); };
  *width = side(view.width);
  *height = side(view.height);
}

PictureOutcome ScalePicture(const PictureView& view, int width, int height, const PictureMakers& makers,
                            Picture* out) {
  if (width == 0 || height == 0) return PictureOutcome::kEmpty;
  PictureReader in(view);
  if (in.width() == 0 || in.height() == 0) return PictureOutcome::kEmpty;
  if (width == in.width() && height == in.height()) return PictureOutcome::kUnchanged;
  width = std::min(width, kMaxPictureSide);
  height = std::min(height, kMaxPictureSide);
  Picture p;
  p.width = width;
  p.height = height;
  // Uses the sides after the cut to the maximum. A hot spot at 3 in a picture 10 wide, stretched
  // to 15, gives 4.5 and lands on 4.
  p.hotX = RoundHalfEven(static_cast<long double>(view.hotX) * width / in.width());
  p.hotY = RoundHalfEven(static_cast<long double>(view.hotY) * height / in.height());
  p.colour = makers.Colour(width, height);
  if (!p.colour) return PictureOutcome::kFailed;
  if (view.mask) {
    p.mask = makers.Mono(width, height);
    if (!p.mask) return PictureOutcome::kFailed;
  }
  const std::vector<RasterRect> clip{RasterRect{0, 0, width, height}};
  // Colour and mask share the same sizes and stretch mode, so both drop or repeat the same rows
  // and columns.
  auto stretch = [&](Bitmap& target, const Bitmap& source) {
    RasterTarget to(target, clip);
    BlitRequest r;
    r.width = width;
    r.height = height;
    r.sourceWidth = in.width();
    r.sourceHeight = in.height();
    r.stretchMode = kColorOnColor;
    Blit(to, source, r);
  };
  stretch(*p.colour, *view.colour);
  if (p.mask) {
    stretch(*p.mask, *view.mask);
    // Stretching may put a transparent bit under a coloured pixel; only black and white
    // may lie under the mask.
    for (int y = 0; y < height; ++y) {
      const uint32_t* row = p.colour->ColourRow(y);
      for (int x = 0; x < width; ++x) {
        const uint32_t rgb = row[x] & 0x00FFFFFF;
        if (rgb != 0 && rgb != 0x00FFFFFF && MaskBit(*p.mask, x, y)) SetMaskBit(*p.mask, x, y, false);
      }
    }
  }
  *out = std::move(p);
  return PictureOutcome::kChanged;
}

}  // namespace tav
