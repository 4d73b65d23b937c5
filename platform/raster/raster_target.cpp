#include "platform/raster/raster_target.h"

#include <algorithm>

#include "platform/pixel_fill.h"

namespace tav {
namespace {

const Rop3Row kCopySource = Rop3Kernel(0xCC), kCopyPattern = Rop3Kernel(0xF0);

// Stores n values with the alpha byte set, from a row that is not the bitmap's own. In
// blocks of 8 and then of 4, whose known counts let the compiler use vector instructions,
// then one by one.
void StoreOpaque(uint32_t* __restrict row, const uint32_t* __restrict from, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (size_t k = 0; k < 8; ++k) row[i + k] = from[i + k] | kOpaqueAlpha;
  if (i + 4 <= n) {
    for (size_t k = 0; k < 4; ++k) row[i + k] = from[i + k] | kOpaqueAlpha;
    i += 4;
  }
  for (; i < n; ++i) row[i] = from[i] | kOpaqueAlpha;
}

// Sets the alpha byte of n values in place, in blocks as StoreOpaque does.
void SetOpaque(uint32_t* row, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8)
    for (size_t k = 0; k < 8; ++k) row[i + k] |= kOpaqueAlpha;
  if (i + 4 <= n) {
    for (size_t k = 0; k < 4; ++k) row[i + k] |= kOpaqueAlpha;
    i += 4;
  }
  for (; i < n; ++i) row[i] |= kOpaqueAlpha;
}

}  // namespace

uint32_t TargetValue(const Bitmap& target, ColorRef colour) {
  if (target.IsMono()) return MonoBitOfColour(colour) ? 0xFFFFFFFFu : 0u;
  return PixelOfColour(colour);
}

PatternSource PatternSource::Solid(uint32_t value) {
  PatternSource p;
  p.values_.fill(value);
  p.keep_.fill(1);
  return p;
}

PatternSource PatternSource::FromBrush(const Brush& brush, const Bitmap& target, const ResolveColours& colours,
                                       int originX, int originY) {
  PatternSource p;
  p.solid_ = false;
  p.originX_ = originX;
  p.originY_ = originY;
  p.keep_.fill(1);
  uint32_t text = TargetValue(target, colours.text), back = TargetValue(target, colours.background);
  switch (brush.kind()) {
    case BrushKind::Solid:
      p = Solid(TargetValue(target, brush.colour()));
      break;
    case BrushKind::Null:
      p.keep_.fill(0);
      p.hasGaps_ = p.allGaps_ = true;
      break;
    case BrushKind::Hatch: {
      uint32_t line = TargetValue(target, brush.colour());
      for (int i = 0; i < 64; ++i) {
        bool on = (brush.bits()[static_cast<size_t>(i / 8)] >> (7 - i % 8)) & 1;
        p.values_[static_cast<size_t>(i)] = on ? line : back;
        if (!on && !colours.opaque) p.keep_[static_cast<size_t>(i)] = 0;
      }
      p.hasGaps_ = !colours.opaque;
      break;
    }
    case BrushKind::MonoPattern:
      for (int i = 0; i < 64; ++i) {
        bool white = (brush.bits()[static_cast<size_t>(i / 8)] >> (7 - i % 8)) & 1;
        if (target.IsMono()) p.values_[static_cast<size_t>(i)] = white ? 0xFFFFFFFFu : 0u;
        else p.values_[static_cast<size_t>(i)] = white ? back : text;
      }
      break;
    case BrushKind::ColourPattern:
      for (int i = 0; i < 64; ++i) p.values_[static_cast<size_t>(i)] = TargetValue(target, brush.colours()[static_cast<size_t>(i)]);
      break;
  }
  return p;
}

void PatternSource::Row(int x, int y, int n, uint32_t* values, uint8_t* keep) const {
  if (solid_) {
    std::fill(values, values + n, values_[0]);
    if (keep) std::fill(keep, keep + n, uint8_t{1});
    return;
  }
  int row = ((y - originY_) % 8 + 8) % 8;
  int column = ((x - originX_) % 8 + 8) % 8;
  const uint32_t* v = &values_[static_cast<size_t>(row * 8)];
  const uint8_t* k = &keep_[static_cast<size_t>(row * 8)];
  for (int i = 0; i < n; ++i) {
    values[i] = v[column];
    if (keep) keep[i] = k[column];
    column = (column + 1) & 7;
  }
}

RasterTarget::RasterTarget(Bitmap& bitmap, const std::vector<RasterRect>& clip)
    : bitmap_(bitmap), clip_(clip), drawable_(bitmap.kind() != BitmapKind::Indexed) {
  if (drawable_ && bitmap.height() > 0) {
    bits_ = bitmap.Row(0);
    stride_ = bitmap.BytesPerLine();
  }
  for (const RasterRect& c : clip_) {
    clipBox_ = clipBox_.IsEmpty() ? c
                                  : RasterRect{std::min(clipBox_.left, c.left), std::min(clipBox_.top, c.top),
                                               std::max(clipBox_.right, c.right), std::max(clipBox_.bottom, c.bottom)};
  }
}

