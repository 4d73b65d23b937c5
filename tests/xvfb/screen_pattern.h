#pragma once
// The picture that the photo tool's screen test puts on the screen: every pixel of a
// 1024 x 768 screen has a colour of its own, which tells where it is.

#include <cstdint>

namespace tav::test_support {

struct PatternColour {
  int red, green, blue;
};

inline PatternColour ScreenPatternAt(int x, int y) {
  return {x & 0xFF, y & 0xFF, ((x >> 8) << 4 | (y >> 8)) & 0xFF};
}

}  // namespace tav::test_support
