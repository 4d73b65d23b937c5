/*
 * Copies a picture with its optional mask to the clipboard and takes one back. It is stored twice:
 * as an LGW block, which can carry the mask, and as a plain picture. Taking tries the block first
 * and falls back to the plain picture, which brings no mask. Colour and mask are then cut from the
 * same corner, so they stay aligned.
 */
#include "imageeditor/selection_clipboard.h"

#include <algorithm>

#include "graphics/pictures/lgw_format.h"
#include "imageeditor/drawing_tools.h"
#include "imageeditor/image_document.h"
#include "imageeditor/paint_files.h"
#include "platform/binary_file.h"
#include "platform/clipboard_data.h"

namespace tav::paint {
namespace {

constexpr int kLargest = 255;

// The top-left 255 x 255 of a bitmap larger than that.
std::unique_ptr<Bitmap> CutToLargest(std::unique_ptr<Bitmap> bitmap, bool* cut) {
  // Null passes through, as a missing mask does. cut is set here but never cleared, so that one
  // call cannot undo the other's result; the caller clears it first.
  if (!bitmap || (bitmap->width() <= kLargest && bitmap->height() <= kLargest)) return bitmap;
  *cut = true;
  // Each side is limited on its own: 300 x 100 becomes 255 x 100.
  const QImage part = bitmap->image().copy(0, 0, std::min(kLargest, bitmap->width()), std::min(kLargest, bitmap->height()));
  return Bitmap::FromImage(part, bitmap->IsMono() ? BitmapKind::Mono : BitmapKind::Colour);
}

}  // namespace

bool PutPictureOnClipboard(const Bitmap& colour, const Bitmap* mask) {
  // An empty mask is treated as none, so the block is written without one.
  if (mask != nullptr && MaskIsEmpty(*mask)) mask = nullptr;
  std::unique_ptr<Bitmap> stored = mask ? SplitMaskForm(colour, *mask) : colour.Clone();
  if (!stored) return false;
  // The block is built in memory before the clipboard is touched, so a failed encoding leaves its
  // contents as they were.
  BinaryFile file{std::vector<uint8_t>()};
  LgwWriter writer;
  if (!writer.Begin(file) ||
      !writer.AppendPhase(0, 0, colour.width(), colour.height(), stored.get(), mask, 24, PaintBmpWriteOptions()) ||
      !writer.Commit())
    return false;
  if (!SetClipboardPicture(colour.ToImage())) return false;
  return SetClipboardBlock(kLgwMimeType, file.TakeBytes(), false);
}

bool TakePictureFromClipboard(std::unique_ptr<Bitmap>* colour, std::unique_ptr<Bitmap>* mask, bool* cut) {
  *cut = false;
  colour->reset();
  mask->reset();
  if (std::optional<std::vector<uint8_t>> block = ClipboardBlock(kLgwMimeType)) {
    BinaryFile file(std::move(*block));
    LgwReader reader(file, PaintBmpReadOptions());
    uint16_t count = 0;
    LgwPhase phase;
    // Only the first phase is taken; any failure here leaves colour null and leads to the plain
    // picture below.
    if (reader.ReadCount(&count) && count > 0 && reader.ReadPhase(&phase) && phase.colour) {
      *colour = phase.mask ? SplitMaskForm(*phase.colour, *phase.mask) : ColourBitmapOf(*phase.colour);
      *mask = std::move(phase.mask);
    }
  }
  if (!*colour) {
    const QImage picture = ClipboardPicture();
    if (picture.isNull()) return false;
    *colour = Bitmap::FromImage(picture, BitmapKind::Colour);
  }
  *colour = CutToLargest(std::move(*colour), cut);
  *mask = CutToLargest(std::move(*mask), cut);
  return *colour != nullptr;
}

}  // namespace tav::paint
