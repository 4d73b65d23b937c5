/*
 * Moves phases between the table of records and the working phase that is drawn on. LoadPhase
 * clones a record into the working phase and StorePhase clones it back, so commands that leave a
 * phase must store before they change the current number, and loading without storing discards the
 * edits. Inserting, deleting and taking over loaded phases swap whole records, which moves bitmaps
 * without copying them. Each load also withdraws the offer of undo and reports the new state
 * through the hooks.
 */
#include "imageeditor/document/image_document.h"

#include <algorithm>

#include "imageeditor/texts/paint_text_names.h"
#include "imageeditor/texts/paint_texts.h"

namespace tav::paint {
namespace {

std::unique_ptr<Bitmap> CopyOf(const Bitmap* b) { return b ? b->Clone() : nullptr; }

// Inverts the colour where the mask is transparent: turns either colour form into the other.
void InvertUnderMask(Bitmap& colour, const Bitmap& mask) {
  // Only the area both bitmaps share is touched. Inverting twice restores the pixel, so one
  // routine serves both directions: 0x000000 becomes 0xFFFFFF and back.
  const int w = std::min(colour.width(), mask.width()), h = std::min(colour.height(), mask.height());
  for (int y = 0; y < h; ++y) {
    uint32_t* row = colour.ColourRow(y);
    for (int x = 0; x < w; ++x)
      if (mask.PixelIndex(x, y) == 1) row[x] ^= 0x00FFFFFF;
  }
}

bool AnyBitSet(const Bitmap& mask) {
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x)
      if (mask.PixelIndex(x, y) == 1) return true;
  return false;
}

}  // namespace

std::unique_ptr<Bitmap> ColourBitmapOf(const Bitmap& b) {
  if (b.IsColour()) return b.Clone();
  std::unique_ptr<Bitmap> c = Bitmap::MakeColour(b.width(), b.height());
  if (!c) return nullptr;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) c->ColourRow(y)[x] = PixelOfColour(b.Pixel(x, y));
  return c;
}

void FreePhaseTable(PhaseTable& table) {
  // Walks the whole capacity and not just the count, so bitmaps left in records behind the count
  // are freed as well. Sizes and hot spots stay as they were.
  for (int i = 1; i <= kPhaseCapacity; ++i) {
    table[i].stored.reset();
    table[i].working.reset();
    table[i].mask.reset();
  }
  table.count = 0;
}

std::unique_ptr<Bitmap> SplitMaskForm(const Bitmap& colour, const Bitmap& mask) {
  std::unique_ptr<Bitmap> working = ColourBitmapOf(colour);
  if (working) InvertUnderMask(*working, mask);
  return working;
}

void SplitPhaseRecord(PhaseRecord& r) {
  if (!r.stored) return;
  // The stored form is converted into a new bitmap before it is released; without a mask both
  // forms are equal and a plain colour copy will do.
  r.working = r.mask ? SplitMaskForm(*r.stored, *r.mask) : ColourBitmapOf(*r.stored);
  r.stored.reset();
}

void JoinPhaseRecord(PhaseRecord& r) {
  // When both forms are present the stored one wins and the working one is dropped.
  if (r.stored) {
    r.working.reset();
    return;
  }
  if (!r.working) return;
  // Inverts in place and then moves the bitmap, so no copy is made and the record again holds one
  // form.
  if (r.mask) InvertUnderMask(*r.working, *r.mask);
  r.stored = std::move(r.working);
}

ImageDocument::ImageDocument(ColourModel& colours) : colours_(colours) {}

void ImageDocument::SetUndoState(bool enabled) {
  undoText_ = kDialogUndo;
  undoEnabled_ = enabled;
  hooks_->ShowUndo(undoText_, enabled, enabled);
}

void ImageDocument::SetUndoText(int n) {
  undoText_ = n;
  // The tool bar's button is enabled for the undo text alone; redo is offered through the menu
  // only.
  hooks_->ShowUndo(undoText_, undoEnabled_, n == kDialogUndo);
}

// Hot spots are kept from 0 and shown from 1.
void ImageDocument::ShowHotSpotText() { hooks_->ShowHotSpot(work.hotX + 1, work.hotY + 1); }

