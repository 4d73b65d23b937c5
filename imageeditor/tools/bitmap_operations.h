#pragma once
// Operations on a whole picture of the editor: a colour bitmap and its mask (bit 1
// transparent; null for an opaque picture). They serve the phase being edited and the
// floating selection alike.
//
// The background is the right colour slot: pixels that an operation uncovers take its
// colour and its transparency, and cropping to content removes the pixels that equal it.
// The long operations hand their progress (0..1000) to `progress` when one is given.

#include <cstdint>
#include <functional>
#include <memory>

#include "imageeditor/document/image_document.h"
#include "imageeditor/tools/drawing_tools.h"

namespace tav::paint {

struct Picture {
  std::unique_ptr<Bitmap>& colour;
  std::unique_ptr<Bitmap>& mask;
  int width() const { return colour ? colour->width() : 0; }
  int height() const { return colour ? colour->height() : 0; }
};

using Progress = std::function<void(int permille)>;

// The pixels of colour and mask; with `left` counter-clockwise.
void Rotate90(Picture picture, bool left, const Progress& progress = {});
// The picture turned clockwise by `angle` degrees into a square of side
// trunc(sqrt(w² + h²) + 0.99); answers the side.
int RotateByAngle(Picture picture, double angle, const DrawSlot& background, const Progress& progress = {});
// Shears the rows sideways by `angle` degrees (limited to 0..45 and 315..360); answers
// the new width.
int ShearByAngle(Picture picture, double angle, const DrawSlot& background, const Progress& progress = {});
void MirrorLeftRight(Picture picture);
void MirrorTopBottom(Picture picture);
// Stretches to width x height; a stretched pixel stays transparent only where its colour
// is black or white.
void Stretch(Picture picture, int width, int height);
// The n-pixel frame of a button: light on the top and left, dark on the right and bottom.
void DrawButtonFrameLines(Picture picture, const DrawSlot& light, const DrawSlot& dark, int n);
// Pixels of the `from` slot's colour and transparency take the `to` slot's.
void ReplaceColour(Picture picture, const DrawSlot& from, const DrawSlot& to);

struct ContentRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
};
// The bounding box of the pixels that are not background. True when it is smaller than
// the picture, or when the picture exceeds 255 on a side and must be cut.
bool FindContentRect(const Picture& picture, const DrawSlot& background, ContentRect* rect);
// The picture becomes its part left..right, top..bottom (inclusive; it may reach beyond
// the picture, where the background fills it: only the added area is transparent).
void ResizePicture(Picture picture, int left, int top, int right, int bottom, const DrawSlot& background);

// Clears flags[i] (1 = not yet seen) of each entry of the logical palette that is the
// nearest to a pixel of the bitmap, counting `remaining` down; stops at 0.
void MarkUsedPaletteEntries(const LogicalPalette& palette, const Bitmap& bitmap, uint8_t flags[256], int* remaining);

// The whole-phase forms, on the phase being edited (the undo copy is taken first and the
// phase marked changed; the hot spot moves with the pixels).
void RotatePhase90(ImageDocument& doc, bool left, const Progress& progress = {});
void MirrorPhaseLeftRight(ImageDocument& doc);
void MirrorPhaseTopBottom(ImageDocument& doc);
void StretchPhase(ImageDocument& doc, int width, int height);
void ResizePhase(ImageDocument& doc, int left, int top, int right, int bottom);
// Answers whether the phase was cropped.
bool CropToContent(ImageDocument& doc);
void ButtonFramePhase(ImageDocument& doc, const DrawSlot& light, const DrawSlot& dark, int n);
void ReplaceColourInPhase(ImageDocument& doc, const DrawSlot& from, const DrawSlot& to);

}  // namespace tav::paint
