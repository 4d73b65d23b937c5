#pragma once
// RasterTarget: the one place where pixels of a bitmap are written. Every drawing operation
// ends in runs of pixels of one row; the target clips them to its clip rectangles (which lie
// inside the bitmap), combines them by a ternary row kernel and writes them back, forcing the
// alpha byte of colour pixels to 0xFF; the source and pattern copies are plain copies and
// fills that never read the destination. Values handed in are in the target's form: pixel words
// 0xFFrrggbb for colour bitmaps, 0 (black) or 0xFFFFFFFF (white) for monochrome ones.
// PatternSource: a brush resolved for one target, an 8 x 8 tile of such values aligned to the
// brush origin, whose gap pixels (hatch gaps in transparent mode) are left as they are.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/raster/raster_bitmap.h"
#include "platform/raster/raster_brush.h"
#include "platform/raster/raster_rect.h"
#include "platform/raster/raster_rop.h"

namespace tav {

// The colours a brush or a monochrome source is resolved with.
struct ResolveColours {
  ColorRef text = Rgb(0, 0, 0);
  ColorRef background = Rgb(255, 255, 255);
  bool opaque = true;
};

// The value of a colour in a target of the bitmap's kind.
uint32_t TargetValue(const Bitmap& target, ColorRef colour);

class PatternSource {
 public:
  // A solid value everywhere.
  static PatternSource Solid(uint32_t value);
  // The brush as the target shows it; a null brush gives gaps everywhere.
  static PatternSource FromBrush(const Brush& brush, const Bitmap& target, const ResolveColours& colours,
                                 int originX, int originY);

  bool HasGaps() const { return hasGaps_; }
  // One value everywhere, with no gaps: SolidValue() is every pixel's value.
  bool IsSolid() const { return solid_; }
  uint32_t SolidValue() const { return values_[0]; }
  bool IsEmpty() const { return allGaps_; }
  // Values and keep flags (1 = draw) of n pixels from (x, y); keep may be null when the
  // flags are not wanted.
  void Row(int x, int y, int n, uint32_t* values, uint8_t* keep) const;

 private:
  std::array<uint32_t, 64> values_{};
  std::array<uint8_t, 64> keep_{};
  bool solid_ = true;
  bool hasGaps_ = false;
  bool allGaps_ = false;
  int originX_ = 0, originY_ = 0;
};

class RasterTarget {
 public:
  // Only colour and monochrome bitmaps take drawing; for others every call does nothing.
  // The clip rectangles lie inside the bitmap and outlive the target.
  RasterTarget(Bitmap& bitmap, const std::vector<RasterRect>& clip);

  bool Drawable() const { return drawable_; }
  const Bitmap& bitmap() const { return bitmap_; }
  // The union's bounding box of the clip rectangles.
  const RasterRect& ClipBox() const { return clipBox_; }
  bool InClip(int x, int y) const;

  // Pixels [x0, x1) of row y := op(pattern, -, dest).
  void PaintSpan(int y, int x0, int x1, const PatternSource& pattern, Rop3Row kernel);
  // Pixels [y0, y1) of column x := op(pattern, -, dest).
  void PaintColumn(int x, int y0, int y1, const PatternSource& pattern, Rop3Row kernel);
  // Pixels [x0, x1) of row y := op(pattern, source, dest); source[i] belongs to x0 + i and
  // pattern may be null when the operation does not use it.
  void BlitSpan(int y, int x0, int x1, const uint32_t* source, const PatternSource* pattern, Rop3Row kernel);
  // BlitSpan(y, x0, x1, first, nullptr, firstKernel) and then the same from second with
  // secondKernel, in one pass where a single clip rectangle holds the row.
  void BlitSpanTwice(int y, int x0, int x1, const uint32_t* first, Rop3Row firstKernel, const uint32_t* second,
                     Rop3Row secondKernel);
  // The target's values of pixels [x, x + n) of row y, which must lie inside the bitmap.
  void ReadRow(int y, int x, int n, uint32_t* out) const;

  // Whether the rectangle (not empty) lies inside the one clip rectangle of a colour bitmap.
  // Spans of its rows may then go through the calls below, which check no clip: they do
  // what BlitSpan and BlitSpanTwice do there, without a call and a clip test for each row.
  bool InsideOneColourRect(const RasterRect& rect) const;
  // BlitSpan(y, x, x + n, source, nullptr, copy of the source) inside.
  void CopySpanInside(int y, int x, int n, const uint32_t* source);
  // CopySpanInside for every row of the rectangle, row y from the pixels at
  // source + (y - rect.top) * sourceStride bytes.
  void CopyRowsInside(const RasterRect& rect, const uint8_t* source, ptrdiff_t sourceStride);
  // BlitSpanTwice(y, x, x + n, first, firstKernel, second, secondKernel) inside, with the
  // pair kernel of the two operations (neither of which uses a pattern).
  void BlitSpanTwiceInside(int y, int x, int n, const uint32_t* first, const uint32_t* second, Rop3PairRow kernels) {
    // Both operations in one step on the colour row in place, the alpha byte set as it is
    // stored.
    kernels(reinterpret_cast<uint32_t*>(RowBytes(y)) + x, first, second, n, kOpaqueAlpha);
  }

 private:
  void Piece(int y, int x0, int x1, const uint32_t* source, const PatternSource* pattern, Rop3Row kernel);
  // Stores n combined values at pixel x of row y, with the alpha byte set on colour rows and
  // the low bit taken on monochrome ones; keep (null for all) says which to store.
  void Store(int y, int x, size_t n, const uint32_t* result, const uint8_t* keep);
  // Piece of the one pixel (x, y) without a source.
  void Dot(int x, int y, const PatternSource& pattern, Rop3Row kernel);
  uint8_t* RowBytes(int y) const { return bits_ + static_cast<ptrdiff_t>(y) * stride_; }

  // A span is combined in chunks of at most this many pixels, through the scratch rows
  // below (uninitialised: each chunk writes what it reads).
  static constexpr int kChunk = 512;

  Bitmap& bitmap_;
  const std::vector<RasterRect>& clip_;
  RasterRect clipBox_;
  bool drawable_;
  // The bitmap's first row and the bytes from one row to the next, read once: the pixels
  // stay where they are while the target lives (nothing replaces a bitmap's image).
  uint8_t* bits_ = nullptr;
  ptrdiff_t stride_ = 0;
  uint32_t dest_[kChunk], values_[kChunk];
  uint8_t keep_[kChunk];
};

}  // namespace tav
