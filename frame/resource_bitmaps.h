#pragma once
// The bitmaps built into the program, found by name as resources always were (without
// regard to case). Their pixels are generated at build time from the hand-drawn art under
// resources/ (tools/speed_face_generator.cpp): each pixel is a character of one shared
// palette, rows top to bottom.

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tav {

struct BitmapRecord {
  const char* name;
  int width;
  int height;
  const char* pixels;  // width * height palette characters
};

namespace resource_data {
// 0x00RRGGBB by palette character.
extern const uint32_t kBitmapPalette[128];
extern const BitmapRecord kBitmaps[];
extern const size_t kBitmapCount;
}  // namespace resource_data

// Null when the program holds no bitmap of that name.
const BitmapRecord* FindResourceBitmap(std::string_view name);
// The bitmap as an RGB32 image; a null image for a name the program does not hold.
QImage LoadResourceBitmap(std::string_view name);

}  // namespace tav