// Call it before drawing, while the working phase still holds the state to return to; an earlier
// copy is replaced.
void ImageDocument::SaveUndo() {
  undo.colour = CopyOf(work.colour.get());
  undo.mask = CopyOf(work.mask.get());
  undo.width = work.width;
  undo.height = work.height;
  undo.hotX = work.hotX;
  undo.hotY = work.hotY;
  SetUndoState(true);
}

void ImageDocument::SwapUndo() {
  // Only a missing copy is checked here. LoadPhase withdraws the offer but keeps the bitmaps, so
  // callers must go by UndoEnabled.
  if (!undo.colour) return;
  std::swap(work.colour, undo.colour);
  std::swap(work.mask, undo.mask);
  std::swap(work.width, undo.width);
  std::swap(work.height, undo.height);
  std::swap(work.hotX, undo.hotX);
  std::swap(work.hotY, undo.hotY);
  SetUndoText(undoText_ == kDialogUndo ? kDialogRedo : kDialogUndo);
  ShowHotSpotText();
  work.phaseModified = true;
}

void ImageDocument::StorePhase() {
  // An image without phases gets its first record here, filled from the working phase.
  if (image.count == 0) {
    image.count = 1;
    current = 1;
    image[1].stored.reset();
    image[1].working.reset();
    image[1].mask.reset();
  }
  PhaseRecord& r = image[current];
  // An unmodified phase is skipped only if its record is already in working form; one still in
  // stored form is rewritten from the working phase.
  if (!work.phaseModified && r.working) return;
  std::unique_ptr<Bitmap> colour = CopyOf(work.colour.get());
  std::unique_ptr<Bitmap> mask = CopyOf(work.mask.get());
  // A mask without a set bit means the phase is opaque, so it is dropped from both the record and
  // the working phase.
  if (mask && !AnyBitSet(*mask)) {
    mask.reset();
    DropMask();
  }
  r.stored.reset();
  r.working = std::move(colour);
  r.mask = std::move(mask);
  r.width = work.width;
  r.height = work.height;
  r.hotX = work.hotX;
  r.hotY = work.hotY;
  // Must come before the phase flag is cleared, or the image would not count as changed.
  if (work.phaseModified) work.imageModified = true;
  work.phaseModified = false;
}

void ImageDocument::LoadPhase() {
  hooks_->ShowPhaseNumber(current);
  SetUndoState(false);
  // With no phase the working bitmaps stay as they are; only the number and the undo offer are
  // updated.
  if (current == 0) return;
  const PhaseRecord& r = image[current];
  work.width = r.width;
  work.height = r.height;
  work.hotX = r.hotX;
  work.hotY = r.hotY;
  DropMask();
  if (r.mask) work.mask = r.mask->Clone();
  if (r.working) work.colour = ColourBitmapOf(*r.working);
  else if (r.stored && r.mask) work.colour = SplitMaskForm(*r.stored, *r.mask);
  else if (r.stored) work.colour = ColourBitmapOf(*r.stored);
  else work.colour = Bitmap::MakeColour(std::max(1, r.width), std::max(1, r.height));
  work.phaseModified = false;
  ShowHotSpotText();
}

void ImageDocument::UpdatePhaseCount() { hooks_->ShowPhaseCount(image.count); }

void ImageDocument::GoToFirstPhase() {
  UpdatePhaseCount();
  current = image.count > 0 ? 1 : 0;
  LoadPhase();
}

void ImageDocument::ClearImage() {
  FreePhaseTable(image);
  GoToFirstPhase();
}

void ImageDocument::ClearWorkingPhase(const ColorSlot& slot) {
  if (!work.colour) return;
  work.colour->Fill(slot.colour & 0xFFFFFF);
  // A mask is made only when the slot is transparent; the fill then sets every bit. An opaque slot
  // drops the mask instead.
  if (!work.mask && slot.transparent) work.mask = Bitmap::MakeMono(work.width, work.height);
  if (work.mask) {
    if (slot.transparent) work.mask->Fill(Rgb(255, 255, 255));
    else DropMask();
  }
}

