#pragma once
// Screens in files: the paper of the drawing area saved to and loaded from BMP files, the
// clipboard and the screens of project files, and single pictures saved and loaded as
// BMP files. A name is a full name in the program's form (completed by the caller), the
// clipboard's pseudo name, or, for screens, "#", a number and a project file, which the
// project-file unit reads and writes (core/services/project_file_services.h).
//
// Invariants:
// - The paper is replaced only by a picture that was read: a load that fails leaves the
//   drawing as it was. (A project file that holds no such screen but whose page settings
//   were applied gives a blank paper, as a new page does.)
// - A paper that a picture replaces takes the picture's size; a monochrome picture
//   becomes a colour paper of black and white.
// - Every bitmap made here for a save or a load is gone again when the call returns,
//   except the picture `LoadBitmapPair` hands back.
//
// The depth of written screens and pictures is the option "maxbmpcolourbits".

#include <cstdint>
#include <memory>

#include "platform/binary_file.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

// Writes the bitmap, or the whole paper for null, as a BMP file image at the file's
// position. True when bytes were written.
bool WriteScreenBmp(BinaryFile& file, const Bitmap* bitmap);
// Reads a BMP file image at the file's position into the paper (after a collection the
// picture is read once more from its start when the first read failed). True when a
// picture was read.
bool ReadScreenBmp(BinaryFile& file);

// The whole paper into the named file (replacing it), onto the clipboard, or as a new
// screen of a project file.
bool SaveWholeScreen(const ByteString& name);
// The paper's rectangle left..right x top..bottom (area pixels, inclusive) the same way;
// error 9 when no bitmap of its size can be made.
bool SaveScreenArea(int left, int top, int right, int bottom, const ByteString& name);

// Loads a picture onto the paper. At a point (x, y), the picture's part that falls
// into width x height from there is drawn on the paper and the window, a monochrome
// picture with `colour` (a colour value) for its black; true when there was a picture,
// even when none of it was seen. Otherwise the picture becomes the whole paper (a
// failed first read is tried once more after a collection); true when it did.
bool LoadScreenBmp(int x, int y, int width, int height, const ByteString& name, uint32_t colour, bool atPoint);

// The picture of a BMP file or of the clipboard, without a mask; null when there is none.
std::unique_ptr<Bitmap> LoadBitmapPair(const ByteString& name);
// A picture and its mask (null: opaque) as one BMP file (replacing it) or onto the
// clipboard, its transparent pixels white. True when written.
bool SaveImagePhaseBmp(const ByteString& name, const Bitmap& colour, const Bitmap* mask);

}  // namespace tav
