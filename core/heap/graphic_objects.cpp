/*
 * Creates bitmaps and device contexts through CreateWithRetry and reports when handle slots stay
 * short even after BigClean.
 */
#include "core/heap/graphic_objects.h"

#include <new>

#include "core/heap/cell_heap.h"
#include "platform/handle_table.h"

namespace tav {

GraphicObjectsState gGraphicObjects;

void CollectForRetry() { BigClean(); }

std::unique_ptr<Bitmap> CreateCompatibleBitmapRetry(int width, int height) {
  return CreateWithRetry([&] { return Bitmap::MakeColour(width, height); });
}

std::unique_ptr<Bitmap> CreateBitmapRetry(int width, int height, int bitsPerPixel) {
  return CreateWithRetry([&] {
    return bitsPerPixel == 1 ? Bitmap::MakeMono(width, height) : Bitmap::MakeColour(width, height);
  });
}

std::unique_ptr<DeviceContext> CreateCompatibleDCRetry() {
  // With nothrow, a failed allocation gives an empty pointer instead of an exception.
  return CreateWithRetry([] { return std::unique_ptr<DeviceContext>(new (std::nothrow) DeviceContext()); });
}

namespace {

constexpr size_t kHandleSlots = 65535;
constexpr size_t kLowPercent = 5;

bool EnoughHandlesFree() {
  size_t live = HandleTable::Instance().LiveCount();
  // Clamped at 0, since the unsigned subtraction would wrap to a huge count.
  size_t free = live < kHandleSlots ? kHandleSlots - live : 0;
  // Whole-number form of the percentage: 5 * 65535 is 327675, so 3277 free slots pass and 3276 do
  // not.
  return free * 100 > kLowPercent * kHandleSlots;
}

}  // namespace

bool GdiResourcesLow() {
  if (EnoughHandlesFree()) return false;
  BigClean();
  return !EnoughHandlesFree();
}

}  // namespace tav
