/*
 * Makes, measures and draws the phase cells of images. MakePhase moves bitmaps into the handle
 * table and keeps only their handles in the cell; the readers turn the handles back into bitmap
 * pointers for drawing. Measuring and drawing advance by the same recorded widths and gaps, so a
 * measured strip matches a drawn one.
 */
#include "core/data/image_phases.h"

#include <algorithm>

#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/data/image_words.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "platform/handle_table.h"
#include "platform/raster/raster_device.h"

namespace tav {

PhaseFields ReadPhaseFields(Value phase) {
  PhaseFields f;
  f.colour = GetU16(phase, phase::kColour);
  f.mask = GetU16(phase, phase::kMask);
  f.hotX = GetI16(phase, phase::kHotX);
  f.hotY = GetI16(phase, phase::kHotY);
  f.width = GetI16(phase, phase::kWidth);
  f.height = GetI16(phase, phase::kHeight);
  return f;
}

Bitmap* PhaseColourBitmap(Value phase) { return HandleTable::Instance().GetAs<Bitmap>(GetU16(phase, phase::kColour)); }

Bitmap* PhaseMaskBitmap(Value phase) { return HandleTable::Instance().GetAs<Bitmap>(GetU16(phase, phase::kMask)); }

Value MakePhase(std::unique_ptr<Bitmap> colour, std::unique_ptr<Bitmap> mask, int hotX, int hotY, int width,
                int height) {
  // The cell comes first: making it may collect or leave for the catch point, and until the
  // bitmaps are in the cell the unique pointers still own them.
  Value phase = NewPhase(0, 0);
  HandleTable& table = HandleTable::Instance();
  // Read before the moves below, which leave the pointer null. Afterwards a full table could no
  // longer be told from a phase meant to have no mask.
  const bool hasMask = mask != nullptr;
  uint16_t colourHandle = colour ? table.Add(std::move(colour)) : 0;
  uint16_t maskHandle = mask ? table.Add(std::move(mask)) : 0;
  // A null colour bitmap ends here too, so the result is a null value and not a phase without a
  // picture.
  if (colourHandle == 0 || (maskHandle == 0 && hasMask)) {
    table.Delete(colourHandle);
    table.Delete(maskHandle);
    return Value();
  }
  SetU16(phase, phase::kColour, colourHandle);
  SetU16(phase, phase::kMask, maskHandle);
  SetI16(phase, phase::kHotX, static_cast<int16_t>(hotX));
  SetI16(phase, phase::kHotY, static_cast<int16_t>(hotY));
  SetI16(phase, phase::kWidth, static_cast<int16_t>(width));
  SetI16(phase, phase::kHeight, static_cast<int16_t>(height));
  return phase;
}

int ImagePhaseCount(Value image) { return IsImage(image) ? CountOf(image) : 0; }

void DrawImagePhases(DeviceContext& dc, int x, int y, int gap, Value image, int first, int last) {
  const int n = ImagePhaseCount(image);
  // Limits outside the image are cut to it: with 5 phases, 0 to 9 draws 1 to 5.
  first = std::max(first, 1);
  last = std::min(last, n);
  DeviceContext colourDC, maskDC;
  for (int i = first; i <= last; ++i) {
    Value phase = ImagePhase(image, i - 1);
    PhaseFields f = ReadPhaseFields(phase);
    Bitmap* colour = PhaseColourBitmap(phase);
    Bitmap* mask = PhaseMaskBitmap(phase);
    if (colour && f.width > 0 && f.height > 0 && colourDC.SelectBitmap(colour)) {
      const int w = std::min<int>(f.width, colour->width()), h = std::min<int>(f.height, colour->height());
      BlitThroughMask(dc, x, y, w, h, colourDC, maskDC, mask, kSrcPaint);
      // The bitmap belongs to its phase, so the context lets go of it before the next one is
      // selected.
      colourDC.SelectBitmap(nullptr);
    }
    // A phase that was not drawn still takes its recorded width and the gap, which keeps the later
    // ones in place.
    x += f.width + gap;
  }
}

void MeasureImagePhases(Value image, int gap, int* width, int* height) {
  const int n = ImagePhaseCount(image);
  *width = *height = 0;
  // Widths 10, 20 and 30 with a gap of 2 give 10 + 22 + 32 = 64.
  for (int i = 0; i < n; ++i) {
    PhaseFields f = ReadPhaseFields(ImagePhase(image, i));
    *width += f.width + (i > 0 ? gap : 0);
    *height = std::max<int>(*height, f.height);
  }
}

}  // namespace tav
