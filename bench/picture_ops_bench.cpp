// Image operations on a 500 x 500 picture with a mask: turning it by an angle that is no
// quarter turn (the square of its diagonal, then the trim) and by a quarter turn, and
// scaling it up and down.

#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/pictures/picture_transforms.h"

namespace tav {
namespace {

constexpr int kSide = 500;

Picture MaskedPicture() {
  Picture p;
  p.width = p.height = kSide;
  p.colour = Bitmap::MakeColour(kSide, kSide);
  p.mask = Bitmap::MakeMono(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const bool clear = (x - 250) * (x - 250) + (y - 250) * (y - 250) > 240 * 240;
      p.colour->ColourRow(y)[x] = clear ? 0xFF000000u : 0xFF000000u | static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u));
      SetMaskBit(*p.mask, x, y, clear);
    }
  return p;
}

void Turn(benchmark::State& state, long double degrees) {
  const Picture p = MaskedPicture();
  const PictureMakers makers;
  for (auto _ : state) {
    Picture out;
    benchmark::DoNotOptimize(TurnPicture(p.View(), degrees, PaintColour{0, true}, makers, &out));
  }
}

void BM_Turn500x500By30Degrees(benchmark::State& state) { Turn(state, 30); }
BENCHMARK(BM_Turn500x500By30Degrees)->Unit(benchmark::kMillisecond);

void BM_Turn500x500By90Degrees(benchmark::State& state) { Turn(state, 90); }
BENCHMARK(BM_Turn500x500By90Degrees)->Unit(benchmark::kMillisecond);

void Scale(benchmark::State& state, int side) {
  const Picture p = MaskedPicture();
  const PictureMakers makers;
  for (auto _ : state) {
    Picture out;
    benchmark::DoNotOptimize(ScalePicture(p.View(), side, side, makers, &out));
  }
}

void BM_Scale500x500To255(benchmark::State& state) { Scale(state, 255); }
BENCHMARK(BM_Scale500x500To255)->Unit(benchmark::kMillisecond);

void BM_Scale500x500To100(benchmark::State& state) { Scale(state, 100); }
BENCHMARK(BM_Scale500x500To100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
