// Pictures: drawing a masked 32 x 32 phase 100,000 times (the turtles' composition), and
// reading and writing a 1000 x 1000 BMP of 24 bits.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/data/image_phases.h"
#include "core/heap/cell_heap.h"
#include "core/heap/roots.h"
#include "frame/basic_colors.h"
#include "graphics/bitmap_files.h"
#include "graphics/shape_blit.h"
#include "platform/binary_file.h"
#include "platform/raster/raster_device.h"

namespace tav {
namespace {

// One iteration makes all of these draws, so a reported 50 ms means 0.5 microseconds a draw.
constexpr int kDraws = 100000;

std::unique_ptr<Bitmap> Picture(int width, int height) {
  auto b = Bitmap::MakeColour(width, height);
  // The unsigned products wrap modulo 2^32 and depend on x and y alone, so each run gets the same
  // varied pixels; the OR then sets the top byte of every one.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b->ColourRow(y)[x] = 0xFF000000u | static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u));
  return b;
}

void BM_DrawMaskedPhase100000Times(benchmark::State& state) {
  InitHeap();
  auto colour = Picture(32, 32);
  auto mask = Bitmap::MakeMono(32, 32);
  // Masks what lies outside a disc around (16, 16): at (16, 2) the squared distance is 196 and the
  // pixel stays, at (16, 1) it is 225 and the pixel gets mask 1 and black colour.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 16) * (x - 16) + (y - 16) * (y - 16) > 200) {
        mask->SetPixelIndex(x, y, 1);
        colour->ColourRow(y)[x] = 0xFF000000u;
      }
  Root phase(MakePhase(std::move(colour), std::move(mask), 16, 16, 32, 32));
  auto buffer = Bitmap::MakeColour(300, 300);
  DeviceContext dc(buffer.get());
  for (auto _ : state) {
    uint16_t tinted = 0;
    // 268 is 300 - 32, so both coordinates stay within 0 to 267 and the draws spread over the
    // buffer: i = 100 gives (164, 228).
    for (int i = 0; i < kDraws; ++i) BlitPhase(dc, (i * 7) % 268, (i * 13) % 268, phase, {}, &tinted);
    benchmark::DoNotOptimize(buffer->ColourRow(0)[0]);
  }
  ReleaseHeap();
}
BENCHMARK(BM_DrawMaskedPhase100000Times)->Unit(benchmark::kMillisecond);

void BM_WriteBmp1000x1000At24Bits(benchmark::State& state) {
  auto picture = Picture(1000, 1000);
  const BmpWriteOptions options = ProgramBmpWriteOptions();
  for (auto _ : state) {
    // A new empty file in memory each time, so no write builds on the bytes of the one before.
    BinaryFile file{std::vector<uint8_t>()};
    benchmark::DoNotOptimize(WriteBmpFile(file, *picture, BmpForm::kFileImage, 24, options));
  }
}
BENCHMARK(BM_WriteBmp1000x1000At24Bits)->Unit(benchmark::kMillisecond);

void BM_ReadBmp1000x1000At24Bits(benchmark::State& state) {
  auto picture = Picture(1000, 1000);
  BinaryFile file{std::vector<uint8_t>()};
  WriteBmpFile(file, *picture, BmpForm::kFileImage, 24, ProgramBmpWriteOptions());
  const BmpReadOptions options = ProgramBmpReadOptions();
  for (auto _ : state) {
    // Back to the start of the BMP, since the position is shared by the write above and every
    // read.
    file.Seek(0);
    benchmark::DoNotOptimize(ReadBmpFile(file, options));
  }
}
BENCHMARK(BM_ReadBmp1000x1000At24Bits)->Unit(benchmark::kMillisecond);

// The same through a host file, as `savebitmap` and `loadbitmap` go.
void BM_SaveAndLoadBmpFile1000x1000(benchmark::State& state) {
  auto picture = Picture(1000, 1000);
  // A writable array, because mkdtemp puts the folder's real name over the X's.
  char folder[] = "/tmp/tavrino-bench-XXXXXX";
  if (!mkdtemp(folder)) return;
  const std::string path = std::string(folder) + "/picture.bmp";
  const ByteString name = ByteString::Ascii(path);
  for (auto _ : state) {
    SaveBitmapTo(name, *picture, true, 24);
    benchmark::DoNotOptimize(LoadBitmapFrom(name));
  }
  // The picture goes first: rmdir removes only an empty folder.
  std::remove(path.c_str());
  rmdir(folder);
}
BENCHMARK(BM_SaveAndLoadBmpFile1000x1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
