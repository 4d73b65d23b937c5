#pragma once
// Mouse cursors made from phases: `setmousecursor`, the drag cursors and the previews of
// image files. A cursor has the system cursor size and two monochrome planes: the AND
// plane (1 keeps the screen) and the XOR plane (1 inverts what the AND plane left). Of
// the picture, white pixels show white, black ones black, light grey (basic colour 7)
// ones invert the screen, and pixels of any other colour, masked pixels and the part of
// the cursor beyond the picture are transparent. A picture larger than the cursor is
// shrunk to it, and its hot spot with it.

#include <memory>

#include "platform/raster/raster_bitmap.h"

namespace tav {

struct CursorPlanes {
  std::unique_ptr<Bitmap> andPlane;
  std::unique_ptr<Bitmap> xorPlane;
  int hotX = 0, hotY = 0;
  explicit operator bool() const { return andPlane && xorPlane; }
};

// Empty planes when the bitmaps cannot be made (the caller's error, not the program's end).
CursorPlanes MakeCursorFromBitmaps(int hotX, int hotY, const Bitmap& colour, const Bitmap* mask);

}  // namespace tav
