/*
 * Keeps a rectangle that either rests on the phase, marking its pixels, or floats, owning pixels
 * of its own. Lift and Float begin the floating state; from then on a composed copy of the phase
 * with the pixels laid on it is kept beside the phase. Moving rebuilds that copy and Stamp writes
 * it back, so a change of pixels or place needs a new Compose before it can be shown or committed.
 */
#include "imageeditor/tools/floating_selection.h"

#include <algorithm>

namespace tav::paint {

void FloatingSelection::Select(const WorkingPhase& phase, int x0, int y0, int x1, int y1) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  left_ = std::max(0, x0);
  top_ = std::max(0, y0);
  // Corners 3 and 7 are stored as 3 and 8. A band wholly outside the phase ends with right at or
  // below left, which counts as empty.
  right_ = std::min(phase.width, x1 + 1);
  bottom_ = std::min(phase.height, y1 + 1);
  // This ends a float without committing it, so Drop has to come first if its pixels are to be
  // kept.
  floating_ = false;
}

void FloatingSelection::CopyPixels(const WorkingPhase& phase, std::unique_ptr<Bitmap>* colour,
                                   std::unique_ptr<Bitmap>* mask) const {
  // A float is copied whole, including any part lying outside the phase.
  if (floating_) {
    *colour = colour_ ? colour_->Clone() : nullptr;
    *mask = mask_ ? mask_->Clone() : nullptr;
    return;
  }
  const int w = Width(), h = Height();
  *colour = Empty() ? nullptr : Bitmap::MakeColour(w, h);
  *mask = phase.mask && *colour ? Bitmap::MakeMono(w, h) : nullptr;
  if (!*colour) return;
  for (int y = 0; y < h; ++y) {
    std::copy_n(phase.colour->ColourRow(top_ + y) + left_, w, (*colour)->ColourRow(y));
    if (*mask)
      for (int x = 0; x < w; ++x) SetMaskBitAt(**mask, x, y, MaskBitAt(phase.mask.get(), left_ + x, top_ + y));
  }
}

void FloatingSelection::Lift(WorkingPhase& phase, bool keepArea, const DrawSlot& background, bool keepTransparent) {
  if (Empty() || floating_ || !phase.colour) return;
  // The pixels must be copied before FillArea paints over them.
  CopyPixels(phase, &colour_, &mask_);
  if (!colour_) return;
  if (!mask_) mask_ = Bitmap::MakeMono(Width(), Height());
  if (!keepArea) {
    FillArea(phase, background);
    phase.phaseModified = true;
  }
  // Set after CopyPixels, which would otherwise clone the float's own bitmaps instead of reading
  // the phase, and before Compose, which returns at once without it.
  floating_ = true;
  Compose(phase, keepTransparent);
}

void FloatingSelection::FillArea(WorkingPhase& phase, const DrawSlot& background) const {
  if (background.transparent) EnsureMask(phase);
  // There is no clipping here: the callers use this only for a resting rectangle, which Select has
  // clipped.
  for (int y = top_; y < bottom_; ++y)
    for (int x = left_; x < right_; ++x) {
      phase.colour->ColourRow(y)[x] = background.pixel;
      if (phase.mask) SetMaskBitAt(*phase.mask, x, y, background.transparent);
    }
}

void FloatingSelection::Compose(const WorkingPhase& phase, bool keepTransparent) {
  if (!floating_ || !phase.colour || !colour_) return;
  // Each composition starts from a fresh copy of the phase, so the previous place leaves no trace.
  composed_ = phase.colour->Clone();
  composedMask_ = phase.mask ? phase.mask->Clone() : Bitmap::MakeMono(phase.width, phase.height);
  if (!composed_ || !composedMask_) return;
  // Only the part inside the phase is laid on: with left_ at -3, x starts at 0 and reads column 3
  // of the float.
  for (int y = std::max(0, top_); y < std::min(bottom_, phase.height); ++y) {
    const int sy = y - top_;
    const uint32_t* from = colour_->ColourRow(sy);
    uint32_t* to = composed_->ColourRow(y);
    for (int x = std::max(0, left_); x < std::min(right_, phase.width); ++x) {
      const int sx = x - left_;
      const bool clear = MaskBitAt(mask_.get(), sx, sy);
      // Without keepTransparent the float replaces colour and mask alike, so its transparent
      // pixels cut holes. With it, they let the phase show through.
      if (!keepTransparent) {
        to[x] = from[sx];
        SetMaskBitAt(*composedMask_, x, y, clear);
      } else if (!clear) {
        to[x] = from[sx];
        SetMaskBitAt(*composedMask_, x, y, false);
      } else if (from[sx] == kOpaqueAlpha) {
        // A transparent pixel drawn black turns what lies under it inside out.
        to[x] ^= 0x00FFFFFF;
      }
    }
  }
}

Damage FloatingSelection::MoveBy(const WorkingPhase& phase, int dx, int dy, bool keepTransparent) {
  Damage damage;
  if (!floating_ || (dx == 0 && dy == 0)) return damage;
  // The old place needs repainting as well as the new: columns 10..20 moved by 5 report 10..25,
  // right exclusive.
  damage.Add(left_, top_, right_, bottom_);
  left_ += dx, right_ += dx, top_ += dy, bottom_ += dy;
  damage.Add(left_, top_, right_, bottom_);
  Compose(phase, keepTransparent);
  return damage;
}

void FloatingSelection::Stamp(WorkingPhase& phase) {
  if (!floating_ || !composed_) return;
  // Copies are handed over because the float goes on and the views still read the composed pair.
  phase.colour = composed_->Clone();
  phase.mask = composedMask_->Clone();
  // Compose makes a mask even for an opaque phase, so an unneeded one is removed again.
  DropEmptyMask(phase);
  phase.phaseModified = true;
}

void FloatingSelection::Drop(WorkingPhase& phase) {
  if (floating_) Stamp(phase);
  floating_ = false;
  left_ = top_ = right_ = bottom_ = 0;
  colour_.reset();
  mask_.reset();
  composed_.reset();
  composedMask_.reset();
}

void FloatingSelection::Float(const WorkingPhase& phase, std::unique_ptr<Bitmap> colour, std::unique_ptr<Bitmap> mask,
                              int x, int y, bool keepTransparent) {
  if (!colour) return;
  // A float already present is replaced here without being committed.
  colour_ = std::move(colour);
  mask_ = mask ? std::move(mask) : Bitmap::MakeMono(colour_->width(), colour_->height());
  left_ = x, top_ = y;
  right_ = x + colour_->width();
  bottom_ = y + colour_->height();
  floating_ = true;
  Compose(phase, keepTransparent);
}

void FloatingSelection::Delete(WorkingPhase& phase, const DrawSlot& background) {
  if (Empty()) return;
  if (!floating_) {
    FillArea(phase, background);
  }
  // Cleared before Drop so that it skips the Stamp and merely empties the selection, discarding
  // floating pixels.
  floating_ = false;
  Drop(phase);
  phase.phaseModified = true;
}

const Bitmap* FloatingSelection::SourceColour(const WorkingPhase& phase) const {
  return floating_ && composed_ ? composed_.get() : phase.colour.get();
}

const Bitmap* FloatingSelection::SourceMask(const WorkingPhase& phase) const {
  // The test is on composed_, as in SourceColour, so both answer from the same pair.
  return floating_ && composed_ ? composedMask_.get() : phase.mask.get();
}

}  // namespace tav::paint
