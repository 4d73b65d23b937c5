#pragma once
// BMP file images: the one reader and writer of device-independent pictures, for image
// files, screens, project pictures, lessons and icons. A BMP may stand alone in a file or
// lie inside a larger one: both work at the file's position and measure every offset of
// the image from there.
//
// The layout (little-endian): a 14-byte file header ("BM", file size, 0, offset of the
// pixel bits), a 40-byte info header (size 40, width, height, planes, bits per pixel,
// compression, size of the bits, resolutions, colours used, colours important), a table
// of blue, green, red, 0 for depths 1, 4 and 8, then the rows, bottom row first, each
// padded to a multiple of 4 bytes, or run-length coded (graphics/pictures/bmp_rle.h).
//
// Invariants of the reader: every count, size and offset of the headers is checked
// against the bytes present before anything is allocated for it, and any failed check is
// the reader's one failure (null); it never reads outside the file and leaves no
// half-made bitmap behind. It accepts depths 1, 4, 8 and 24, uncompressed or coded
// (RLE8 with 8 bits, RLE4 with 4), a positive width and height whose product is at most
// kMaxBmpPixels, a table of at most 2^bits entries (entries beyond are skipped), and
// leaves the file right after the bits the header counts. Of coded bits it holds no more
// than any coding of the picture needs (two bytes a pixel, two a row, two for the end),
// however many the header counts. A picture of 1 bit that takes one
// plane is read as a monochrome bitmap, whose pixels follow the nearer of black and
// white of their table colours; any other as a colour bitmap.
//
// Invariants of the writer: it writes exactly the bytes a reader of the headers, the
// table and the declared bits consumes, and answers that count (0 on failure). The
// display has no palette, so: 1 bit writes black and white with each pixel the nearer
// of the two; 4 bits writes the 16 basic colours in basic-colour order with each pixel
// the nearest of them (so the dark 0xBF colours come back as they were); 8 bits builds
// its own table (the 16 basic colours, then each new colour in the order the rows are
// written, the nearest entry once 256 are taken); 24 bits writes the pixels as they are.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/binary_file.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

// The most pixels a picture read may have (4096 × 4096); a larger one is refused.
inline constexpr int64_t kMaxBmpPixels = int64_t{1} << 24;
inline constexpr uint32_t kBmpInfoHeaderSize = 40;
inline constexpr uint32_t kBmpFileHeaderSize = 14;

using BasicColourTable = std::array<ColorRef, 16>;

// What the pictures read out of one file may make in all. A picture first earns
// `perByte` pixels for each byte it holds (its headers, the table entries read and the
// bits it decodes: all of them uncoded, a coded picture's up to its end-of-picture code),
// then its pixels are taken off `left`; and no more than `ceiling` pixels are made in all,
// whatever was earned. So bytes that make no pixel (a coded picture's after its end, a
// gap before the bits, padding around the pictures) earn nothing.
struct PictureBudget {
  uint64_t left = 0;
  uint64_t perByte = 0;
  uint64_t ceiling = 0;
  // Earns for `bytes`, then takes `pixels`; false (nothing taken) when they do not fit.
  bool Take(uint64_t pixels, uint64_t bytes) {
    left += perByte * bytes;
    if (pixels > left || pixels > ceiling) return false;
    left -= pixels;
    ceiling -= pixels;
    return true;
  }
};

struct BmpReadOptions {
  // "correctbmp": a 4-bit table of only zeros becomes the 16 basic colours, a 1-bit one
  // gets white as its second entry.
  bool correctTables = false;
  BasicColourTable defaultColours{};
  // Makers of the bitmaps (width, height); null for the plain makers of the engine.
  std::function<std::unique_ptr<Bitmap>(int, int)> makeColour;
  std::function<std::unique_ptr<Bitmap>(int, int)> makeMono;
  // When set, the budget of the pictures read: a picture it cannot pay for is refused
  // before it is made.
  PictureBudget* budget = nullptr;
};

enum class BmpForm : int {
  kFileImage = 0,  // everything
  kIconImage = 1,  // no file header, the height field 64, never coded
  kBitsOnly = 2,   // the rows alone, never coded
};

struct BmpWriteOptions {
  // "compressbmp": code 4-bit file images of more than 1000 pixels when that is smaller.
  bool compress = false;
  // The basic colours as the display shows them, and their default values, which start
  // the own table of 8-bit pictures.
  BasicColourTable basicColours{};
  BasicColourTable defaultColours{};
};

// One BMP file image at the file's position, all of it (its pixels too) before `end`;
// null on any fault.
std::unique_ptr<Bitmap> ReadBmpFile(BinaryFile& file, const BmpReadOptions& options, uint64_t end = UINT64_MAX);

// Writes the bitmap at the file's position in the form at min(bits, the bitmap's depth)
// (1, 4 or 8, anything else 24); the bytes written, 0 on failure.
uint64_t WriteBmpFile(BinaryFile& file, const Bitmap& bitmap, BmpForm form, int bits, const BmpWriteOptions& options);

// Bytes of one row: ((width × bits + 31) div 32) × 4, in 64 bits.
inline uint64_t BmpRowBytes(int64_t width, int bits) { return static_cast<uint64_t>((width * bits + 31) / 32) * 4; }

}  // namespace tav
