// The image files of the image editor's screen test, through the main program's own
// picture units:
//   paint_file_check make FILE    writes an image of three phases (narrow, masked, wide)
//   paint_file_check same A B     succeeds when both files hold the same phases
//   paint_file_check solid FILE RRGGBB   writes one phase of 40 x 40 in that colour
//   paint_file_check white FILE   writes an image of one white 20 x 12 phase
//   paint_file_check line FILE X0 X1 Y
//                                 succeeds when the file's one phase is white but for
//                                 black pixels X0..X1 of row Y
//   paint_file_check pattern FILE X Y W H RRGGBB
//                                 succeeds when the file's one phase holds, at its top left,
//                                 the W x H pixels of the screen pattern (screen_pattern.h)
//                                 from (X, Y), and RRGGBB everywhere else

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/pictures/lgw_format.h"
#include "platform/binary_file.h"
#include "screen_pattern.h"

namespace {

using namespace tav;

// A colour ramp that differs by seed, so phases written in the wrong order do not compare equal.
// For seed 1 the pixel (1, 1) is red 29 + 70 = 99, green 13, blue 40. Red and green wrap at 256;
// blue is not masked, so the seed must stay at 6 or below to keep it within a byte.
std::unique_ptr<Bitmap> Picture(int w, int h, int seed) {
  auto b = Bitmap::MakeColour(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, Rgb((x * 29 + seed * 70) & 0xFF, (y * 13) & 0xFF, seed * 40));
  return b;
}

// Returns the program's exit code, 0 for success. The order is fixed: Begin on the created file,
// the phases, Commit, then Close.
int Make(const char* path) {
  BinaryFile file;
  if (!file.Create(path)) return 1;
  LgwWriter writer;
  if (!writer.Begin(file)) return 1;
  auto a = Picture(16, 16, 1), b = Picture(24, 12, 2), c = Picture(70, 8, 3);
  auto mask = Bitmap::MakeMono(24, 12);
  // Sets index 1 in the four leftmost columns and 0 in the rest.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x) mask->SetPixelIndex(x, y, x < 4);
  // Same compares the colour pixels whatever the mask says, so those under the four masked columns
  // get a plain black instead of the ramp.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 4; ++x) b->SetPixel(x, y, Rgb(0, 0, 0));
  BmpWriteOptions o;
  // The chain stops at the first append that fails, and Commit is then not reached. The third
  // phase passes a negative number, -150, so signed values go through the file as well.
  bool ok = writer.AppendPhase(1, 2, 16, 16, a.get(), nullptr, 24, o) &&
            writer.AppendPhase(5, 6, 24, 12, b.get(), mask.get(), 24, o) &&
            writer.AppendPhase(-150, 3, 70, 8, c.get(), nullptr, 24, o) && writer.Commit();
  // The result of Close counts too, so a failure on closing turns up in the exit code.
  return ok && file.Close() ? 0 : 1;
}

int Solid(const char* path, const char* colour) {
  const unsigned long rgb = std::strtoul(colour, nullptr, 16);
  BinaryFile file;
  if (!file.Create(path)) return 1;
  LgwWriter writer;
  if (!writer.Begin(file)) return 1;
  auto b = Bitmap::MakeColour(40, 40);
  // Splits RRGGBB: FF8000 gives red 255, green 128, blue 0. Red is whatever lies above the low 16
  // bits, so the argument must have no more than six digits.
  b->Fill(Rgb(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)));
  const bool ok = writer.AppendPhase(0, 0, 40, 40, b.get(), nullptr, 24, BmpWriteOptions()) && writer.Commit();
  return ok && file.Close() ? 0 : 1;
}

// Two absent bitmaps are equal, and an absent one never equals a present one. A phase without a
// mask therefore matches only another without one.
bool Same(const Bitmap* a, const Bitmap* b) {
  if ((a == nullptr) != (b == nullptr)) return false;
  if (a == nullptr) return true;
  // Must come before the loops, which use a's size to read from b as well.
  if (a->width() != b->width() || a->height() != b->height()) return false;
  for (int y = 0; y < a->height(); ++y)
    for (int x = 0; x < a->width(); ++x)
      if (a->Pixel(x, y) != b->Pixel(x, y)) return false;
  return true;
}

// Loads the whole file into memory and appends its phases to the vector. On false the vector may
// hold the phases read so far and an unfinished last one, so callers must not use it then.
bool Read(const char* path, std::vector<LgwPhase>* phases) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  BinaryFile file(std::move(bytes));
  LgwReader reader(file, BmpReadOptions());
  uint16_t count = 0;
  if (!reader.ReadCount(&count)) return false;
  for (int i = 0; i < count; ++i) {
    // The phase is added first and filled in place, so a failed read leaves it in the vector.
    phases->emplace_back();
    if (!reader.ReadPhase(&phases->back())) return false;
  }
  return true;
}

