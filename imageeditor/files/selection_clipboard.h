#pragma once
// The clipboard as the drawing tools use it: a picture with its mask goes on it as an
// image of one phase (the editor's own format, and a plain picture beside it for other
// programs), and comes back from either.

#include <memory>

#include "platform/raster/raster_bitmap.h"

namespace tav::paint {

// Puts the picture (working colours; mask null for an opaque one, dropped when no bit is
// set) on the clipboard. False when the clipboard cannot be reached.
bool PutPictureOnClipboard(const Bitmap& colour, const Bitmap* mask);
// The clipboard's picture in working colours; false when it holds none. A picture larger
// than 255 x 255 is cut to its top-left 255 x 255 and `cut` set.
bool TakePictureFromClipboard(std::unique_ptr<Bitmap>* colour, std::unique_ptr<Bitmap>* mask, bool* cut);

}  // namespace tav::paint