bool RasterTarget::InsideOneColourRect(const RasterRect& rect) const {
  // The one rectangle lies inside the bitmap, so the rows have pixels.
  return bitmap_.IsColour() && clip_.size() == 1 && !rect.IsEmpty() && rect.left >= clipBox_.left &&
         rect.top >= clipBox_.top && rect.right <= clipBox_.right && rect.bottom <= clipBox_.bottom;
}

bool RasterTarget::InClip(int x, int y) const {
  if (!clipBox_.Contains(x, y)) return false;
  for (const RasterRect& r : clip_)
    if (r.Contains(x, y)) return true;
  return false;
}

void RasterTarget::PaintSpan(int y, int x0, int x1, const PatternSource& pattern, Rop3Row kernel) {
  BlitSpan(y, x0, x1, nullptr, &pattern, kernel);
}

void RasterTarget::PaintColumn(int x, int y0, int y1, const PatternSource& pattern, Rop3Row kernel) {
  if (!drawable_ || x < clipBox_.left || x >= clipBox_.right || y1 <= clipBox_.top || y0 >= clipBox_.bottom) return;
  if (pattern.IsEmpty()) return;
  // Each pixel meets the clip rectangles in the order a span of its own would.
  // One value throughout down a colour bitmap (a pen's line) needs no pattern rows.
  const bool solidColour = pattern.IsSolid() && bitmap_.IsColour();
  const uint32_t value = solidColour ? pattern.SolidValue() : 0;
  for (const RasterRect& r : clip_) {
    if (x < r.left || x >= r.right) continue;
    const int a = std::max(y0, r.top), b = std::min(y1, r.bottom);
    if (solidColour) {
      uint8_t* at = RowBytes(a) + static_cast<ptrdiff_t>(x) * 4;
      for (int y = a; y < b; ++y, at += stride_) {
        uint32_t* pixel = reinterpret_cast<uint32_t*>(at);
        uint32_t result = value;
        if (kernel != kCopyPattern) {
          result = *pixel;
          kernel(&result, nullptr, &value, 1);
        }
        *pixel = result | kOpaqueAlpha;
      }
    } else {
      for (int y = a; y < b; ++y) Dot(x, y, pattern, kernel);
    }
  }
}

void RasterTarget::Dot(int x, int y, const PatternSource& pattern, Rop3Row kernel) {
  const bool gaps = pattern.HasGaps();
  uint32_t value;
  uint8_t keep = 1;
  pattern.Row(x, y, 1, &value, gaps ? &keep : nullptr);
  uint32_t result = value;
  if (kernel != kCopyPattern) {
    ReadRow(y, x, 1, &result);
    kernel(&result, nullptr, &value, 1);
  }
  if (!keep) return;
  if (bitmap_.IsColour()) {
    reinterpret_cast<uint32_t*>(RowBytes(y))[x] = result | kOpaqueAlpha;
    return;
  }
  uint8_t* row = RowBytes(y);
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  if (result & 1) row[x >> 3] |= bit;
  else row[x >> 3] &= static_cast<uint8_t>(~bit);
}

void RasterTarget::BlitSpan(int y, int x0, int x1, const uint32_t* source, const PatternSource* pattern,
                            Rop3Row kernel) {
  if (!drawable_ || y < clipBox_.top || y >= clipBox_.bottom || x1 <= clipBox_.left || x0 >= clipBox_.right) return;
  if (pattern && pattern->IsEmpty()) return;
  for (const RasterRect& r : clip_) {
    if (y < r.top || y >= r.bottom) continue;
    int a = std::max(x0, r.left), b = std::min(x1, r.right);
    if (a < b) Piece(y, a, b, source ? source + (a - x0) : nullptr, pattern, kernel);
  }
}

void RasterTarget::ReadRow(int y, int x, int n, uint32_t* out) const {
  if (bitmap_.IsColour()) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(RowBytes(y)) + x;
    std::copy(row, row + n, out);
  } else {
    const uint8_t* row = RowBytes(y);
    for (int i = 0; i < n; ++i) {
      int px = x + i;
      out[i] = ((row[px >> 3] >> (7 - (px & 7))) & 1) ? 0xFFFFFFFFu : 0u;
    }
  }
}

