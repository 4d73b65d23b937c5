// The editor control with a 10,000-line text: opening it (filled piece by piece as the
// file editor does, then painted), typing at its end, and scrolling through it by lines
// and by pages. Each iteration is one step a user waits for, painting included; the
// window runs on the offscreen platform with the interpreter's primitive names, so the
// colouring looks every word up as it does in the program.
//
// The text is "fd 1" and the like, 4 to 6 bytes a line: 10,000 lines of that fill most of
// the 65,022 bytes an editor holds, so every line walk runs over the largest text there
// can be.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_setup.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "frame/logo_application.h"
#include "platform/pump.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "workspace/logo_proc_window.h"

namespace tav {
namespace {

constexpr int kLines = 10000;

// One Qt application and interpreter for the whole run.
void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  static char name[] = "editor_bench";
  bench::StartOffscreenQt(name);
  bench::StartNames();
}

// The lines of a program of short steps, in pieces of about 1 KB as a file is read.
std::vector<ByteString> Pieces() {
  static const char* const kSteps[] = {"fd 1", "rt 9", "pu", "pd", "bk 2", "lt 45", "ht", "st"};
  std::vector<ByteString> pieces;
  std::string piece;
  for (int i = 0; i < kLines; ++i) {
    piece += kSteps[i % 8];
    piece += "\r\n";
    if (piece.size() >= 1024) {
      pieces.push_back(ByteString(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(ByteString(piece));
  return pieces;
}

// The slowest steps, beside the mean that the library reports: the 99th percentile and
// the longest one.
class StepClock {
 public:
  class Step {
   public:
    explicit Step(StepClock& clock) : clock_(clock), start_(std::chrono::steady_clock::now()) {}
    ~Step() {
      if (skipped_) return;
      clock_.steps_.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
    }
    void Skip() { skipped_ = true; }

   private:
    StepClock& clock_;
    std::chrono::steady_clock::time_point start_;
    bool skipped_ = false;
  };
  void Report(benchmark::State& state) {
    if (steps_.empty()) return;
    std::sort(steps_.begin(), steps_.end());
    state.counters["p99_ms"] = steps_[steps_.size() * 99 / 100];
    state.counters["longest_ms"] = steps_.back();
  }

 private:
  std::vector<double> steps_;
};

class EditorBench {
 public:
  EditorBench() {
    StartOnce();
    app_ = LogoApplication::Create("tavrino-editor-bench", ByteString::Ascii("Tavrelius Logo"), false);
    editor_ = std::make_unique<LogoProcWindow>(nullptr, ByteString::Ascii("Bench"), 0, 0, 640, 480);
    editor_->SetupWindow();
    editor_->Show();
    Settle();
  }
  ~EditorBench() {
    editor_.reset();
    app_.reset();
    platform::pump();
  }
  LogoProcWindow& Editor() { return *editor_; }
  void Open(const std::vector<ByteString>& pieces) {
    editor_->ClearText();
    for (const ByteString& piece : pieces) editor_->AppendText(piece);
    editor_->FinishText(false);
    editor_->ResetCaret(false);
    editor_->RepaintNow();
  }
  // A message through the window's queue, handled and painted as the pump does it.
  void Send(uint32_t code, intptr_t wParam, intptr_t lParam = 0) {
    platform::PostMessage(editor_.get(), code, wParam, lParam);
    platform::pump();
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) platform::pump();
  }

 private:
  std::unique_ptr<LogoApplication> app_;
  std::unique_ptr<LogoProcWindow> editor_;
};

void BM_OpenText(benchmark::State& state) {
  EditorBench bench;
  const std::vector<ByteString> pieces = Pieces();
  StepClock clock;
  for (auto _ : state) {
    StepClock::Step step(clock);
    bench.Open(pieces);
  }
  clock.Report(state);
  state.counters["lines"] = bench.Editor().GetLineCount();
}

void BM_TypeAtTheEnd(benchmark::State& state) {
  EditorBench bench;
  const std::vector<ByteString> pieces = Pieces();
  bench.Open(pieces);
  bench.Send(platform::kWmKeyDown, platform::kVkEnd, platform::kKeyControl);
  const char* const typed = "repeat 4 [fd 10 rt 90]";
  int i = 0;
  StepClock clock;
  for (auto _ : state) {
    StepClock::Step step(clock);
    // A line of typing, then Enter; the text is opened afresh before it runs out of room.
    char c = typed[i++];
    if (c == 0) {
      c = 13;
      i = 0;
    }
    bench.Send(platform::kWmChar, static_cast<uint8_t>(c));
    if (bench.Editor().Model().Buffer().End() > 64000 && c == 13) {
      state.PauseTiming();
      step.Skip();
      bench.Open(pieces);
      bench.Send(platform::kWmKeyDown, platform::kVkEnd, platform::kKeyControl);
      state.ResumeTiming();
    }
  }
  clock.Report(state);
}

// Times `step` on an editor opened on the pieces, once an iteration.
template <typename Step>
void TimeSteps(benchmark::State& state, Step step) {
  EditorBench bench;
  bench.Open(Pieces());
  StepClock clock;
  for (auto _ : state) {
    StepClock::Step timed(clock);
    step(bench);
  }
  clock.Report(state);
}

void BM_ScrollByLines(benchmark::State& state) {
  TimeSteps(state, [](EditorBench& bench) {
    if (bench.Editor().Model().firstLine >= bench.Editor().Model().lastFirstLine) {
      bench.Send(platform::kWmVScroll, platform::kSbTop);
    } else {
      bench.Send(platform::kWmVScroll, platform::kSbLineDown);
    }
  });
}

void BM_PageDownWithTheCaret(benchmark::State& state) {
  TimeSteps(state, [](EditorBench& bench) {
    if (bench.Editor().Model().caretLine >= kLines - bench.Editor().Model().visibleLines) {
      bench.Send(platform::kWmKeyDown, platform::kVkHome, platform::kKeyControl);
    } else {
      bench.Send(platform::kWmKeyDown, platform::kVkNext);
    }
  });
}

void BM_ThumbToTheMiddleAndBack(benchmark::State& state) {
  bool middle = false;
  TimeSteps(state, [&middle](EditorBench& bench) {
    middle = !middle;
    bench.Send(platform::kWmVScroll, platform::kSbThumbPosition, middle ? kLines / 2 : 0);
  });
}

BENCHMARK(BM_OpenText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAtTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollByLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDownWithTheCaret)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbToTheMiddleAndBack)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
