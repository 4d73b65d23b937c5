#pragma once
// Colours of the raster engine. A ColorRef is 0x00bbggrr; 0x010000ii names entry ii of a
// palette and 0x02bbggrr is a palette-relative RGB, which our direct-colour display draws as
// the plain RGB. Pixels of colour bitmaps are 0xFFrrggbb words (QRgb): their alpha byte is
// 0xFF always, so a bitwise raster operation can never make a pixel transparent.

#include <cstdint>

namespace tav {

using ColorRef = uint32_t;

// What GetPixel answers outside the bitmap or the clip region.
inline constexpr ColorRef kInvalidColour = 0xFFFFFFFF;
inline constexpr uint32_t kOpaqueAlpha = 0xFF000000;

constexpr ColorRef Rgb(int red, int green, int blue) {
  return static_cast<ColorRef>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr ColorRef PaletteIndex(int index) { return 0x01000000u | static_cast<ColorRef>(index & 0xFFFF); }
constexpr ColorRef PaletteRgb(int red, int green, int blue) { return 0x02000000u | Rgb(red, green, blue); }
constexpr bool IsPaletteIndex(ColorRef c) { return (c >> 24) == 0x01; }

// The pixel word of the RGB part of a colour (the flag byte is dropped).
constexpr uint32_t PixelOfColour(ColorRef c) {
  return kOpaqueAlpha | (static_cast<uint32_t>(RedOf(c)) << 16) |
         (static_cast<uint32_t>(GreenOf(c)) << 8) | static_cast<uint32_t>(BlueOf(c));
}
constexpr ColorRef ColourOfPixel(uint32_t pixel) {
  return Rgb(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
             static_cast<int>(pixel & 0xFF));
}

// Pens and brushes on monochrome bitmaps take the nearer of black (0) and white (1) by
// intensity; only black and white themselves are exact.
constexpr bool MonoBitOfColour(ColorRef c) {
  return RedOf(c) * 30 + GreenOf(c) * 59 + BlueOf(c) * 11 >= 128 * 100;
}

}  // namespace tav
