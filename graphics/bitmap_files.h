#pragma once
// Pictures in BMP files and on the clipboard, as the program reads and writes them: the
// BMP reader and writer (graphics/pictures/bmp_file.h) with the program's options
// ("correctbmp", "compressbmp"), its basic colours and its rule for making bitmaps (a
// failure collects the heap and tries once more), and the moves of whole pictures to
// and from a named file or the clipboard.
//
// Our display is direct-colour: copying a bitmap "through palettes" is a plain copy, and
// the clipboard's pictures carry no palette.

#include <cstdint>
#include <memory>

#include "graphics/pictures/bmp_file.h"
#include "platform/binary_file.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

BmpReadOptions ProgramBmpReadOptions();
BmpWriteOptions ProgramBmpWriteOptions();

// One BMP file image at the file's position; null on failure, and at once while the
// program's graphic objects run out. May collect the heap.
std::unique_ptr<Bitmap> ReadProgramBmp(BinaryFile& file);
// The bitmap in the form at the depth; the bytes written, 0 on failure.
uint64_t WriteProgramBmp(BinaryFile& file, const Bitmap& bitmap, BmpForm form, int bits);

// The picture of the named BMP file, or of the clipboard for its pseudo name
// (IsClipboardName, core/primitives/redirection.h); null when
// there is none. May collect the heap.
std::unique_ptr<Bitmap> LoadBitmapFrom(const ByteString& name);
// Writes the bitmap as a BMP file image at the depth: with `replace` as the whole file
// (the old one stays until the new one is complete), otherwise appended to the file
// (made when missing; a failed append is cut off again). For the clipboard's pseudo name
// the picture goes to the clipboard. The bytes written (1 for the clipboard), 0 on
// failure.
uint64_t SaveBitmapTo(const ByteString& name, const Bitmap& bitmap, bool replace, int bits);

// The pictures of a phase in a project file, two BMP file images in a row: the picture
// at the depth of "maximagecolourbits" and, when there is one, the mask at 1 bit. The
// bytes written for the picture; 0 when either write fails.
uint64_t WritePhaseBmps(BinaryFile& file, const Bitmap& colour, const Bitmap* mask);
// Reads them back: the picture and, when `maskSize` is not 0, the mask that follows it
// (made monochrome). False when the picture, or an announced mask, is not read.
bool ReadPhaseBmps(BinaryFile& file, uint64_t maskSize, std::unique_ptr<Bitmap>* colour,
                   std::unique_ptr<Bitmap>* mask);

// A copy of the bitmap as the display holds it; null for none or when none can be made.
std::unique_ptr<Bitmap> CopyBitmapThroughPalettes(const Bitmap* bitmap);

}  // namespace tav
