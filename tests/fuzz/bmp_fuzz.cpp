// Fuzz target of the BMP reader. The input is taken as a BMP file image (read with the
// table repair of "correctbmp" when its length is odd, so both ways are fuzzed); whatever
// the reader accepts must stay inside what it announced (a bitmap no larger than the
// reader's limit, the file's place no further than its end), and a small picture must
// write back at every depth into bytes that the reader takes again with the same size.
// Refusals are fine; the sanitizers catch the rest.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame/basic_colors.h"
#include "graphics/pictures/bmp_file.h"
#include "platform/binary_file.h"
#include "tests/pictures/picture_support.h"

namespace {

constexpr int64_t kWrittenBackPixels = 1 << 14;

using tav::picture_test::BasicTable;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav;
  BinaryFile file{std::vector<uint8_t>(data, data + size)};
  BmpReadOptions read;
  read.correctTables = (size & 1) != 0;
  read.defaultColours = BasicTable();
  std::unique_ptr<Bitmap> bitmap = ReadBmpFile(file, read);
  if (file.Position() > size) std::abort();
  if (!bitmap) return 0;
  if (int64_t{bitmap->width()} * bitmap->height() > kMaxBmpPixels) std::abort();
  if (int64_t{bitmap->width()} * bitmap->height() > kWrittenBackPixels) return 0;
  BmpWriteOptions write;
  write.compress = true;
  write.basicColours = write.defaultColours = BasicTable();
  for (int bits : {1, 4, 8, 24}) {
    BinaryFile out{std::vector<uint8_t>()};
    if (WriteBmpFile(out, *bitmap, BmpForm::kFileImage, bits, write) == 0) std::abort();
    out.Seek(0);
    std::unique_ptr<Bitmap> again = ReadBmpFile(out, read);
    if (!again || again->width() != bitmap->width() || again->height() != bitmap->height()) std::abort();
    if (out.Position() != out.Size()) std::abort();
  }
  return 0;
}
