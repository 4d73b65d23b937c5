#pragma once
// The 16 base colours of the text window and the turtles, red in the low byte
// (0x00bbggrr). The dark colours use the component 191, not 128; light grey is 192 and
// dark grey 128.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tav {

inline constexpr std::array<uint32_t, 16> BasicColors = {
    0x000000, 0xBF0000, 0x00BF00, 0xBFBF00, 0x0000BF, 0xBF00BF, 0x00BFBF, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The entry of index 0..15 (the index is taken modulo 16).
uint32_t BasicColor(int index);
// The first entry equal to `colour`; false when none is.
bool FindBasicColor(uint32_t colour, int* index);
// The colour as 0x00RRGGBB, for drawing.
uint32_t BasicColorRgb(int index);

inline int16_t IntMin(int16_t a, int16_t b) { return a < b ? a : b; }
inline int16_t IntMax(int16_t a, int16_t b) { return a > b ? a : b; }

}  // namespace tav
