#pragma once
// Drawing phases (core/image_phases.h) onto a device context: the composition buffer of
// the redraw batch, and the window and the paper when a turtle stamps or an image is put
// down. Every draw keeps the mask convention: the mask is ANDed onto the target (its 1
// bits keep the background, its 0 bits clear it to black), then the colour bitmap is
// XORed over it; a phase without a mask is copied whole, black pixels included. A phase
// without a colour bitmap, or of size 0, draws nothing, and only the phase's width ×
// height (cut to its bitmaps) is ever read.
//
// A tint recolours a phase for a tinted turtle: among its visible pixels (mask 0, or no
// mask) every pixel of exactly the shape's basic colour takes the tint colour. The
// tinted colour bitmap is made on first use and handed back as a handle, so that the
// turtle's tint cache keeps it; drawing with a handle that is not 0 uses that bitmap.

#include <cstdint>
#include <memory>

#include "core/heap/value.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

class DeviceContext;

inline constexpr uint32_t kNoTint = 0xFFFFFFFF;

struct PhaseTint {
  int shapeColour = 0;         // basic colour 0..15 that the tint replaces
  uint32_t colour = kNoTint;   // RGB 0x00bbggrr, or kNoTint
  bool Active() const { return colour != kNoTint; }
};

// Draws the phase with its top left at the device point (x, y) of the target. With an
// active tint, `*tinted` is the tinted bitmap's handle: used when not 0, otherwise made
// (and added to the handle table) and put there; the caller keeps or deletes it. Making
// a tinted bitmap may collect the heap (the retry rule of graphic objects): the caller
// reads its cells afresh afterwards.
void BlitPhase(DeviceContext& target, int x, int y, Value phase, const PhaseTint& tint, uint16_t* tinted);

// A new colour bitmap of the picture's kind and size in which every visible pixel of the
// basic colour `shapeColour` is the tint colour; null when none can be made. May collect.
std::unique_ptr<Bitmap> MakeTintedBitmap(const Bitmap& colour, const Bitmap* mask, int shapeColour, ColorRef tint);

}  // namespace tav
