#pragma once
// Graphic objects made with one collection and a retry. The bitmaps of image phases
// belong to heap cells and go only when the collector finds their cells dead, so when
// the raster engine cannot make a bitmap or a device context the cure is a full
// collection: every maker here tries once, and on failure collects the whole heap
// (BigClean) and tries once more.
//
// Invariant: `LastCreationSucceeded` tells whether the last wrapped creation succeeded
// at its first attempt. After a failure that a collection did not cure, the next
// failure answers at once without collecting; any success re-arms the retry.
//
// Pens and brushes of our engine are values that cannot fail to be made, and palettes,
// cursors and icons are made by their own units; they need no wrapper here.

#include <memory>
#include <utility>

#include "platform/raster/raster_bitmap.h"
#include "platform/raster/raster_device.h"

namespace tav {

// The state of the wrappers. Owned by this unit; tests set it back to arm the retry.
struct GraphicObjectsState {
  bool lastCreationSucceeded = true;  // `LastCreationSucceeded`
};
extern GraphicObjectsState gGraphicObjects;

// The collection of the retry: the whole heap, twice (BigClean). Collects.
void CollectForRetry();

// The rule of every wrapper: `make` is called once, and once more after BigClean when
// it failed while the last creation had succeeded. A result that converts to false is a
// failure. Collects the heap: a Value held across the call must be a root.
template <class Make>
auto CreateWithRetry(Make&& make) -> decltype(make()) {
  auto result = make();
  if (result || !gGraphicObjects.lastCreationSucceeded) {
    gGraphicObjects.lastCreationSucceeded = static_cast<bool>(result);
    return result;
  }
  CollectForRetry();
  result = make();
  gGraphicObjects.lastCreationSucceeded = false;
  return result;
}

// A bitmap like the display's: a colour bitmap, black.
std::unique_ptr<Bitmap> CreateCompatibleBitmapRetry(int width, int height);
// A bitmap of the depth: 1 a monochrome bitmap, anything else a colour bitmap.
std::unique_ptr<Bitmap> CreateBitmapRetry(int width, int height, int bitsPerPixel);
// A memory device context with nothing selected.
std::unique_ptr<DeviceContext> CreateCompatibleDCRetry();

// Whether the handle table that holds the program's graphic objects is nearly full
// (5 per cent or less free) even after a collection. Collects.
bool GdiResourcesLow();

}  // namespace tav
