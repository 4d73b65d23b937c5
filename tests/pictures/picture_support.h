#pragma once
// Helpers for the picture-format tests: bitmaps with known pixels, BMP bytes made by our
// own writer, and comparisons of pixels.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frame/basic_colors.h"
#include "graphics/pictures/bmp_file.h"
#include "platform/binary_file.h"
#include "platform/raster/raster_bitmap.h"

namespace tav::picture_test {

inline BasicColourTable BasicTable() {
  BasicColourTable t{};
  for (int i = 0; i < 16; ++i) t[i] = BasicColors[i];
  return t;
}

inline BmpWriteOptions WriteOptions(bool compress = false) {
  BmpWriteOptions o;
  o.compress = compress;
  o.basicColours = o.defaultColours = BasicTable();
  return o;
}

inline BmpReadOptions ReadOptions(bool correct = false) {
  BmpReadOptions o;
  o.correctTables = correct;
  o.defaultColours = BasicTable();
  return o;
}

inline std::vector<uint8_t> BmpBytes(const Bitmap& bitmap, int bits, BmpForm form = BmpForm::kFileImage,
                                     const BmpWriteOptions& options = WriteOptions()) {
  BinaryFile file{std::vector<uint8_t>()};
  WriteBmpFile(file, bitmap, form, bits, options);
  return file.TakeBytes();
}

inline std::unique_ptr<Bitmap> ReadBytes(const std::vector<uint8_t>& bytes, const BmpReadOptions& options = ReadOptions()) {
  BinaryFile file{std::vector<uint8_t>(bytes)};
  return ReadBmpFile(file, options);
}

// A colour bitmap whose pixels are drawn from the colours by a fixed seed.
inline std::unique_ptr<Bitmap> RandomPicture(int width, int height, const std::vector<ColorRef>& colours, unsigned seed) {
  auto b = Bitmap::MakeColour(width, height);
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> pick(0, colours.size() - 1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b->SetPixel(x, y, colours[pick(random)]);
  return b;
}

inline std::vector<ColorRef> BasicColourList() {
  return std::vector<ColorRef>(BasicColors.begin(), BasicColors.end());
}

// Distinct colours that are none of the basic ones.
inline std::vector<ColorRef> OtherColours(int count) {
  std::vector<ColorRef> out;
  for (int i = 0; static_cast<int>(out.size()) < count; ++i) out.push_back(Rgb(1 + i % 250, 3 + (i / 250) * 7, 77));
  return out;
}

// The pixels as colours, row by row.
inline std::vector<ColorRef> Pixels(const Bitmap& b) {
  std::vector<ColorRef> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) out.push_back(b.Pixel(x, y));
  return out;
}

}  // namespace tav::picture_test
