/*
 * Recolours and draws one phase of an image. BlitPhase reads the phase's fields, looks up its
 * bitmaps by handle, swaps the colour bitmap for the tinted one when a tint is active, and draws
 * the cut size through the mask; MakeTintedBitmap supplies the tinted copy when the caller's
 * handle finds none. The two source contexts are shared between draws, so one draw must end before
 * another begins.
 */
#include "graphics/shape_blit.h"

#include <algorithm>

#include "core/heap/graphic_objects.h"
#include "core/data/image_phases.h"
#include "graphics/logo_colour.h"
#include "platform/handle_table.h"
#include "platform/raster/raster_device.h"

namespace tav {
namespace {

// Source contexts for the phases' bitmaps, made once: a draw selects and deselects them.
DeviceContext& ColourSource() {
  static DeviceContext dc;
  return dc;
}
DeviceContext& MaskSource() {
  static DeviceContext dc;
  return dc;
}

// A pixel the mask does not reach counts as visible, so the tint also applies beyond the edge of a
// smaller mask.
bool Visible(const Bitmap* mask, int x, int y) { return !mask || !mask->Contains(x, y) || mask->PixelIndex(x, y) == 0; }

}  // namespace

std::unique_ptr<Bitmap> MakeTintedBitmap(const Bitmap& colour, const Bitmap* mask, int shapeColour, ColorRef tint) {
  std::unique_ptr<Bitmap> c = CreateWithRetry([&] { return colour.Clone(); });
  if (!c) return nullptr;
  const ColorRef from = BasicColourRgb(shapeColour) & 0xFFFFFF;
  if (c->IsColour()) {
    const uint32_t fromPixel = PixelOfColour(from), toPixel = PixelOfColour(tint);
    for (int y = 0; y < c->height(); ++y) {
      uint32_t* row = c->ColourRow(y);
      for (int x = 0; x < c->width(); ++x)
        if (row[x] == fromPixel && Visible(mask, x, y)) row[x] = toPixel;
    }
    return c;
  }
  for (int y = 0; y < c->height(); ++y)
    for (int x = 0; x < c->width(); ++x)
      if (c->Pixel(x, y) == from && Visible(mask, x, y)) c->SetPixel(x, y, tint);
  return c;
}

void BlitPhase(DeviceContext& target, int x, int y, Value phase, const PhaseTint& tint, uint16_t* tinted) {
  PhaseFields f = ReadPhaseFields(phase);
  HandleTable& table = HandleTable::Instance();
  Bitmap* colour = table.GetAs<Bitmap>(f.colour);
  if (colour == nullptr) return;
  Bitmap* mask = table.GetAs<Bitmap>(f.mask);
  if (tint.Active()) {
    // A handle that finds no bitmap is treated like 0 and overwritten. If the copy cannot be made,
    // the handle becomes 0 and the phase is drawn in its own colours.
    Bitmap* cached = *tinted ? table.GetAs<Bitmap>(*tinted) : nullptr;
    if (cached == nullptr) {
      std::unique_ptr<Bitmap> made = MakeTintedBitmap(*colour, mask, tint.shapeColour, tint.colour);
      *tinted = made ? table.Add(std::move(made)) : 0;
      cached = table.GetAs<Bitmap>(*tinted);
    }
    if (cached) colour = cached;
  }
  const int width = std::min<int>(f.width, colour->width());
  const int height = std::min<int>(f.height, colour->height());
  if (width <= 0 || height <= 0) return;
  DeviceContext& colourDC = ColourSource();
  if (!colourDC.SelectBitmap(colour)) return;
  DeviceContext& maskDC = MaskSource();
  BlitThroughMask(target, x, y, width, height, colourDC, maskDC, mask, kSrcInvert);
  // The shared context must not keep a bitmap that its owner may delete after the draw.
  colourDC.SelectBitmap(nullptr);
}

}  // namespace tav
