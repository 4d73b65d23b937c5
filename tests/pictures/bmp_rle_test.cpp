#include "graphics/pictures/bmp_rle.h"

#include <gtest/gtest.h>

#include <random>

namespace tav {
namespace {

// Rows of long runs, short runs and pixels that change at every step, at both depths.
TEST(BmpRle, CodedPixelsDecodeToThemselves) {
  std::mt19937 random(11);
  for (int bits : {4, 8}) {
    for (int width : {1, 2, 3, 7, 255, 256, 600}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, width " << width);
      const int height = 6;
      std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          uint8_t v = y == 0 ? 3 : y == 1 ? static_cast<uint8_t>(x / 2) : y == 2 ? static_cast<uint8_t>(random())
                    : y == 3 ? static_cast<uint8_t>(x % 3 == 0) : static_cast<uint8_t>(x / 100);
          pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(v & ((1 << bits) - 1));
        }
      std::vector<uint8_t> code = EncodeBmpRle(pixels.data(), bits, width, height);
      std::vector<uint8_t> back(pixels.size(), 0);
      ASSERT_TRUE(DecodeBmpRle(code.data(), code.size(), bits, width, height, back.data()));
      EXPECT_EQ(back, pixels);
    }
  }
}

TEST(BmpRle, UniformRowsCodeSmall) {
  std::vector<uint8_t> pixels(1000 * 10, 5);
  // Four runs and an end code per row.
  EXPECT_LE(EncodeBmpRle(pixels.data(), 8, 1000, 10).size(), 10u * 10);
}

TEST(BmpRle, MovesSkipPixelsAndAnEarlyEndLeavesTheRest) {
  // 4 x 3 at 8 bits: row 0 gets 2 pixels of 7, then a move of (1, 1), one pixel of 9, end.
  const uint8_t code[] = {2, 7, 0, 2, 1, 1, 1, 9, 0, 1};
  std::vector<uint8_t> pixels(12, 0);
  ASSERT_TRUE(DecodeBmpRle(code, sizeof code, 8, 4, 3, pixels.data()));
  EXPECT_EQ(pixels, (std::vector<uint8_t>{7, 7, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0}));
}

TEST(BmpRle, FourBitRunsAlternateTheirNibbles) {
  const uint8_t code[] = {5, 0x12, 0, 3, 0x34, 0x50, 0, 1};
  std::vector<uint8_t> pixels(8, 0);
  ASSERT_TRUE(DecodeBmpRle(code, sizeof code, 4, 8, 1, pixels.data()));
  EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 2, 1, 2, 1, 3, 4, 5}));
}

// The extent ends with the end-of-picture code, found through the codes as the decoder
// reads them: a run's value, a move's steps and a literal's pixels (padded to an even
// count) are passed over, whatever bytes they hold.
TEST(BmpRle, TheExtentEndsWithTheEndOfThePicture) {
  struct Row {
    const char* name;
    std::vector<uint8_t> code;
    int bits;
    size_t extent;
  } rows[] = {
      {"the end at once, then bytes", {0, 1, 7, 7, 7, 7}, 8, 2},
      {"a run, a row's end, the end", {3, 1, 0, 0, 0, 1, 9, 9}, 8, 6},
      {"a run whose value is 1", {1, 1, 0, 1, 5}, 8, 4},
      {"a literal holding an end code", {0, 3, 0, 1, 0, 0, 0, 1, 4, 4}, 8, 8},
      {"a move of (0, 1)", {0, 2, 0, 1, 0, 1, 3}, 8, 6},
      {"a literal of 5 nibbles", {0, 5, 0, 1, 0, 9, 0, 1, 6}, 4, 8},
      {"no end: all of them", {2, 5, 0, 0, 2, 5}, 8, 6},
      {"a code cut off", {2, 5, 0}, 8, 3},
      {"a literal cut off", {0, 9, 1, 2}, 8, 4},
  };
  for (const Row& r : rows) EXPECT_EQ(BmpRleExtent(r.code.data(), r.code.size(), r.bits), r.extent) << r.name;
}

}  // namespace
}  // namespace tav
