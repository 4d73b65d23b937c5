/*
 * Joins a colour picture and its mask into one image or one stretch of a file, and takes such
 * pairs apart again. The writers put the picture first and the mask directly after it, and the
 * pair reader relies on that order, as nothing in the file tells the two apart. Both functions
 * that build something from a pair go through that one reader, so they fail under the same
 * conditions.
 */
#include "graphics/pictures/icon_file.h"

#include "graphics/pictures/picture_mask.h"

namespace tav {
namespace {

constexpr int kIconColourBits = 4;
constexpr uint8_t kIconColours = 16;

// A missing mask, or a place outside a smaller mask, counts as opaque.
bool MaskedAt(const Bitmap* mask, int x, int y) { return mask && mask->Contains(x, y) && MaskBit(*mask, x, y); }

// A monochrome mask of the size in which every pixel is opaque.
std::unique_ptr<Bitmap> OpaqueMask(int width, int height) { return Bitmap::MakeMono(width, height); }

}  // namespace

QImage MakeIconImage(const Bitmap& colour, const Bitmap* mask) {
  QImage icon(colour.width(), colour.height(), QImage::Format_ARGB32);
  if (icon.isNull()) return icon;
  for (int y = 0; y < colour.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(icon.scanLine(y));
    for (int x = 0; x < colour.width(); ++x) {
      const uint32_t pixel = PixelOfColour(colour.Pixel(x, y));
      // The comparison leaves out the alpha byte, so black is recognised by its colour alone; 0
      // clears the alpha as well.
      row[x] = MaskedAt(mask, x, y) && (pixel & 0x00FFFFFF) == 0 ? 0u : pixel;
    }
  }
  return icon;
}

bool WriteIconFile(BinaryFile& file, const Bitmap& picture, const Bitmap* mask, const BmpWriteOptions& options) {
  // The header promises 16 colours: a monochrome picture is written through a colour copy.
  std::unique_ptr<Bitmap> copy;
  // The writer never uses more bits than the bitmap has. At 1 bit a 32 x 32 picture would take 40
  // + 8 + 128 = 176 bytes instead of 40 + 64 + 512 = 616, and the size and offsets promised in the
  // header would no longer hold.
  if (!picture.IsColour()) {
    copy = Bitmap::FromImage(picture.ToImage(), BitmapKind::Colour);
    if (!copy) return false;
  }
  const Bitmap& colour = copy ? *copy : picture;
  std::unique_ptr<Bitmap> made;
  if (!mask) {
    made = OpaqueMask(kIconSide, kIconSide);
    if (!made) return false;
    mask = made.get();
  }
  bool ok = file.WriteU16(0) && file.WriteU16(1) && file.WriteU16(1);
  ok = ok && file.WriteU8(kIconSide) && file.WriteU8(kIconSide) && file.WriteU8(kIconColours) && file.WriteU8(0);
  ok = ok && file.WriteU16(0) && file.WriteU16(0) && file.WriteU32(kIconImageBytes) &&
       file.WriteU32(kIconFileHeaderSize);
  ok = ok && WriteBmpFile(file, colour, BmpForm::kIconImage, kIconColourBits, options) != 0;
  // Rows only, without headers or table: 32 rows of 4 bytes complete the promised 744.
  ok = ok && WriteBmpFile(file, *mask, BmpForm::kBitsOnly, 1, options) != 0;
  return ok && !file.Failed();
}

bool WriteBmpPair(BinaryFile& file, const Bitmap& colour, const Bitmap* mask, int bits,
                  const BmpWriteOptions& options) {
  std::unique_ptr<Bitmap> made;
  if (!mask) {
    made = OpaqueMask(colour.width(), colour.height());
    if (!made) return false;
    mask = made.get();
  }
  return WriteBmpFile(file, colour, BmpForm::kFileImage, bits, options) != 0 &&
         WriteBmpFile(file, *mask, BmpForm::kFileImage, 1, options) != 0;
}

bool ReadBmpPair(BinaryFile& file, const BmpReadOptions& options, std::unique_ptr<Bitmap>* colour,
                 std::unique_ptr<Bitmap>* mask) {
  std::unique_ptr<Bitmap> picture = ReadBmpFile(file, options);
  if (!picture) return false;
  // The first read leaves the file right after its bits, which is where the mask begins. The
  // results are handed over only once both exist, so a failure leaves the caller's pointers as
  // they were.
  std::unique_ptr<Bitmap> bits = MakeMask(ReadBmpFile(file, options));
  if (!bits) return false;
  *colour = std::move(picture);
  *mask = std::move(bits);
  return true;
}

QImage ReadBmpPairAsIcon(BinaryFile& file, const BmpReadOptions& options) {
  std::unique_ptr<Bitmap> colour, mask;
  if (!ReadBmpPair(file, options, &colour, &mask)) return QImage();
  return MakeIconImage(*colour, mask.get());
}

std::unique_ptr<Bitmap> ReadBmpPairOnColour(BinaryFile& file, ColorRef colour, const BmpReadOptions& options,
                                            const PictureMakers& makers) {
  std::unique_ptr<Bitmap> picture, mask;
  if (!ReadBmpPair(file, options, &picture, &mask)) return nullptr;
  std::unique_ptr<Bitmap> face = makers.Colour(picture->width(), picture->height());
  if (!face) return nullptr;
  const uint32_t under = PixelOfColour(colour);
  for (int y = 0; y < face->height(); ++y) {
    uint32_t* row = face->ColourRow(y);
    // The colours are combined bit by bit, so the given colour shows unchanged only under black:
    // 0xC0C0C0 stays so over black but turns white over a white pixel in the transparent part.
    for (int x = 0; x < face->width(); ++x)
      row[x] = (MaskedAt(mask.get(), x, y) ? under : kOpaqueAlpha) | PixelOfColour(picture->Pixel(x, y));
  }
  return face;
}

}  // namespace tav
