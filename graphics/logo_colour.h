#pragma once
// Colour values of the drawing code on our display. A colour value is 0x01000000 + n for
// basic colour n (0..15), or an RGB value 0x00bbggrr, or the palette-relative form
// 0x02bbggrr in which matched colours come back. The display is direct-colour: it has no
// hardware palette, so matching a colour never looks anything up; it answers the
// palette-relative RGB, which the raster engine draws as the plain RGB.

#include <cstdint>

#include "platform/raster/raster_colour.h"

namespace tav {

inline constexpr uint32_t kBasicColourValue = 0x01000000;
inline constexpr uint32_t kPaletteRgbFlag = 0x02000000;

// Whether the display works with a palette: never on ours.
inline constexpr bool PaletteDevice = false;

// The value to draw the colour with.
uint32_t LogoColour(int red, int green, int blue);
uint32_t RgbToLogoColour(uint32_t rgb);
// The RGB (0x00bbggrr) of basic colour n, taken modulo 16.
ColorRef BasicColourRgb(int n);
// An RGB value stays; 0x01000000 + n gives basic colour n for n up to 15, else black.
ColorRef ColourForDevice(uint32_t value);
// The colour value of a pixel: 0x01000000 + n when it is exactly basic colour n (the
// first such), else the RGB value.
uint32_t ColourValueOfRgb(ColorRef rgb);

}  // namespace tav
