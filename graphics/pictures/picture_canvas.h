#pragma once
// The pictures that image operations work on: a colour bitmap, perhaps a mask, a hot spot
// and a size, as a phase holds them, but without the heap. Both programs change pictures
// through these units (picture_transforms.h, picture_painting.h); here are the types, the
// pixel access they share, and the three operations the others build on: clearing,
// cropping and trimming to the content.
//
// Invariants:
// - A view never owns its bitmaps and is never drawn on; every operation that changes a
//   picture makes new bitmaps and leaves the view's as they were.
// - A picture an operation makes has a colour bitmap of exactly width x height pixels
//   and, when it has a mask, a monochrome mask of the same size: 1 (white) transparent,
//   0 (black) opaque. A view may be of any kind of bitmap (a monochrome or indexed picture
//   is read through its colours); only its top-left width x height pixels are read, and
//   pixels beyond its bitmaps read as opaque black.
// - Colours are compared as RGB values: on our direct-colour display a colour draws as
//   itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/raster/raster_bitmap.h"

namespace tav {

// The largest side of a picture that comes out of trimming (and of a phase).
inline constexpr int kMaxPictureSide = 255;

// A colour of the operations: the RGB it paints into the colour bitmap, and whether the
// pixels it paints are transparent (then black or white lies under the mask).
struct PaintColour {
  ColorRef rgb = 0;
  bool transparent = false;
  friend bool operator==(const PaintColour&, const PaintColour&) = default;
};

struct PictureView {
  const Bitmap* colour = nullptr;
  const Bitmap* mask = nullptr;  // null: opaque
  int hotX = 0, hotY = 0, width = 0, height = 0;
  // A picture with no colour bitmap is the empty image.
  bool HasBitmaps() const { return colour != nullptr; }
};

struct Picture {
  std::unique_ptr<Bitmap> colour;
  std::unique_ptr<Bitmap> mask;
  int hotX = 0, hotY = 0, width = 0, height = 0;
  PictureView View() const { return {colour.get(), mask.get(), hotX, hotY, width, height}; }
};

// How the bitmaps of new pictures are made; an empty function stands for the raster
// engine's plain maker. The program's makers collect the heap and try again.
struct PictureMakers {
  std::function<std::unique_ptr<Bitmap>(int, int)> colour;
  std::function<std::unique_ptr<Bitmap>(int, int)> mono;
  std::unique_ptr<Bitmap> Colour(int width, int height) const;
  std::unique_ptr<Bitmap> Mono(int width, int height) const;
};

// What an operation did: left the picture as it was (nothing is made), made a new one,
// came to the empty image, or failed for want of a bitmap.
enum class PictureOutcome { kUnchanged, kChanged, kEmpty, kFailed };

// Reads a view's pixels as pixel words (0xFFrrggbb) and its mask bits. It keeps the
// rows' addresses, so that reading a pixel costs no call into the bitmap.
class PictureReader {
 public:
  explicit PictureReader(const PictureView& view);
  int width() const { return width_; }
  int height() const { return height_; }
  bool HasMask() const { return maskBits_ != nullptr; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Inside the picture only.
  uint32_t Pixel(int x, int y) const {
    return x < colourWidth_ && y < colourHeight_
               ? reinterpret_cast<const uint32_t*>(colourBits_ + static_cast<ptrdiff_t>(y) * colourStride_)[x]
               : kOpaqueAlpha;
  }
  bool Transparent(int x, int y) const {
    return maskBits_ && x < maskWidth_ && y < maskHeight_ &&
           ((maskBits_[static_cast<ptrdiff_t>(y) * maskStride_ + (x >> 3)] >> (7 - (x & 7))) & 1);
  }

 private:
  std::unique_ptr<Bitmap> converted_;
  std::unique_ptr<Bitmap> convertedMask_;
  const uint8_t* colourBits_ = nullptr;
  const uint8_t* maskBits_ = nullptr;
  ptrdiff_t colourStride_ = 0, maskStride_ = 0;
  int colourWidth_ = 0, colourHeight_ = 0, maskWidth_ = 0, maskHeight_ = 0;
  int width_, height_;
};

// Mask bits of a monochrome bitmap: true is 1, transparent.
inline bool MaskBit(const Bitmap& mask, int x, int y) { return (mask.Row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
inline void SetMaskBit(Bitmap& mask, int x, int y, bool transparent) {
  uint8_t& byte = mask.Row(y)[x >> 3];
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  byte = static_cast<uint8_t>(transparent ? byte | bit : byte & ~bit);
}
inline uint32_t PixelWord(ColorRef rgb) { return PixelOfColour(rgb); }

// A new picture of the size, cleared as below. False when a bitmap cannot be made.
bool MakeClearedPicture(int width, int height, const PaintColour& background, bool wantMask,
                        const PictureMakers& makers, Picture* out);
// Clearing: the colour bitmap takes the background colour; when there is no mask and
// the background is transparent (or a mask is wanted) a mask is made; the mask is white
// where the background is transparent, else black. False when no mask can be made.
bool ClearPicture(Picture& picture, const PaintColour& background, bool wantMask, const PictureMakers& makers);
// A copy of the view as a picture of its own (colour bitmap and mask).
bool DuplicatePicture(const PictureView& view, const PictureMakers& makers, Picture* out);
// Gives a picture without a mask an all-opaque one.
bool EnsureMask(Picture& picture, const PictureMakers& makers);

// The part x1..x2 x y1..y2 (inclusive; it may reach beyond the picture) as a new picture:
// what lies outside the view is background, with a mask when the view had one or the
// background is transparent (the view's own pixels opaque in it when it had none); the
// hot spot moves with the content.
bool CropPicture(const PictureView& view, int x1, int y1, int x2, int y2, const PaintColour& background,
                 const PictureMakers& makers, Picture* out);

// Cuts the picture to the box of its content: every pixel that is not of the background
// colour with the background's transparency (a pixel without a mask is opaque). The box
// is at most 255 x 255, from the first column and row with content; a picture with no
// content, or whose box is all of it, is cut to its first 255 columns and rows when it is
// larger. kUnchanged when nothing is cut.
PictureOutcome TrimToContent(const PictureView& view, const PaintColour& background, const PictureMakers& makers,
                             Picture* out);

// The top-left width x height part of a bitmap as a new bitmap of that size and kind
// (the rest, beyond the old one, black). Null when none can be made.
std::unique_ptr<Bitmap> CropBitmap(const Bitmap& bitmap, int width, int height, const PictureMakers& makers);

}  // namespace tav
