#pragma once
// Pens and brushes as values: selecting one into a device context copies it, so deleting
// the handle of a selected object never leaves the context pointing at freed memory.
// A brush pattern is always 8 x 8 pixels, repeated from the context's brush origin.
// - Hatch brushes: pattern bit 1 is a hatch line in the brush colour; 0 is a gap, drawn in
//   the background colour in opaque mode and left alone in transparent mode.
// - Monochrome pattern brushes: bit 0 takes the text colour and 1 the background colour on
//   colour bitmaps; on monochrome bitmaps the bits are used as they are.
// - Colour pattern brushes hold the colours of the bitmap they were made from.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/handle_table.h"
#include "platform/raster/raster_colour.h"

namespace tav {

class Bitmap;

enum PenStyle : int {
  kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4, kPsNull = 5, kPsInsideFrame = 6
};

class Pen : public HandleObject {
 public:
  Pen() = default;
  // A style outside 0..6 is taken as solid; a width below 1 as 1.
  Pen(int style, int width, ColorRef colour);

  int style() const { return style_; }
  int width() const { return width_; }
  ColorRef colour() const { return colour_; }
  // The on and off lengths in pixels of a styled one-pixel pen, starting with a dash; empty
  // for the unstyled ones. Styles apply to pens of width 1 only: wider pens are solid.
  static const std::vector<int>& DashPattern(int style);

 private:
  int style_ = kPsSolid;
  int width_ = 1;
  ColorRef colour_ = Rgb(0, 0, 0);
};

enum HatchStyle : int {
  kHsHorizontal = 0, kHsVertical = 1, kHsFDiagonal = 2, kHsBDiagonal = 3, kHsCross = 4, kHsDiagCross = 5
};

enum class BrushKind { Solid, Hatch, MonoPattern, ColourPattern, Null };

class Brush : public HandleObject {
 public:
  Brush() = default;  // solid white
  static Brush Solid(ColorRef colour);
  // A style outside 0..5 gives a solid brush of the colour.
  static Brush Hatch(int style, ColorRef colour);
  // The bitmap's top-left 8 x 8 pixels (a smaller bitmap is repeated to fill them).
  static Brush Pattern(const Bitmap& bitmap);
  static Brush Null();

  BrushKind kind() const { return kind_; }
  ColorRef colour() const { return colour_; }
  int hatch() const { return hatch_; }
  // Hatch and mono pattern rows, the leftmost pixel in the high bit.
  const std::array<uint8_t, 8>& bits() const { return bits_; }
  // Colour pattern pixels, row by row.
  const std::array<ColorRef, 64>& colours() const { return colours_; }
  // The hatch rows of a style 0..5.
  static std::array<uint8_t, 8> HatchBits(int style);

 private:
  BrushKind kind_ = BrushKind::Solid;
  ColorRef colour_ = Rgb(255, 255, 255);
  int hatch_ = -1;
  std::array<uint8_t, 8> bits_{};
  std::array<ColorRef, 64> colours_{};
};

}  // namespace tav
