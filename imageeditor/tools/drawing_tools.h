#pragma once
// The drawing tools' pixel work on the phase being edited: the pen and its lines, the
// flood fill, colour picking, the rubber-band constraint and the rectangle and ellipse
// shapes. Every operation writes colour and mask together: a transparent slot writes
// mask 1, an opaque one mask 0, and a phase without a mask gets a blank one (all 0) the
// first time a transparent pixel is written into it.
//
// These are plain functions over the WorkingPhase, without a window: the zoomed view
// turns the mouse into phase pixels and calls them, and repaints the area each one
// reports as changed (`Damage`).

#include <cstdint>

#include "imageeditor/document/colour_model.h"
#include "imageeditor/document/image_document.h"

namespace tav::paint {

enum Tool : int {
  kToolPen = 0,
  kToolFill = 1,
  kToolSelection = 2,
  kToolLine = 3,
  kToolRectangle = 4,
  kToolFilledRectangle = 5,
  kToolEllipse = 6,
  kToolFilledEllipse = 7,
  kToolHotSpot = 8,
};
inline bool IsShapeTool(int tool) { return tool >= kToolLine && tool <= kToolFilledEllipse; }
inline bool IsFilledTool(int tool) { return tool >= kToolRectangle && tool <= kToolFilledEllipse && (tool & 1); }

// A colour slot as a drawing operation takes it, copied at the call.
struct DrawSlot {
  uint32_t pixel = kOpaqueAlpha;  // the colour as a pixel word
  bool transparent = false;
  int index = 0;
  const Bitmap* pattern = nullptr;  // the 8 x 8 dithering brush, or null
};
DrawSlot SlotOf(const ColorSlot& slot);
DrawSlot BaseSlot(int index);

// The phase pixels an operation changed (left, top inclusive; right, bottom exclusive).
struct Damage {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  void Add(int x, int y) { Add(x, y, x + 1, y + 1); }
  void Add(int l, int t, int r, int b);
  void Add(const Damage& other) {
    if (!other.Empty()) Add(other.left, other.top, other.right, other.bottom);
  }
};

// A mask's bit (false without a mask) and its setting, inside the bitmap.
inline bool MaskBitAt(const Bitmap* mask, int x, int y) {
  return mask != nullptr && (mask->Row(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
}
inline void SetMaskBitAt(Bitmap& mask, int x, int y, bool on) {
  uint8_t& byte = mask.Row(y)[x >> 3];
  const auto bit = static_cast<uint8_t>(0x80 >> (x & 7));
  byte = on ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

// Gives the phase a blank mask when it has none.
void EnsureMask(WorkingPhase& phase);
// Drops a mask without any bit set.
void DropEmptyMask(WorkingPhase& phase);
bool MaskIsEmpty(const Bitmap& mask);

// One pixel in the slot's colour and transparency; nothing outside the phase.
void SetPhasePixel(WorkingPhase& phase, int x, int y, const DrawSlot& slot);

// The pen: a square of `width` (1..5) pixels around (x, y). With `dither`, a slot of an
// index above 15 takes each pixel from its 8 x 8 pattern at (x mod 8, y mod 8).
void PenStamp(WorkingPhase& phase, int x, int y, int width, const DrawSlot& slot, bool dither, Damage* damage);
// Stamps the pen along the line from (x0, y0) to (x1, y1): one stamp per step along the
// longer axis, the other coordinate rounded to the nearest pixel.
void PenLine(WorkingPhase& phase, int x0, int y0, int x1, int y1, int width, const DrawSlot& slot, bool dither,
             Damage* damage);

// Fills the area connected to (x, y) of the pixel's colour and transparency, through the
// four neighbours and with `diagonal` also the four diagonal ones, without a limit on the
// area's size. With `checker` the pixels with x + y even take the second slot. Answers
// false, changing nothing, when the pixel already has the fill slot's colour and
// transparency.
bool FloodFill(WorkingPhase& phase, int x, int y, const DrawSlot& fill, const DrawSlot& second, bool checker,
               bool diagonal, Damage* damage);

// Colour picking: the slot takes the pixel's colour and transparency; the colour's index
// is found in the logical palette (the base colours first), added when it is not there
// and the palette has room, or written over the last entry of a full palette; the colour
// bar's page moves onto an extended colour.
void PickColour(const WorkingPhase& phase, int x, int y, ColorSlot& slot, ColourModel& colours);

// The Shift constraint of the rubber band: the end moves so that the figure becomes a
// square (a circle) or a horizontal, vertical or diagonal line.
void ConstrainEnd(int x0, int y0, int* x1, int* y1);

// Rectangle and ellipse in the phase's pixels left..right and top..bottom (inclusive),
// the outline of pen `width` inside; `filled` paints the inside with the fill slot.
void DrawRectangleShape(WorkingPhase& phase, int left, int top, int right, int bottom, int width,
                        const DrawSlot& outline, const DrawSlot& fill, bool filled, Damage* damage);
void DrawEllipseShape(WorkingPhase& phase, int left, int top, int right, int bottom, int width,
                      const DrawSlot& outline, const DrawSlot& fill, bool filled, Damage* damage);

// The size text of a rubber band: width right-aligned in 3, " x " (or "x" when a side
// exceeds 98) and height; empty for 0, 0.
ByteString ShapeSizeText(int width, int height);
// The position text: " x ", x + 1 right-aligned in 3, ", y ", y + 1.
ByteString PositionText(int x, int y);

}  // namespace tav::paint
