#include "platform/raster/raster_target.h"

#include <algorithm>

namespace tav {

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
    std::fill(keep, keep + n, uint8_t{1});
    return;
  }
  int row = ((y - originY_) % 8 + 8) % 8;
  int column = ((x - originX_) % 8 + 8) % 8;
  const uint32_t* v = &values_[static_cast<size_t>(row * 8)];
  const uint8_t* k = &keep_[static_cast<size_t>(row * 8)];
  for (int i = 0; i < n; ++i) {
    values[i] = v[column];
    keep[i] = k[column];
    column = (column + 1) & 7;
  }
}

RasterTarget::RasterTarget(Bitmap& bitmap, const std::vector<RasterRect>& clip)
    : bitmap_(bitmap), clip_(clip), drawable_(bitmap.kind() != BitmapKind::Indexed) {
  for (const RasterRect& c : clip_) {
    clipBox_ = clipBox_.IsEmpty() ? c
                                  : RasterRect{std::min(clipBox_.left, c.left), std::min(clipBox_.top, c.top),
                                               std::max(clipBox_.right, c.right), std::max(clipBox_.bottom, c.bottom)};
  }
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
    const uint32_t* row = bitmap_.ColourRow(y) + x;
    std::copy(row, row + n, out);
  } else {
    const uint8_t* row = bitmap_.Row(y);
    for (int i = 0; i < n; ++i) {
      int px = x + i;
      out[i] = ((row[px >> 3] >> (7 - (px & 7))) & 1) ? 0xFFFFFFFFu : 0u;
    }
  }
}

void RasterTarget::Piece(int y, int x0, int x1, const uint32_t* source, const PatternSource* pattern, Rop3Row kernel) {
  static const Rop3Row copySource = Rop3Kernel(0xCC), copyPattern = Rop3Kernel(0xF0);
  size_t n = static_cast<size_t>(x1 - x0);
  // A solid fill of a colour row (a cleared paper, a filled rectangle) is one value.
  if (kernel == copyPattern && pattern && pattern->IsSolid() && bitmap_.IsColour()) {
    uint32_t* row = bitmap_.ColourRow(y) + x0;
    std::fill(row, row + n, pattern->SolidValue() | kOpaqueAlpha);
    return;
  }
  if (dest_.size() < n) {
    dest_.resize(n);
    pattern_.resize(n);
    keep_.resize(n);
  }
  bool gaps = false;
  if (pattern) {
    pattern->Row(x0, y, static_cast<int>(n), pattern_.data(), keep_.data());
    gaps = pattern->HasGaps();
  }
  // Copies of the source or the pattern need not read the destination.
  const uint32_t* result;
  if (kernel == copySource && source) {
    result = source;
  } else if (kernel == copyPattern && pattern) {
    result = pattern_.data();
  } else {
    ReadRow(y, x0, static_cast<int>(n), dest_.data());
    kernel(dest_.data(), source, pattern ? pattern_.data() : nullptr, static_cast<int>(n));
    result = dest_.data();
  }
  if (bitmap_.IsColour()) {
    uint32_t* row = bitmap_.ColourRow(y) + x0;
    if (gaps) {
      for (size_t i = 0; i < n; ++i)
        if (keep_[i]) row[i] = result[i] | kOpaqueAlpha;
    } else {
      for (size_t i = 0; i < n; ++i) row[i] = result[i] | kOpaqueAlpha;
    }
    return;
  }
  uint8_t* row = bitmap_.Row(y);
  for (size_t i = 0; i < n; ++i) {
    if (gaps && !keep_[i]) continue;
    int px = x0 + static_cast<int>(i);
    uint8_t bit = static_cast<uint8_t>(0x80 >> (px & 7));
    if (result[i] & 1) row[px >> 3] |= bit;
    else row[px >> 3] &= static_cast<uint8_t>(~bit);
  }
}

}  // namespace tav
