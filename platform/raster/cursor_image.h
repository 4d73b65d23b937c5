#pragma once
// Mouse cursors from the two planes of the system's cursors: the AND plane (1 keeps the
// screen) and the XOR plane (1 inverts what is left). AND 0 XOR 0 shows black, 0 1 white,
// 1 0 nothing. The window system of this host cannot invert the screen under a cursor,
// so AND 1 XOR 1 shows black, which stays visible on the light grounds that pictures and
// dialogs have. Needs the application object.

#include <QCursor>

#include "platform/raster/raster_bitmap.h"

namespace tav {

// The planes are monochrome bitmaps of one size; the hot spot is cut into it.
QCursor CursorFromPlanes(const Bitmap& andPlane, const Bitmap& xorPlane, int hotX, int hotY);

}  // namespace tav