int Compare(const char* a, const char* b) {
  std::vector<LgwPhase> pa, pb;
  if (!Read(a, &pa) || !Read(b, &pb)) {
    std::fprintf(stderr, "a file does not read\n");
    return 1;
  }
  // Equal counts are needed before the loop, which indexes both lists with one number.
  if (pa.size() != pb.size()) {
    std::fprintf(stderr, "%zu phases against %zu\n", pa.size(), pb.size());
    return 1;
  }
  for (size_t i = 0; i < pa.size(); ++i) {
    const LgwPhase &x = pa[i], &y = pb[i];
    if (x.hotX != y.hotX || x.hotY != y.hotY || x.width != y.width || x.height != y.height ||
        !Same(x.colour.get(), y.colour.get()) || !Same(x.mask.get(), y.mask.get())) {
      // Phases are numbered from 1 in the message, and the comparison ends at the first that
      // differs.
      std::fprintf(stderr, "phase %zu differs\n", i + 1);
      return 1;
    }
  }
  return 0;
}

int White(const char* path) {
  BinaryFile file;
  if (!file.Create(path)) return 1;
  LgwWriter writer;
  auto white = Bitmap::MakeColour(20, 12);
  white->Fill(Rgb(255, 255, 255));
  const bool ok = writer.Begin(file) && writer.AppendPhase(0, 0, 20, 12, white.get(), nullptr, 24, BmpWriteOptions()) &&
                  writer.Commit();
  return ok && file.Close() ? 0 : 1;
}

int Line(const char* path, int x0, int x1, int row) {
  std::vector<LgwPhase> phases;
  // A phase without a colour bitmap is refused here too, since the bitmap is dereferenced below.
  if (!Read(path, &phases) || phases.size() != 1 || !phases[0].colour) {
    std::fprintf(stderr, "the file does not hold one phase\n");
    return 1;
  }
  const Bitmap& b = *phases[0].colour;
  int wrong = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      // Both ends are included: 3 to 6 means four black pixels. With x0 above x1, or a row outside
      // the picture, no pixel is expected to be black and an all-white phase passes.
      const bool black = y == row && x >= x0 && x <= x1;
      if (b.Pixel(x, y) != (black ? Rgb(0, 0, 0) : Rgb(255, 255, 255))) {
        // Each wrong pixel is counted, but only the first ten are printed.
        if (++wrong <= 10) std::fprintf(stderr, "pixel %d,%d is %06X\n", x, y, static_cast<unsigned>(b.Pixel(x, y)));
      }
    }
  return wrong == 0 ? 0 : 1;
}

int Pattern(const char* path, int left, int top, int w, int h, const char* colour) {
  const unsigned long rgb = std::strtoul(colour, nullptr, 16);
  const ColorRef ground = Rgb(static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
  std::vector<LgwPhase> phases;
  if (!Read(path, &phases) || phases.size() != 1 || !phases[0].colour) {
    std::fprintf(stderr, "the file does not hold one phase\n");
    return 1;
  }
  const Bitmap& b = *phases[0].colour;
  // A larger phase is allowed; the part beyond w x h must then be the ground colour.
  if (b.width() < w || b.height() < h) {
    std::fprintf(stderr, "the phase is %d x %d, smaller than the picture\n", b.width(), b.height());
    return 1;
  }
  int wrong = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      // The picture's pixel (0, 0) corresponds to (left, top) on the screen. With left 100 and top
      // 50, pixel (2, 3) is compared with the pattern at (102, 53).
      const test_support::PatternColour c = test_support::ScreenPatternAt(left + x, top + y);
      const ColorRef want = x < w && y < h ? Rgb(c.red, c.green, c.blue) : ground;
      // The count goes up only when the colours differ, because && skips its right side otherwise.
      if (b.Pixel(x, y) != want && ++wrong <= 10)
        std::fprintf(stderr, "pixel %d,%d is %06X, not %06X\n", x, y, static_cast<unsigned>(b.Pixel(x, y)),
                     static_cast<unsigned>(want));
    }
  return wrong == 0 ? 0 : 1;
}

}  // namespace

// argc includes the program's name, so "same A B" makes 4. A known word with the wrong number of
// arguments falls through to the usage text and exit code 2, which keeps a wrong call apart from a
// failed check, 1.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) return Make(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "same") == 0) return Compare(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "solid") == 0) return Solid(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "white") == 0) return White(argv[2]);
  // atoi gives 0 for text that is not a number, so a mistyped coordinate is taken as 0 and not
  // reported.
  if (argc == 6 && std::strcmp(argv[1], "line") == 0)
    return Line(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (argc == 8 && std::strcmp(argv[1], "pattern") == 0)
    return Pattern(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), argv[7]);
  std::fprintf(stderr,
               "usage: paint_file_check make FILE | same A B | solid FILE RRGGBB | white FILE | line FILE X0 X1 Y |"
               " pattern FILE X Y W H RRGGBB\n");
  return 2;
}
