#pragma once
// Icons and picture pairs: a phase's picture and mask as an icon the windows show, as an
// icon file (.ico), and as two BMP file images in a row, the form in which project files
// keep their pictures and icons (graphics/pictures/bmp_file.h).
//
// The icon file holds one 32 x 32 picture in 16 colours (little-endian):
//   0   reserved 0, type 1 (icon), count 1                              (3 x 16 bits)
//   6   width 32, height 32, colours 16, reserved 0                     (4 bytes)
//   10  planes 0, bit count 0                                           (2 x 16 bits)
//   14  bytes of the picture 744, its offset 22                         (2 x 32 bits)
//   22  the picture as an icon image at 4 bits (info header with the height 64, table,
//       rows), then the mask's rows at 1 bit, the mask being the AND image
// 744 = 40 + 64 + 512 + 128: the header, 16 table entries, 32 rows of 16 bytes, 32 rows
// of 4 bytes. The header states that size whatever the picture is; callers give 32 x 32.
//
// An icon is an ARGB picture: where the mask is transparent over a black pixel it is
// transparent. A screen cannot be inverted under a window's icon, so a pixel that would
// invert the screen (transparent but not black) shows its colour.
//
// Readers check every size against the bytes present (the BMP reader's rules): a pair
// that is cut short or malformed is a failure (null), never a half-read picture.

#include <QImage>
#include <memory>

#include "graphics/pictures/bmp_file.h"
#include "graphics/pictures/picture_canvas.h"
#include "platform/binary_file.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

inline constexpr int kIconSide = 32;
inline constexpr uint32_t kIconFileHeaderSize = 22;
inline constexpr uint32_t kIconImageBytes = 744;

// The icon of a picture and its mask (null: opaque), of the picture's size. Null image
// when none can be made.
QImage MakeIconImage(const Bitmap& colour, const Bitmap* mask);

// Writes the icon file at the file's position; a missing mask is all opaque. False when
// the write fails.
bool WriteIconFile(BinaryFile& file, const Bitmap& colour, const Bitmap* mask, const BmpWriteOptions& options);

// Writes the picture at `bits` and then the mask at 1 bit as two BMP file images; a
// missing mask is written as an all-opaque one of the picture's size. False when a
// write fails.
bool WriteBmpPair(BinaryFile& file, const Bitmap& colour, const Bitmap* mask, int bits,
                  const BmpWriteOptions& options);

// Reads two BMP file images in a row, the second made into a mask.
bool ReadBmpPair(BinaryFile& file, const BmpReadOptions& options, std::unique_ptr<Bitmap>* colour,
                 std::unique_ptr<Bitmap>* mask);
// The icon of the next pair; a null image on failure.
QImage ReadBmpPairAsIcon(BinaryFile& file, const BmpReadOptions& options);
// The next pair as one picture whose transparent part is the colour (a button's face on
// its button); null on failure.
std::unique_ptr<Bitmap> ReadBmpPairOnColour(BinaryFile& file, ColorRef colour, const BmpReadOptions& options,
                                            const PictureMakers& makers);

}  // namespace tav
