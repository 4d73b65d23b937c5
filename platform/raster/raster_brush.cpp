/*
 * Makes pens and brushes as plain values. A pen's style and width are brought into range as it is
 * made, and a brush is reduced to one colour, eight rows of bits or 64 colours. Each factory
 * starts from the default solid brush and sets the fields its kind needs. A pattern brush copies
 * its pixels, so it does not refer to the bitmap afterwards.
 */
#include "platform/raster/raster_brush.h"

#include "platform/raster/raster_bitmap.h"

namespace tav {

Pen::Pen(int style, int width, ColorRef colour)
    : style_(style >= kPsSolid && style <= kPsInsideFrame ? style : kPsSolid),
      width_(width < 1 ? 1 : width),
      colour_(colour) {}

const std::vector<int>& Pen::DashPattern(int style) {
  // Even entries are drawn and odd ones skipped: the dash-dot pen draws 9, skips 6, draws 3, skips
  // 6, and repeats after 24 pixels.
  static const std::vector<int> none, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case kPsDash: return dash;
    case kPsDot: return dot;
    case kPsDashDot: return dashDot;
    case kPsDashDotDot: return dashDotDot;
    default: return none;
  }
}

std::array<uint8_t, 8> Brush::HatchBits(int style) {
  switch (style) {
    case kHsHorizontal: return {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00};
    case kHsVertical: return {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08};
    case kHsFDiagonal: return {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    case kHsBDiagonal: return {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    case kHsCross: return {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08};
    case kHsDiagCross: return {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    default: return {};
  }
}

Brush Brush::Solid(ColorRef colour) {
  Brush b;
  b.colour_ = colour;
  return b;
}

Brush Brush::Hatch(int style, ColorRef colour) {
  Brush b = Solid(colour);
  // The solid brush returned here keeps its hatch_ of -1.
  if (style < kHsHorizontal || style > kHsDiagCross) return b;
  b.kind_ = BrushKind::Hatch;
  b.hatch_ = style;
  b.bits_ = HatchBits(style);
  return b;
}

Brush Brush::Pattern(const Bitmap& bitmap) {
  Brush b;
  if (bitmap.IsMono()) {
    b.kind_ = BrushKind::MonoPattern;
    for (int y = 0; y < 8; ++y) {
      // Column x sets bit 0x80 >> x, so column 0 is the high bit. In a bitmap 4 pixels wide,
      // columns 4 to 7 repeat 0 to 3.
      uint8_t row = 0;
      for (int x = 0; x < 8; ++x)
        if (bitmap.PixelIndex(x % bitmap.width(), y % bitmap.height())) row = static_cast<uint8_t>(row | (0x80 >> x));
      b.bits_[static_cast<size_t>(y)] = row;
    }
  } else {
    b.kind_ = BrushKind::ColourPattern;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        b.colours_[static_cast<size_t>(y * 8 + x)] = bitmap.Pixel(x % bitmap.width(), y % bitmap.height());
  }
  return b;
}

Brush Brush::Null() {
  Brush b;
  b.kind_ = BrushKind::Null;
  return b;
}

}  // namespace tav
