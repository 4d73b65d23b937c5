/*
 * Converts between RGB values, basic colour numbers and the tagged values used for drawing, with
 * the top byte telling the forms apart.
 */
#include "graphics/logo_colour.h"

#include "frame/basic_colors.h"

namespace tav {

uint32_t LogoColour(int red, int green, int blue) { return kPaletteRgbFlag | Rgb(red, green, blue); }

uint32_t RgbToLogoColour(uint32_t rgb) { return LogoColour(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)); }

ColorRef BasicColourRgb(int n) { return BasicColor(n); }

ColorRef ColourForDevice(uint32_t value) {
  // Only top byte 1 marks a number: 0x01000004 is basic colour 4, and 0x020000FF loses its tag and
  // gives pure red.
  if ((value >> 24) != 0x01) return value & 0x00FFFFFF;
  uint32_t n = value & 0x00FFFFFF;
  return n <= 15 ? BasicColor(static_cast<int>(n)) : Rgb(0, 0, 0);
}

uint32_t ColourValueOfRgb(ColorRef rgb) {
  int n = 0;
  if (FindBasicColor(rgb & 0x00FFFFFF, &n)) return kBasicColourValue + static_cast<uint32_t>(n);
  return rgb & 0x00FFFFFF;
}

}  // namespace tav
