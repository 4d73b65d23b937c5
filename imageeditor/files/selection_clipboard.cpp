/*
 * Carries one picture and its optional mask between the drawing tools and the editor's clipboard
 * by way of a temporary phase table. Putting clones both into phase 1 and copies the table; taking
 * loads a table, converts the picture of phase 1 and cuts picture and mask to the largest size.
 */
#include "imageeditor/files/selection_clipboard.h"

#include <algorithm>

#include "imageeditor/document/image_document.h"
#include "imageeditor/files/paint_clipboard.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/tools/drawing_tools.h"

namespace tav::paint {
namespace {

constexpr int kLargest = 255;

// The top-left 255 x 255 of a bitmap larger than that.
std::unique_ptr<Bitmap> CutToLargest(std::unique_ptr<Bitmap> bitmap, bool* cut) {
  // A bitmap that fits is handed back itself and `cut` keeps its value, so the call for the mask
  // cannot clear what the call for the picture set. A 300 x 100 bitmap comes out as 255 x 100.
  if (!bitmap || (bitmap->width() <= kLargest && bitmap->height() <= kLargest)) return bitmap;
  *cut = true;
  const QImage part = bitmap->image().copy(0, 0, std::min(kLargest, bitmap->width()), std::min(kLargest, bitmap->height()));
  return Bitmap::FromImage(part, bitmap->IsMono() ? BitmapKind::Mono : BitmapKind::Colour);
}

}  // namespace

// Both go through the editor's clipboard, as an image of one phase.
bool PutPictureOnClipboard(const Bitmap& colour, const Bitmap* mask) {
  if (mask != nullptr && MaskIsEmpty(*mask)) mask = nullptr;
  PhaseTable buffer;
  PhaseRecord& r = buffer[1];
  r.width = colour.width();
  r.height = colour.height();
  r.working = colour.Clone();
  if (mask != nullptr) r.mask = mask->Clone();
  if (!r.working) return false;
  buffer.count = 1;
  return CopyTableToClipboard(buffer);
}

bool TakePictureFromClipboard(std::unique_ptr<Bitmap>* colour, std::unique_ptr<Bitmap>* mask, bool* cut) {
  *cut = false;
  colour->reset();
  mask->reset();
  PhaseTable buffer;
  const int result = LoadTableFromClipboard(buffer, 1);
  if (result == kPasteNothing || buffer.count < 1 || !buffer[1].working) return false;
  *cut = result == kPasteCutPicture;
  *colour = CutToLargest(ColourBitmapOf(*buffer[1].working), cut);
  *mask = CutToLargest(std::move(buffer[1].mask), cut);
  // The mask has already been moved out, so freeing the table leaves it with the caller.
  FreePhaseTable(buffer);
  return *colour != nullptr;
}

}  // namespace tav::paint
