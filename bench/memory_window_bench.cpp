// The memory window with a workspace of 10,000 procedures, as a teacher's collection of
// lessons may grow to: listing them all into an empty list, and bringing the list up to
// date after the same file was loaded again (every procedure changed, none new), each
// with the list's repaint. Each must stay well under 200 ms. For scale, loading the file
// with and without the window is measured too.
//
// The window runs on the offscreen platform.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <string>

#include "bench/bench_setup.h"
#include "core/data/values.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/interpreter_units.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/source_files.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/memory_window_services.h"
#include "core/services/run_state.h"
#include "core/services/text_output.h"
#include "core/syntax/reader.h"
#include "platform/host_path.h"
#include "platform/pump.h"
#include "workspace/memory_list_window.h"
#include "workspace/memory_window.h"

namespace tav {
namespace {

constexpr int kProcedures = 10000;

std::string Procedure(int n) {
  std::string name = "lesson" + std::to_string(n);
  return "to " + name + " :size :angle\r\n"
         "repeat 4 [forward :size right :angle]\r\n"
         "print [this lesson draws a square]\r\n"
         "end\r\n\r\n";
}

struct Setup {
  std::string folder;
  ByteString file;
  LogoMemoryWindow* memory = nullptr;

  Setup() {
    static char name[] = "memory_window_bench";
    bench::StartOffscreenQt(name);
    bench::StartInterpreter(256u << 20);
    folder = bench::StartInWorkFolder();
    file = bench::WriteLessons(folder, kProcedures, Procedure);
    memory = LogoMemoryWindow::CreateMemoryWindow(nullptr, ByteString::Ascii("Memory"));
    memory->Frame()->resize(900, 290);
    memory->Frame()->show();
    for (int i = 0; i < 5; ++i) platform::pump();
  }
  ~Setup() {
    std::remove((folder + "/lessons.lgo").c_str());
    rmdir(folder.c_str());
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// Every procedure marked as the interpreter marks a new one, or a changed one.
void MarkAll(uint16_t bits) {
  WalkNameTree(NameStore.NameTree, [bits](Value r) {
    if (GetRef(r, name_record::kProcedure)) MarkChanged(r, bits);
  });
}

void Refresh(Setup& s) {
  RefreshMemoryWindow();
  s.memory->ListWindow()->RepaintNow();
}

void BM_ListTenThousandProcedures(benchmark::State& state) {
  Setup& s = TheSetup();
  EraseWholeWorkspace();
  RunSourceFile(s.file);
  for (auto _ : state) {
    state.PauseTiming();
    s.memory->ClearMemoryWindow();
    MarkAll(kProcedureChanged | kNewProcedure);
    state.ResumeTiming();
    Refresh(s);
  }
  if (s.memory->List().Count() != kProcedures) state.SkipWithError("not every procedure was listed");
  state.counters["entries"] = s.memory->List().Count();
}
BENCHMARK(BM_ListTenThousandProcedures)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_UpdateAfterReload(benchmark::State& state) {
  Setup& s = TheSetup();
  EraseWholeWorkspace();
  RunSourceFile(s.file);
  RefreshMemoryWindow();
  for (auto _ : state) {
    state.PauseTiming();
    MarkAll(kProcedureChanged);
    state.ResumeTiming();
    Refresh(s);
  }
  if (s.memory->List().Count() != kProcedures) state.SkipWithError("the list lost entries");
}
BENCHMARK(BM_UpdateAfterReload)->Unit(benchmark::kMillisecond)->Iterations(10);

void LoadWith(benchmark::State& state, bool window) {
  Setup& s = TheSetup();
  MemoryWindowServices* installed = SetMemoryWindowServices(window ? s.memory : nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    EraseWholeWorkspace();
    RefreshMemoryWindow();
    BigClean();
    state.ResumeTiming();
    RunSourceFile(s.file);
    s.memory->ListWindow()->RepaintNow();
    if (ErrorState.ErrorCode) state.SkipWithError("the file did not load");
  }
  SetMemoryWindowServices(installed);
}

void BM_LoadWithMemoryWindow(benchmark::State& state) { LoadWith(state, true); }
void BM_LoadWithoutMemoryWindow(benchmark::State& state) { LoadWith(state, false); }
BENCHMARK(BM_LoadWithMemoryWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadWithoutMemoryWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tav
