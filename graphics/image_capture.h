#pragma once
// Cutting a picture out of the paper (`getimage`, and screens): a colour bitmap of the
// rectangle and, by the image mode, a mask in which the paper's background colour is
// transparent. The picture is black wherever its mask is white, as every phase is.
//
// Modes: 0 masks every pixel of the background colour; 2 does the same and then fills
// each row solid between its first and last opaque pixel, so holes inside a figure stay
// opaque; any other mode makes no mask.

#include <memory>

#include "platform/raster/raster_bitmap.h"

namespace tav {

struct CapturedPicture {
  std::unique_ptr<Bitmap> colour;
  std::unique_ptr<Bitmap> mask;
};

// The rectangle left..right × top..bottom (area pixels, inclusive) of the paper; parts
// beyond the paper stay black. Nothing (both null) when left or top lies at or beyond the
// paper's width or height, or when a bitmap cannot be made even after a collection.
// Collects the heap when a bitmap cannot be made at the first attempt.
CapturedPicture GrabImage(const Bitmap& paper, int left, int top, int right, int bottom, int mode,
                          ColorRef transparent);

}  // namespace tav
