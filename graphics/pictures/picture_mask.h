#pragma once
// Transparency masks of pictures. A mask is a monochrome bitmap of the picture's size in
// which bit 1 (white) marks a transparent pixel and bit 0 (black) an opaque one; the
// picture itself is black wherever its mask is white, so that drawing it by AND with the
// mask and then XOR with the picture leaves the background there.

#include <memory>

#include "platform/raster/raster_bitmap.h"

namespace tav {

// The mask of a picture read from outside, which may come at any depth: a monochrome
// bitmap is already one and is given back as it is; of any other, the white pixels become
// transparent and all others opaque. Null when no bitmap can be made.
std::unique_ptr<Bitmap> MakeMask(std::unique_ptr<Bitmap> picture);

// The picture as a plain one, for files that hold no mask: its transparent pixels white,
// the others as they are (the white mask XORed with the picture, which is black under
// it). A new colour bitmap of the picture's size; null when none can be made.
std::unique_ptr<Bitmap> ComposeOnWhite(const Bitmap& colour, const Bitmap& mask);

// Whether no pixel of the mask's top-left width x height is transparent; false for no
// mask. A phase need not keep such a mask.
bool IsMaskAllOpaque(const Bitmap* mask, int width, int height);

}  // namespace tav
