/*
 * Copies a rectangle of the paper into a new colour bitmap and, for two of the modes, derives a
 * one-bit mask from the copy. The order of the passes matters: the mask is read from the copied
 * colours, then filled if asked, and only then are masked pixels blackened, so pixels that the
 * filling made opaque keep their colour.
 */
#include "graphics/image_capture.h"

#include <algorithm>

#include "core/heap/graphic_objects.h"

namespace tav {
namespace {

constexpr int kMaskMode = 0;
constexpr int kSolidMaskMode = 2;

// Both ends are clipped to the paper: with left = -3 the x loop starts at 3, so the first pixel
// read is in[0].
void CopyFromPaper(const Bitmap& paper, int left, int top, Bitmap& colour) {
  const int width = std::min(colour.width(), paper.width() - left);
  const int height = std::min(colour.height(), paper.height() - top);
  for (int y = std::max(0, -top); y < height; ++y) {
    const uint32_t* in = paper.ColourRow(top + y);
    uint32_t* out = colour.ColourRow(y);
    for (int x = std::max(0, -left); x < width; ++x) out[x] = in[left + x];
  }
}

void MakeRowsSolid(Bitmap& mask) {
  for (int y = 0; y < mask.height(); ++y) {
    // For a row 1 0 1 0 1 the scans stop at 1 and 3, and pixel 2 becomes opaque. In a wholly
    // transparent row first passes last, so nothing is filled.
    int first = 0, last = mask.width() - 1;
    while (first <= last && mask.PixelIndex(first, y) == 1) ++first;
    while (last >= first && mask.PixelIndex(last, y) == 1) --last;
    for (int x = first; x <= last; ++x) mask.SetPixelIndex(x, y, 0);
  }
}

}  // namespace

CapturedPicture GrabImage(const Bitmap& paper, int left, int top, int right, int bottom, int mode,
                          ColorRef transparent) {
  CapturedPicture out;
  if (left >= paper.width() || top >= paper.height()) return out;
  const int width = right - left + 1, height = bottom - top + 1;
  out.colour = CreateCompatibleBitmapRetry(width, height);
  if (!out.colour) return out;
  if (paper.IsColour()) CopyFromPaper(paper, left, top, *out.colour);
  if (mode != kMaskMode && mode != kSolidMaskMode) return out;
  out.mask = CreateBitmapRetry(width, height, 1);
  if (!out.mask) {
    out.colour.reset();
    return out;
  }
  const uint32_t clear = PixelOfColour(transparent);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = out.colour->ColourRow(y);
    for (int x = 0; x < width; ++x)
      if (row[x] == clear) out.mask->SetPixelIndex(x, y, 1);
  }
  if (mode == kSolidMaskMode) MakeRowsSolid(*out.mask);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = out.colour->ColourRow(y);
    for (int x = 0; x < width; ++x)
      if (out.mask->PixelIndex(x, y) == 1) row[x] = kOpaqueAlpha;
  }
  return out;
}

}  // namespace tav
