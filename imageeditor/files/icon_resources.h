#pragma once
// Icons out of files: an icon file (.ico) and the icon resources of programs and
// libraries of both kinds the editor meets, the older NE form and the PE form.
//
// A file's icons are counted as the window system counts them: an icon file holds one
// icon (its pictures are sizes of it); a program or library holds one icon per icon
// group. Of each icon the picture nearest to 32 x 32 is taken (the deepest of equal
// ones), and made 32 x 32 as the window system draws an icon.
//
// The result of an icon is its picture drawn on white (the working colour) and its mask
// (bit 1 where the icon is transparent or inverts). Every offset, count and size of the
// file is checked against the bytes present before anything is allocated or read; a file
// that breaks any rule gives no icons, never a half-read one.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/binary_file.h"
#include "platform/raster/raster_bitmap.h"

namespace tav::paint {

struct IconPicture {
  std::unique_ptr<Bitmap> colour;  // 32 x 32, on white
  std::unique_ptr<Bitmap> mask;    // 32 x 32 monochrome, 1 transparent
};

inline constexpr int kMaxIconsRead = 350;

// All icons of the file, at most `limit`; empty when it holds none or breaks a rule. The
// file is read only where its directories and the chosen pictures lie, never whole.
std::vector<IconPicture> ReadIcons(BinaryFile& file, int limit = kMaxIconsRead);
// The same of a file's bytes.
std::vector<IconPicture> ReadIcons(const std::vector<uint8_t>& bytes, int limit = kMaxIconsRead);

// One icon image (a BITMAPINFOHEADER with its doubled height, colour table, XOR and AND
// rows), drawn 32 x 32. False when the bytes are no such image.
bool DecodeIconImage(const uint8_t* data, size_t size, IconPicture* icon);

}  // namespace tav::paint
