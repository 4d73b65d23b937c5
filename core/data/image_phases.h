#pragma once
// Phases: the pictures that image values are made of. An image is a word of subtype
// 5 + n (core/data/image_words.h) whose bytes refer to its n phases; a phase is a cell of its
// own (tag 9) that holds a colour bitmap, a mask bitmap, a hot spot and a size.
//
// Invariants, which every maker of phases keeps and every user may rely on:
// - The bitmaps belong to the phase cell, as handles of the program's handle table. They
//   live while any reachable image refers to the phase, and the collector deletes them
//   when it finds the cell dead. Several images may share one phase (joining and taking
//   parts of images copy references, never pictures), so nothing else deletes the
//   bitmaps of a live phase, except the two operations that empty phases on purpose
//   (FreeImageBitmaps, and destroying phases with the image command), which leave
//   phases of size 0 without bitmaps.
// - The colour handle is 0 only in such an emptied phase; a phase without a colour
//   bitmap is drawn as nothing. A mask handle of 0 means the phase is fully opaque.
// - The mask is monochrome: 1 (white) transparent, 0 (black) opaque. Where it is 1 the
//   colour bitmap is black, so drawing by AND with the mask, then XOR (or OR) with the
//   colour leaves the background there. (Pictures from the image editor may hold white
//   under the mask; with XOR such a pixel inverts what lies beneath, as in icons.)
// - Width and height are 0..255 and at most the colour bitmap's size; only that
//   top-left part of the bitmap is the picture. Drawing clamps to the bitmap anyway.
// - The hot spot is the point of the picture, from its top-left pixel (x right, y down),
//   that lies on the turtle's position; it may lie outside the picture.
// - An image holds at most 250 phases.
//
// Code that makes a phase hands its bitmaps over to MakePhase and keeps no pointer to
// them beyond the cell's life.

#include <cstdint>
#include <memory>

#include "core/heap/value.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

class DeviceContext;

inline constexpr int kMaxPhaseSize = 255;

struct PhaseFields {
  uint16_t colour = 0, mask = 0;  // handles; 0: none
  int16_t hotX = 0, hotY = 0;
  int16_t width = 0, height = 0;
};

PhaseFields ReadPhaseFields(Value phase);
// The phase's bitmaps; null when it has none.
Bitmap* PhaseColourBitmap(Value phase);
Bitmap* PhaseMaskBitmap(Value phase);

// A new phase that owns the bitmaps (the mask may be null). Allocates. Null when the
// handle table is full; the bitmaps are deleted then.
Value MakePhase(std::unique_ptr<Bitmap> colour, std::unique_ptr<Bitmap> mask, int hotX, int hotY, int width,
                int height);

// The number of phases of an image; 0 for any other value.
int ImagePhaseCount(Value image);

// Draws phases first..min(last, n) of the image (1-based) side by side on the context,
// the first with its top left at (x, y), each next one `gap` pixels right of the one
// before: the mask ANDed with black text and white background colours, then the colour
// ORed over it; a phase without a mask is copied. Nothing when first > min(last, n).
void DrawImagePhases(DeviceContext& dc, int x, int y, int gap, Value image, int first, int last);
// The width of all phases side by side (widths plus a gap between neighbours) and the
// greatest height; 0 and 0 for an image without phases.
void MeasureImagePhases(Value image, int gap, int* width, int* height);

}  // namespace tav
