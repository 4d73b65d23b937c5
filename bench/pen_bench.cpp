// The pen and the fill through the turtle primitives, as a drawing lesson uses them, on a
// graphics window of the offscreen platform with a drawing area of 1100 x 800 pixels:
// - `fill` of the corridor of a square spiral whose outside is 1000 x 700 pixels (the
//   flood has to follow the corridor round and round), the turtle hidden and shown;
// - 10,000 lines of 300 pixels with a pen 10 pixels wide.
// The fill must take under 50 ms, the lines under a second.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_setup.h"
#include "core/codes/primitive_codes.h"
#include "core/data/numbers.h"
#include "core/data/values.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/interpreter_units.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/services/run_state.h"
#include "core/services/text_output.h"
#include "core/syntax/reader.h"
#include "graphics/graph_window.h"
#include "graphics/logo_colour.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_primitives.h"
#include "platform/host_application.h"

namespace tav {
namespace {

constexpr int kAreaWidth = 1100, kAreaHeight = 800;
constexpr int kSpiralWidth = 1000, kSpiralHeight = 700, kCorridor = 12;
constexpr int kLines = 10000;

void Primitive(uint16_t code) { (void)DispatchTurtlePrimitive(code, 0); }
void Primitive(uint16_t code, int32_t n) {
  PushOperand(IntegerWord(n));
  (void)DispatchTurtlePrimitive(code, 1);
}
void Primitive(uint16_t code, int32_t a, int32_t b) {
  PushOperand(IntegerWord(a));
  PushOperand(IntegerWord(b));
  (void)DispatchTurtlePrimitive(code, 2);
}

// An interpreter with the turtle primitives and a graphics window of its own.
class Drawing {
 public:
  Drawing() {
    bench::UseOffscreenQt();
    platform::PrepareQtPlatform();
    app_ = std::make_unique<platform::HostApplication>(argc_, argv_);
    bench::StartInterpreter();
    NoteRunState(kRunIdle);
    InitTurtleMotionUnit();
    // The window's own parts: without them a new area size leaves the turtles' centre
    // where the window's first size put it.
    InstallGraphWindowParts();
    InstallTurtlePrimitives();
    window_ = std::make_unique<LogoGraphWindow>(nullptr, nullptr, false);
    InitTurtleGraphics();
    window_->SetAreaSize(kAreaWidth, kAreaHeight, false, false);
    window_->PlaceGraphWindow(kAreaWidth + 2, kAreaHeight + 2, false, false);
    Primitive(kCodeClearScreen);
  }
  ~Drawing() {
    window_.reset();
    ReleaseHeap();
  }

 private:
  int argc_ = 1;
  char name_[12] = "pen_bench";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<platform::HostApplication> app_;
  std::unique_ptr<LogoGraphWindow> window_;
};

// A square spiral inwards from the outside's top left corner, each turn the corridor
// narrower by its width, in window mode with the pen of width 1.
void DrawSpiral() {
  Primitive(kCodeWindow);
  Primitive(kCodePenUp);
  Primitive(kCodeSetXY, -kSpiralWidth / 2, kSpiralHeight / 2);
  Primitive(kCodePenDown);
  Primitive(kCodeSetHeading, 90);
  int width = kSpiralWidth, height = kSpiralHeight;
  Primitive(kCodeForward, width);
  for (int side = 0; width > 0 && height > 0; ++side) {
    Primitive(kCodeRight, 90);
    if (side % 2 == 0) {
      Primitive(kCodeForward, height);
      width -= kCorridor;
    } else {
      Primitive(kCodeForward, width);
      height -= kCorridor;
    }
  }
  // Into the corridor, just inside the outside's top edge.
  Primitive(kCodePenUp);
  Primitive(kCodeSetXY, 0, kSpiralHeight / 2 - kCorridor / 2);
  Primitive(kCodeSetFillMode, 1);
}

void FillSpiral(benchmark::State& state, bool shown) {
  Drawing drawing;
  DrawSpiral();
  Primitive(shown ? kCodeShowTurtle : kCodeHideTurtle);
  int colour = 2;
  for (auto _ : state) {
    // Each round fills the corridor anew in the other colour.
    colour = colour == 2 ? 14 : 2;
    Primitive(kCodeSetFillColour, colour);
    Primitive(kCodeFill);
  }
  // The corridor's far end, the middle of the spiral, took the last colour.
  const uint32_t middle = GraphWindow->paper().PixelColour(kAreaWidth / 2 - 1, kAreaHeight / 2 - 1);
  if (ErrorState.ErrorCode || middle != kBasicColourValue + static_cast<uint32_t>(colour)) state.SkipWithError("the fill failed");
}

void BM_FillSpiralCorridor1000x700(benchmark::State& state) { FillSpiral(state, false); }
BENCHMARK(BM_FillSpiralCorridor1000x700)->Unit(benchmark::kMillisecond);

void BM_FillSpiralCorridor1000x700TurtleShown(benchmark::State& state) { FillSpiral(state, true); }
BENCHMARK(BM_FillSpiralCorridor1000x700TurtleShown)->Unit(benchmark::kMillisecond);

void BM_TenThousandLinesOfWidth10(benchmark::State& state) {
  Drawing drawing;
  Primitive(kCodeSetPenWidth, 10);
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) {
      Primitive(kCodeForward, 300);
      Primitive(kCodeRight, 91);
    }
  }
  if (ErrorState.ErrorCode) state.SkipWithError("a line failed");
}
BENCHMARK(BM_TenThousandLinesOfWidth10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