void RasterTarget::Piece(int y, int x0, int x1, const uint32_t* source, const PatternSource* pattern, Rop3Row kernel) {
  // A solid fill of a colour row (a cleared paper, a filled rectangle) is one value.
  if (kernel == kCopyPattern && pattern && pattern->IsSolid() && bitmap_.IsColour()) {
    uint32_t* row = reinterpret_cast<uint32_t*>(RowBytes(y)) + x0;
    platform::FillPixels(row, static_cast<size_t>(x1 - x0), pattern->SolidValue() | kOpaqueAlpha);
    return;
  }
  const bool gaps = pattern && pattern->HasGaps();
  // A copy of the source onto a colour row (a part of the paper onto the window) needs no
  // scratch row.
  if (kernel == kCopySource && source && !gaps && bitmap_.IsColour()) {
    StoreOpaque(reinterpret_cast<uint32_t*>(RowBytes(y)) + x0, source, static_cast<size_t>(x1 - x0));
    return;
  }
  for (int from = x0; from < x1; from += kChunk) {
    const size_t n = static_cast<size_t>(std::min(x1 - from, kChunk));
    const uint32_t* chunkSource = source ? source + (from - x0) : nullptr;
    if (pattern) pattern->Row(from, y, static_cast<int>(n), values_, gaps ? keep_ : nullptr);
    // Copies of the source or the pattern need not read the destination.
    const uint32_t* result;
    if (kernel == kCopySource && chunkSource) {
      result = chunkSource;
    } else if (kernel == kCopyPattern && pattern) {
      result = values_;
    } else {
      ReadRow(y, from, static_cast<int>(n), dest_);
      kernel(dest_, chunkSource, pattern ? values_ : nullptr, static_cast<int>(n));
      result = dest_;
    }
    Store(y, from, n, result, gaps ? keep_ : nullptr);
  }
}

void RasterTarget::Store(int y, int x, size_t n, const uint32_t* result, const uint8_t* keep) {
  if (bitmap_.IsColour()) {
    uint32_t* row = reinterpret_cast<uint32_t*>(RowBytes(y)) + x;
    if (keep) {
      for (size_t i = 0; i < n; ++i)
        if (keep[i]) row[i] = result[i] | kOpaqueAlpha;
    } else {
      StoreOpaque(row, result, n);
    }
    return;
  }
  uint8_t* row = RowBytes(y);
  for (size_t i = 0; i < n; ++i) {
    if (keep && !keep[i]) continue;
    int px = x + static_cast<int>(i);
    uint8_t bit = static_cast<uint8_t>(0x80 >> (px & 7));
    if (result[i] & 1) row[px >> 3] |= bit;
    else row[px >> 3] &= static_cast<uint8_t>(~bit);
  }
}

void RasterTarget::BlitSpanTwice(int y, int x0, int x1, const uint32_t* first, Rop3Row firstKernel,
                                 const uint32_t* second, Rop3Row secondKernel) {
  if (!drawable_ || y < clipBox_.top || y >= clipBox_.bottom || x1 <= clipBox_.left || x0 >= clipBox_.right) return;
  if (clip_.size() != 1) {
    // Overlapping rectangles would take the two operations in another order.
    BlitSpan(y, x0, x1, first, nullptr, firstKernel);
    BlitSpan(y, x0, x1, second, nullptr, secondKernel);
    return;
  }
  // One rectangle: the row's pixels are read once, go through both operations and are
  // stored once. The operations work on each bit of a pixel word on its own, so the bits
  // the first store would have set or dropped (the alpha byte, all but the low bit of a
  // monochrome pixel) change nothing the second store keeps.
  const int a = std::max(x0, clipBox_.left), b = std::min(x1, clipBox_.right);
  if (a >= b) return;
  if (bitmap_.IsColour()) {
    // A colour row is its own scratch row: both operations work on it in place.
    uint32_t* row = reinterpret_cast<uint32_t*>(RowBytes(y)) + a;
    const int n = b - a;
    firstKernel(row, first + (a - x0), nullptr, n);
    secondKernel(row, second + (a - x0), nullptr, n);
    SetOpaque(row, static_cast<size_t>(n));
    return;
  }
  for (int from = a; from < b; from += kChunk) {
    const size_t n = static_cast<size_t>(std::min(b - from, kChunk));
    const int count = static_cast<int>(n);
    ReadRow(y, from, count, dest_);
    firstKernel(dest_, first + (from - x0), nullptr, count);
    secondKernel(dest_, second + (from - x0), nullptr, count);
    Store(y, from, n, dest_, nullptr);
  }
}

void RasterTarget::CopySpanInside(int y, int x, int n, const uint32_t* source) {
  StoreOpaque(reinterpret_cast<uint32_t*>(RowBytes(y)) + x, source, static_cast<size_t>(n));
}

void RasterTarget::CopyRowsInside(const RasterRect& rect, const uint8_t* source, ptrdiff_t sourceStride) {
  const size_t n = static_cast<size_t>(rect.right - rect.left);
  uint8_t* row = RowBytes(rect.top) + static_cast<ptrdiff_t>(rect.left) * 4;
  for (int y = rect.top; y < rect.bottom; ++y, row += stride_, source += sourceStride)
    StoreOpaque(reinterpret_cast<uint32_t*>(row), reinterpret_cast<const uint32_t*>(source), n);
}

}  // namespace tav
