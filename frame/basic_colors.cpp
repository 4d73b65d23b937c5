/*
 * Looks up base colours by index and by value, and swaps red and blue for drawing.
 */
#include "frame/basic_colors.h"

namespace tav {

uint32_t BasicColor(int index) { return BasicColors[static_cast<size_t>(index) & 15]; }

bool FindBasicColor(uint32_t colour, int* index) {
  for (int i = 0; i < 16; ++i) {
    if (BasicColors[i] == colour) {
      *index = i;
      return true;
    }
  }
  return false;
}

uint32_t BasicColorRgb(int index) {
  // Entry 1, 0xBF0000, becomes 0x0000BF.
  uint32_t c = BasicColor(index);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace tav
