/*
 * Makes new pictures out of views: blank, copied, cropped or trimmed to what stands out from a
 * background. PictureReader brings a view down to plain 32-bit rows and mask bits; the operations
 * read their source through it and write into bitmaps from PictureMakers. Trimming only finds a
 * box and leaves the copying to CropPicture, which in turn starts from MakeClearedPicture. The
 * functions that fill `out` do so as their last step, so a failure leaves it untouched.
 */
#include "graphics/pictures/picture_canvas.h"

#include <algorithm>

#include "graphics/pictures/picture_mask.h"

namespace tav {

std::unique_ptr<Bitmap> PictureMakers::Colour(int width, int height) const {
  return colour ? colour(width, height) : Bitmap::MakeColour(width, height);
}

std::unique_ptr<Bitmap> PictureMakers::Mono(int width, int height) const {
  return mono ? mono(width, height) : Bitmap::MakeMono(width, height);
}

// Width and height come from the view, not from its bitmaps: a view 20 wide over a bitmap 16 wide
// reads columns 16 to 19 as opaque black. The row addresses point into the view's bitmaps or the
// copies held here, so the view's bitmaps must outlive the reader.
PictureReader::PictureReader(const PictureView& view)
    : width_(std::max(view.width, 0)), height_(std::max(view.height, 0)) {
  const Bitmap* colour = view.colour;
  const Bitmap* mask = view.mask;
  // Pictures of other kinds are read through a colour copy; they are rare (monochrome
  // pictures from files), and a copy keeps every read below one plain row access.
  if (colour && !colour->IsColour()) {
    converted_ = Bitmap::FromImage(colour->ToImage(), BitmapKind::Colour);
    colour = converted_.get();
  }
  if (!colour) {
    width_ = height_ = 0;
    return;
  }
  colourBits_ = colour->Row(0);
  colourStride_ = colour->BytesPerLine();
  colourWidth_ = colour->width();
  colourHeight_ = colour->height();
  if (mask && !mask->IsMono()) {
    // MakeMask takes its bitmap over, and the view does not own its mask, so a clone goes in.
    std::unique_ptr<Bitmap> copy = mask->Clone();
    convertedMask_ = copy ? MakeMask(std::move(copy)) : nullptr;
    mask = convertedMask_.get();
  }
  if (mask) {
    maskBits_ = mask->Row(0);
    maskStride_ = mask->BytesPerLine();
    maskWidth_ = mask->width();
    maskHeight_ = mask->height();
  }
}

// Works in place. An existing mask stays even when neither the background nor wantMask calls for
// one; it is then painted black.
bool ClearPicture(Picture& picture, const PaintColour& background, bool wantMask, const PictureMakers& makers) {
  picture.colour->Fill(background.rgb);
  if (!picture.mask && (background.transparent || wantMask)) {
    picture.mask = makers.Mono(picture.colour->width(), picture.colour->height());
    if (!picture.mask) return false;
  }
  if (picture.mask) picture.mask->Fill(background.transparent ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
  return true;
}

bool MakeClearedPicture(int width, int height, const PaintColour& background, bool wantMask,
                        const PictureMakers& makers, Picture* out) {
  Picture p;
  p.width = width;
  p.height = height;
  p.colour = makers.Colour(width, height);
  if (!p.colour || !ClearPicture(p, background, wantMask, makers)) return false;
  *out = std::move(p);
  return true;
}

bool DuplicatePicture(const PictureView& view, const PictureMakers& makers, Picture* out) {
  PictureReader in(view);
  Picture p;
  p.hotX = view.hotX;
  p.hotY = view.hotY;
  p.width = in.width();
  p.height = in.height();
  p.colour = makers.Colour(p.width, p.height);
  if (!p.colour) return false;
  if (in.HasMask()) {
    p.mask = makers.Mono(p.width, p.height);
    if (!p.mask) return false;
  }
  for (int y = 0; y < p.height; ++y) {
    uint32_t* row = p.colour->ColourRow(y);
    for (int x = 0; x < p.width; ++x) row[x] = in.Pixel(x, y);
    if (p.mask)
      for (int x = 0; x < p.width; ++x) SetMaskBit(*p.mask, x, y, in.Transparent(x, y));
  }
  *out = std::move(p);
  return true;
}

// The new bitmap is not filled here: it is all opaque only if the maker hands it over with zero
// bits.
bool EnsureMask(Picture& picture, const PictureMakers& makers) {
  if (picture.mask) return true;
  picture.mask = makers.Mono(picture.colour->width(), picture.colour->height());
  return picture.mask != nullptr;
}

// With x1 = -2 and x2 = 9 the result is 12 wide, view column 0 lands in column 2, and a hot spot
// at 3 moves to 5.
bool CropPicture(const PictureView& view, int x1, int y1, int x2, int y2, const PaintColour& background,
                 const PictureMakers& makers, Picture* out) {
  PictureReader in(view);
  Picture p;
  if (!MakeClearedPicture(x2 - x1 + 1, y2 - y1 + 1, background, in.HasMask(), makers, &p)) return false;
  p.hotX = view.hotX - x1;
  p.hotY = view.hotY - y1;
  const int fromX = std::max(x1, 0), fromY = std::max(y1, 0);
  const int toX = std::min(x2, in.width() - 1), toY = std::min(y2, in.height() - 1);
  for (int y = fromY; y <= toY; ++y) {
    uint32_t* row = p.colour->ColourRow(y - y1);
    for (int x = fromX; x <= toX; ++x) {
      row[x - x1] = in.Pixel(x, y);
      // A mask made here for a picture without one keeps the picture's pixels opaque.
      if (p.mask) SetMaskBit(*p.mask, x - x1, y - y1, in.Transparent(x, y));
    }
  }
  *out = std::move(p);
  return true;
}

PictureOutcome TrimToContent(const PictureView& view, const PaintColour& background, const PictureMakers& makers,
                             Picture* out) {
  PictureReader in(view);
  const int w = in.width(), h = in.height();
  const uint32_t back = PixelWord(background.rgb);
  // A pixel of the background's colour is still content when its transparency differs.
  auto content = [&](int x, int y) { return in.Pixel(x, y) != back || in.Transparent(x, y) != background.transparent; };
  auto columnHas = [&](int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
      if (content(x, y)) return true;
    return false;
  };
  auto rowHas = [&](int y, int left, int right) {
    for (int x = left; x <= right; ++x)
      if (content(x, y)) return true;
    return false;
  };
  int left = 0;
  while (left < w && !columnHas(left, 0, h - 1)) ++left;
  bool found = left < w;
  int right = -1, top = 0, bottom = -1;
  if (found) {
    // The limit counts from the first column with content: with left = 10 in a picture 400 wide,
    // the search for the right edge starts at 264. Rows are then judged by the columns kept, so
    // content further right does not hold a row in the box.
    right = std::min(left + kMaxPictureSide - 1, w - 1);
    while (right > left && !columnHas(right, 0, h - 1)) --right;
    while (top < h && !rowHas(top, left, right)) ++top;
    bottom = std::min(top + kMaxPictureSide - 1, h - 1);
    while (bottom > top && !rowHas(bottom, left, right)) --bottom;
  }
  const bool whole = found && left == 0 && top == 0 && right == w - 1 && bottom == h - 1;
  if (found && !whole) {
    return CropPicture(view, left, top, right, bottom, background, makers, out) ? PictureOutcome::kChanged
                                                                                : PictureOutcome::kFailed;
  }
  // A box that is the whole picture has at most 255 on a side, so only a picture without content
  // can still be too large here.
  if (w > kMaxPictureSide || h > kMaxPictureSide) {
    const int cutW = std::min(w, kMaxPictureSide), cutH = std::min(h, kMaxPictureSide);
    return CropPicture(view, 0, 0, cutW - 1, cutH - 1, background, makers, out) ? PictureOutcome::kChanged
                                                                                : PictureOutcome::kFailed;
  }
  return PictureOutcome::kUnchanged;
}

std::unique_ptr<Bitmap> CropBitmap(const Bitmap& bitmap, int width, int height, const PictureMakers& makers) {
  std::unique_ptr<Bitmap> cut = makers.Colour(width, height);
  if (!cut) return nullptr;
  PictureReader in(PictureView{&bitmap, nullptr, 0, 0, bitmap.width(), bitmap.height()});
  // Pixels beyond the old bitmap are not written, so they keep what the maker put there.
  const int w = std::min(width, in.width()), h = std::min(height, in.height());
  for (int y = 0; y < h; ++y) {
    uint32_t* row = cut->ColourRow(y);
    for (int x = 0; x < w; ++x) row[x] = in.Pixel(x, y);
  }
  return cut;
}

}  // namespace tav
