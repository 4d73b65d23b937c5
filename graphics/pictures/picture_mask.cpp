#include "graphics/pictures/picture_mask.h"

namespace tav {

std::unique_ptr<Bitmap> MakeMask(std::unique_ptr<Bitmap> picture) {
  if (!picture || picture->IsMono()) return picture;
  std::unique_ptr<Bitmap> mask = Bitmap::MakeMono(picture->width(), picture->height());
  if (!mask) return nullptr;
  const ColorRef white = Rgb(255, 255, 255);
  for (int y = 0; y < picture->height(); ++y) {
    uint8_t* row = mask->Row(y);
    for (int x = 0; x < picture->width(); ++x)
      if (picture->Pixel(x, y) == white) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
  }
  return mask;
}

}  // namespace tav
