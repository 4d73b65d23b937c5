#pragma once
// The selection rectangle and the floating selection: pixels lifted from the phase that
// float above it until they are committed. While they float the views show the composed
// picture, the phase with the selection laid on it at its place.
//
// The rectangle is in phase pixels, right and bottom exclusive; it may lie partly
// outside the phase while it floats, and only its part inside is shown and committed.

#include <memory>

#include "imageeditor/document/image_document.h"
#include "imageeditor/tools/bitmap_operations.h"
#include "imageeditor/tools/drawing_tools.h"

namespace tav::paint {

class FloatingSelection {
 public:
  bool Empty() const { return right_ <= left_ || bottom_ <= top_; }
  bool Floating() const { return floating_; }
  bool Contains(int x, int y) const { return !Empty() && x >= left_ && x < right_ && y >= top_ && y < bottom_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return right_ - left_; }
  int Height() const { return bottom_ - top_; }

  // Fixes the rectangle from two corners (inclusive pixels), clipped to the phase.
  void Select(const WorkingPhase& phase, int x0, int y0, int x1, int y1);
  // Lifts the rectangle's pixels; unless `keepArea`, the area left behind is painted with
  // the background slot.
  void Lift(WorkingPhase& phase, bool keepArea, const DrawSlot& background, bool keepTransparent);
  // Moves the floating pixels by (dx, dy); answers the phase area to repaint.
  Damage MoveBy(const WorkingPhase& phase, int dx, int dy, bool keepTransparent);
  // Writes the composed picture into the phase (it keeps floating: the Ctrl stamp).
  void Stamp(WorkingPhase& phase);
  // Commits floating pixels and empties the selection.
  void Drop(WorkingPhase& phase);
  // Floating pixels of their own, placed at (x, y) (pasting).
  void Float(const WorkingPhase& phase, std::unique_ptr<Bitmap> colour, std::unique_ptr<Bitmap> mask, int x, int y,
             bool keepTransparent);
  // Deletes the selection: a floating one's pixels are discarded, else the area is painted
  // with the background.
  void Delete(WorkingPhase& phase, const DrawSlot& background);
  // The selection's own pixels: the floating ones, or the phase's under the rectangle.
  void CopyPixels(const WorkingPhase& phase, std::unique_ptr<Bitmap>* colour, std::unique_ptr<Bitmap>* mask) const;

  // A transform of the floating pixels (lifted first); the rectangle takes their new size
  // at its left and top.
  template <typename Operation>
  void Transform(WorkingPhase& phase, const DrawSlot& background, bool keepTransparent, Operation operation) {
    if (Empty()) return;
    if (!floating_) Lift(phase, false, background, keepTransparent);
    operation(Picture{colour_, mask_});
    if (colour_ && (colour_->width() > 255 || colour_->height() > 255)) {
      ContentRect cut{0, 0, std::min(colour_->width(), 255) - 1, std::min(colour_->height(), 255) - 1};
      ResizePicture(Picture{colour_, mask_}, cut.left, cut.top, cut.right, cut.bottom, background);
    }
    right_ = left_ + (colour_ ? colour_->width() : 0);
    bottom_ = top_ + (colour_ ? colour_->height() : 0);
    Compose(phase, keepTransparent);
  }

  // What the views show: the composed picture while pixels float, else the phase.
  const Bitmap* SourceColour(const WorkingPhase& phase) const;
  const Bitmap* SourceMask(const WorkingPhase& phase) const;

 private:
  // The selection's area of the phase in the background colour (transparent where the
  // background slot is).
  void FillArea(WorkingPhase& phase, const DrawSlot& background) const;
  void Compose(const WorkingPhase& phase, bool keepTransparent);

  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  bool floating_ = false;
  std::unique_ptr<Bitmap> colour_, mask_;            // the floating pixels
  std::unique_ptr<Bitmap> composed_, composedMask_;  // the phase with them on it
};

}  // namespace tav::paint
