/*
 * Ties the BMP reader and writer to the program's settings and moves whole pictures between files,
 * the clipboard and memory. Loading and saving branch first on the clipboard's pseudo name; the
 * file branches and the phase functions all pass through ReadProgramBmp and WriteProgramBmp. Those
 * two collect the options anew at each call, so a changed setting counts from the next picture on.
 */
#include "graphics/bitmap_files.h"

#include "core/heap/graphic_objects.h"
#include "core/primitives/logo_options.h"
#include "core/primitives/redirection.h"
#include "frame/basic_colors.h"
#include "graphics/logo_colour.h"
#include "graphics/pictures/picture_mask.h"
#include "platform/clipboard_data.h"
#include "platform/host_path.h"
#include "platform/safe_save.h"

namespace tav {
BmpReadOptions ProgramBmpReadOptions() {
  BmpReadOptions o;
  o.correctTables = LogoOptions.correctBmp != 0;
  for (int i = 0; i < 16; ++i) o.defaultColours[i] = BasicColors[i];
  // The reader gets its bitmaps through these callbacks, so the retry after a failed creation
  // applies inside it too.
  o.makeColour = [](int w, int h) { return CreateCompatibleBitmapRetry(w, h); };
  o.makeMono = [](int w, int h) { return CreateBitmapRetry(w, h, 1); };
  return o;
}

BmpWriteOptions ProgramBmpWriteOptions() {
  BmpWriteOptions o;
  o.compress = LogoOptions.compressBmp != 0;
  for (int i = 0; i < 16; ++i) {
    o.basicColours[i] = BasicColourRgb(i);
    o.defaultColours[i] = BasicColors[i];
  }
  return o;
}

std::unique_ptr<Bitmap> ReadProgramBmp(BinaryFile& file) {
  // Tested before anything is read, so the file position has not moved when this returns null.
  if (GdiResourcesLow()) return nullptr;
  return ReadBmpFile(file, ProgramBmpReadOptions());
}

uint64_t WriteProgramBmp(BinaryFile& file, const Bitmap& bitmap, BmpForm form, int bits) {
  return WriteBmpFile(file, bitmap, form, bits, ProgramBmpWriteOptions());
}

std::unique_ptr<Bitmap> LoadBitmapFrom(const ByteString& name) {
  if (IsClipboardName(name)) {
    QImage picture = ClipboardPicture();
    if (picture.isNull()) return nullptr;
    // Qt's two one-bit formats differ only in bit order, and both become a mono bitmap; other
    // formats become colour.
    const bool mono = picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB;
    return CreateWithRetry([&] { return Bitmap::FromImage(picture, mono ? BitmapKind::Mono : BitmapKind::Colour); });
  }
  BinaryFile file;
  if (!file.OpenRead(HostPath(name))) return nullptr;
  return ReadProgramBmp(file);
}

uint64_t SaveBitmapTo(const ByteString& name, const Bitmap& bitmap, bool replace, int bits) {
  if (IsClipboardName(name)) {
    std::unique_ptr<Bitmap> copy = CopyBitmapThroughPalettes(&bitmap);
    return copy && SetClipboardPicture(copy->ToImage()) ? 1 : 0;
  }
  const std::string path = HostPath(name);
  if (replace) {
    // The image is completed in memory first, so when the writer fails the file on disk has not
    // been touched.
    BinaryFile memory{std::vector<uint8_t>()};
    const uint64_t written = WriteProgramBmp(memory, bitmap, BmpForm::kFileImage, bits);
    const std::vector<uint8_t>& bytes = memory.Bytes();
    if (written == 0 || !SaveFileSafely(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
      return 0;
    return written;
  }
  BinaryFile file;
  if (!file.OpenUpdate(path)) return 0;
  // The old length is both the place to append and the point to cut back to: if a 1000-byte file's
  // append fails, it is truncated to 1000 again.
  const uint64_t end = file.Size();
  file.Seek(end);
  const uint64_t written = WriteProgramBmp(file, bitmap, BmpForm::kFileImage, bits);
  if (written == 0) file.Truncate(end);
  // The bytes count as written only when the close succeeds too.
  return file.Close() ? written : 0;
}

uint64_t WritePhaseBmps(BinaryFile& file, const Bitmap& colour, const Bitmap* mask) {
  const uint64_t written = WriteProgramBmp(file, colour, BmpForm::kFileImage, LogoOptions.imageColourBits);
  if (written == 0) return 0;
  if (mask && WriteProgramBmp(file, *mask, BmpForm::kFileImage, LogoOptions.imageColourBits) == 0) return 0;
  // The mask's bytes are left out of the result: a picture of 500 bytes and a mask of 100 return
  // 500.
  return written;
}

bool ReadPhaseBmps(BinaryFile& file, uint64_t maskSize, std::unique_ptr<Bitmap>* colour,
                   std::unique_ptr<Bitmap>* mask) {
  // Emptied first, so a false result or a phase without a mask never leaves the caller's earlier
  // mask in place.
  mask->reset();
  *colour = ReadProgramBmp(file);
  if (!*colour) return false;
  // The size serves only as a yes or no; the mask is read from where the picture's read left the
  // file.
  if (maskSize == 0) return true;
  *mask = MakeMask(ReadProgramBmp(file));
  return *mask != nullptr;
}

std::unique_ptr<Bitmap> CopyBitmapThroughPalettes(const Bitmap* bitmap) {
  if (!bitmap) return nullptr;
  return CreateWithRetry([&] { return bitmap->Clone(); });
}

}  // namespace tav
