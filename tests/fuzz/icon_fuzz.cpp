// Fuzz target of the icon and picture-pair readers, which take the icons and button
// pictures out of project files. The input is read as a BMP pair three ways: the pair,
// its icon, and its picture on a colour; the three must agree on whether the bytes are a
// pair. What is accepted must stay inside the reader's limits (a monochrome mask, no more
// pixels than allowed, the place no further than the end), and a picture of icon size
// must write back as an icon file of exactly the announced length. Refusals are fine; the
// sanitizers catch the rest.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame/basic_colors.h"
#include "graphics/pictures/icon_file.h"
#include "platform/binary_file.h"
#include "tests/pictures/picture_support.h"

namespace {

using tav::picture_test::BasicTable;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  const std::vector<uint8_t> bytes(data, data + size);
  BmpReadOptions read;
  read.correctTables = (size & 1) != 0;
  read.defaultColours = BasicTable();

  BinaryFile pair{std::vector<uint8_t>(bytes)};
  std::unique_ptr<Bitmap> colour, mask;
  const bool ok = ReadBmpPair(pair, read, &colour, &mask);
  if (pair.Position() > size) std::abort();
  if (ok) {
    if (!colour || !mask || !mask->IsMono()) std::abort();
    if (int64_t{colour->width()} * colour->height() > kMaxBmpPixels) std::abort();
    if (colour->width() == kIconSide && colour->height() == kIconSide) {
      BmpWriteOptions write;
      write.basicColours = write.defaultColours = BasicTable();
      BinaryFile out{std::vector<uint8_t>()};
      const Bitmap* iconMask = mask->width() == kIconSide && mask->height() == kIconSide ? mask.get() : nullptr;
      if (!WriteIconFile(out, *colour, iconMask, write)) std::abort();
      if (out.Size() != kIconFileHeaderSize + kIconImageBytes) std::abort();
    }
  }

  BinaryFile icon{std::vector<uint8_t>(bytes)};
  const QImage image = ReadBmpPairAsIcon(icon, read);
  if (ok != !image.isNull()) std::abort();

  BinaryFile face{std::vector<uint8_t>(bytes)};
  std::unique_ptr<Bitmap> onColour = ReadBmpPairOnColour(face, Rgb(0xC0, 0xC0, 0xC0), read, PictureMakers());
  if (ok != (onColour != nullptr)) std::abort();
  return 0;
}