void ImageDocument::NewBlankPhase(int n) {
  // ClearWorkingPhase paints only the working phase, so its bitmaps are set aside, the blank is
  // painted there and moved into the record, and they are put back. The blank takes the working
  // phase's size; the count is the caller's to raise.
  std::unique_ptr<Bitmap> keptColour = std::move(work.colour);
  std::unique_ptr<Bitmap> keptMask = std::move(work.mask);
  work.colour = Bitmap::MakeColour(work.width, work.height);
  ClearWorkingPhase(colours_.right);
  PhaseRecord& r = image[n];
  r.stored.reset();
  r.working.reset();
  r.mask.reset();
  // With a mask the fresh colour isn't inverted, so it belongs in the working form; an opaque
  // blank is the same in either.
  if (work.mask) {
    r.working = std::move(work.colour);
    r.mask = std::move(work.mask);
  } else {
    r.stored = std::move(work.colour);
  }
  work.colour = std::move(keptColour);
  work.mask = std::move(keptMask);
  r.hotX = r.hotY = 0;
  r.width = work.width;
  r.height = work.height;
}

void ImageDocument::TakeLoadedPhases(bool append) {
  if (!append) {
    FreePhaseTable(image);
    image.count = loadBuffer.count;
    for (int i = 1; i <= loadBuffer.count; ++i) std::swap(image[i], loadBuffer[i]);
    loadBuffer.count = 0;
    GoToFirstPhase();
  } else {
    const int old = image.count;
    int added = 0;
    for (int i = 1; i <= loadBuffer.count; ++i) {
      // Phases beyond the limit are dropped without a message: with a limit of 350, 348 phases and
      // 5 loaded, two are added, three are freed, and phase 349 becomes current.
      if (image.count < phaseLimit) {
        std::swap(image[++image.count], loadBuffer[i]);
        ++added;
      }
      loadBuffer[i].stored.reset();
      loadBuffer[i].working.reset();
      loadBuffer[i].mask.reset();
    }
    loadBuffer.count = 0;
    current = added > 0 ? old + 1 : old;
    UpdatePhaseCount();
    LoadPhase();
  }
  hooks_->RefreshPaletteViews();
}

bool ImageDocument::PreviousPhase() {
  // Stores even when there is no phase to move to, so edits reach the record although the answer
  // is false.
  StorePhase();
  if (current <= 1) return false;
  --current;
  LoadPhase();
  return true;
}

bool ImageDocument::NextPhase() {
  StorePhase();
  if (current >= image.count) return false;
  ++current;
  LoadPhase();
  return true;
}

bool ImageDocument::ReloadPhase() {
  // Nothing is stored first, so this throws away the edits since the last store.
  if (current == 0) return false;
  LoadPhase();
  return true;
}

bool ImageDocument::InsertPhase(bool after) {
  if (image.count >= phaseLimit) {
    hooks_->ShowMessage(FormatText(P(kMessageTooManyPhases), {ByteString::Ascii(std::to_string(phaseLimit))}));
    return false;
  }
  StorePhase();
  if (after) ++current;
  // Runs from the end so that each record moves up one place and an empty one arrives at the new
  // position. With 3 phases and inserting after phase 2, record 3 goes to 4 and the blank becomes
  // 3.
  for (int i = image.count; i >= current; --i) std::swap(image[i + 1], image[i]);
  NewBlankPhase(current);
  ++image.count;
  UpdatePhaseCount();
  LoadPhase();
  work.imageModified = true;
  return true;
}

bool ImageDocument::DeletePhase() {
  if (image.count <= 1) return false;
  PhaseRecord& r = image[current];
  r.stored.reset();
  r.working.reset();
  r.mask.reset();
  // Carries the emptied record behind the last phase. The number stays, so the following phase
  // becomes current; deleting the last of 3 steps back to 2.
  for (int i = current; i < image.count; ++i) std::swap(image[i], image[i + 1]);
  --image.count;
  UpdatePhaseCount();
  if (current > image.count) current = image.count;
  LoadPhase();
  work.imageModified = true;
  return true;
}

void ImageDocument::GoToPhase(int n) {
  // Doesn't store the working phase; the caller does that first if its edits are to be kept.
  current = std::clamp(n, image.count > 0 ? 1 : 0, image.count);
  LoadPhase();
}

void ImageDocument::NewImage(int width, int height) {
  FreePhaseTable(image);
  // Set before NewBlankPhase, which takes the size of its blank from the working phase.
  work.width = width;
  work.height = height;
  work.hotX = work.hotY = 0;
  work.colour = Bitmap::MakeColour(width, height);
  DropMask();
  NewBlankPhase(1);
  image.count = 1;
  current = 1;
  UpdatePhaseCount();
  LoadPhase();
  work.imageModified = false;
}

}  // namespace tav::paint
