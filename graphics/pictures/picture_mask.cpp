/*
 * Converts pictures to masks and masked pictures to plain ones, and tells when a mask hides
 * nothing.
 */
#include "graphics/pictures/picture_mask.h"

#include <algorithm>

namespace tav {

std::unique_ptr<Bitmap> MakeMask(std::unique_ptr<Bitmap> picture) {
  if (!picture || picture->IsMono()) return picture;
  std::unique_ptr<Bitmap> mask = Bitmap::MakeMono(picture->width(), picture->height());
  if (!mask) return nullptr;
  const ColorRef white = Rgb(255, 255, 255);
  // Only the bits of white pixels are written, so this counts on a new monochrome bitmap starting
  // as zeros, all opaque.
  for (int y = 0; y < picture->height(); ++y) {
    uint8_t* row = mask->Row(y);
    for (int x = 0; x < picture->width(); ++x)
      if (picture->Pixel(x, y) == white) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
  }
  return mask;
}

std::unique_ptr<Bitmap> ComposeOnWhite(const Bitmap& colour, const Bitmap& mask) {
  std::unique_ptr<Bitmap> plain = Bitmap::MakeColour(colour.width(), colour.height());
  if (!plain) return nullptr;
  for (int y = 0; y < colour.height(); ++y) {
    uint32_t* row = plain->ColourRow(y);
    for (int x = 0; x < colour.width(); ++x) {
      const bool transparent = mask.Contains(x, y) && mask.PixelIndex(x, y) == 1;
      // The XOR spares the alpha byte: black 0xFF000000 under the mask turns into white
      // 0xFFFFFFFF. Pixels beyond the mask stay as they are.
      row[x] = PixelOfColour(colour.Pixel(x, y)) ^ (transparent ? 0x00FFFFFFu : 0u);
    }
  }
  return plain;
}

bool IsMaskAllOpaque(const Bitmap* mask, int width, int height) {
  if (!mask) return false;
  if (!mask->IsMono()) return false;
  // Pixels beyond the mask count as opaque, so a mask smaller than the asked size can still pass.
  width = std::min(width, mask->width());
  height = std::min(height, mask->height());
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = mask->Row(y);
    for (int x = 0; x < width; ++x)
      if ((row[x >> 3] >> (7 - (x & 7))) & 1) return false;
  }
  return true;
}

}  // namespace tav
