// Logo source files: loading and saving a 5 MB file of 10,000 procedures, as a teacher's
// collection of lessons may grow to. Each must take well under a second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_setup.h"
#include "core/data/values.h"
#include "core/heap/catch_point.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/interpreter_units.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/source_files.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/run_state.h"
#include "core/services/text_output.h"
#include "core/syntax/reader.h"
#include "platform/host_path.h"

namespace tav {
namespace {

// Times running a generated source file into an emptied workspace, and writing such a workspace
// out again. Both benchmarks share one Workspace object, which starts the interpreter, holds the
// input file and removes the files at the end. The load also reports what it cost the heap; the
// save reports the size of its output.
constexpr int kProcedures = 10000;

// One procedure of about 500 bytes: inputs, arithmetic, lists, control and a long line.
std::string Procedure(int n) {
  // The number keeps the procedure names distinct. For n = 100 the title is "to lesson100 :size
  // :angle", the second line adds 100, and the output line holds 100 % 97 = 3.
  std::string name = "lesson" + std::to_string(n);
  return "to " + name + " :size :angle\r\n"
         "make \"total :size * :angle + " + std::to_string(n) + "\r\n"
         "if :total > 100 [print [the total is large] stop]\r\n"
         "repeat 4 [forward :size right :angle make \"total :total - 1]\r\n"
         "print (list \"alpha \"beta :total [gamma delta [epsilon zeta] eta])\r\n"
         "make \"words [one two three four five six seven eight nine ten eleven twelve]\r\n"
         "if equal? first :words \"one [print sentence [first word] first :words]\r\n"
         "print [this lesson draws a square and counts what it has drawn so far]\r\n"
         "output (sum :size :angle " + std::to_string(n % 97) + " [not a number] 3.25)\r\n"
         "end\r\n\r\n";
}

struct Workspace {
  std::string folder;
  ByteString file;

  // The folder must exist before the lessons are written into it.
  Workspace() {
    bench::StartInterpreter(256u << 20);
    folder = bench::StartInWorkFolder();
    file = bench::WriteLessons(folder, kProcedures, Procedure);
  }
  // Both files go before the folder, as rmdir needs it empty. When only the load has run there is
  // no saved.lgo, and that remove fails without effect.
  ~Workspace() {
    std::remove((folder + "/lessons.lgo").c_str());
    std::remove((folder + "/saved.lgo").c_str());
    rmdir(folder.c_str());
  }
};

Workspace& TheWorkspace() {
  // Built on the first call, which both benchmarks make before their timed loops, and destroyed at
  // normal exit.
  static Workspace workspace;
  return workspace;
}

void BM_LoadSourceFile(benchmark::State& state) {
  Workspace& w = TheWorkspace();
  // The first three are sums over all rounds; inUse keeps only the last reading.
  uint64_t collections = 0, inPlace = 0, allocated = 0, inUse = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EraseWholeWorkspace();
    BigClean();
    // Read after BigClean, so that its own work is not counted as part of the load.
    const HeapStats before = GetHeapStats();
    state.ResumeTiming();
    RunSourceFile(w.file);
    if (ErrorState.ErrorCode) state.SkipWithError("the file did not load");
    state.PauseTiming();
    const HeapStats after = GetHeapStats();
    collections += after.collections - before.collections;
    inPlace += after.collectionsInPlace - before.collectionsInPlace;
    allocated += after.allocationCounter - before.allocationCounter;
    inUse = after.memoryInUse;
    // The library expects a running timer both at the next PauseTiming and when it ends the loop,
    // so each round must finish with timing resumed.
    state.ResumeTiming();
  }
  state.counters["procedures"] = kProcedures;
  // Per load: how many collections it took (and how many of them were in place), and how
  // many bytes of cells it allocated.
  const double loads = static_cast<double>(state.iterations());
  state.counters["collections"] = static_cast<double>(collections) / loads;
  state.counters["in_place"] = static_cast<double>(inPlace) / loads;
  // With 5 loads, a sum of 1,048,576,000 bytes gives 200. heap_MB below is not divided by the
  // loads, being a level and not a sum.
  state.counters["allocated_MB"] = static_cast<double>(allocated) / loads / (1 << 20);
  state.counters["heap_MB"] = static_cast<double>(inUse) / (1 << 20);
}
BENCHMARK(BM_LoadSourceFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveSourceFile(benchmark::State& state) {
  Workspace& w = TheWorkspace();
  // Starts from the file's procedures alone, whatever an earlier benchmark left behind.
  EraseWholeWorkspace();
  RunSourceFile(w.file);
  for (auto _ : state) {
    SaveLgoFile(ByteString::Ascii("saved"), 0, 0);
    if (ErrorState.ErrorCode) state.SkipWithError("the file was not saved");
  }
  // Opened at its end, so tellg gives the size in bytes; it gives -1 if the file could not be
  // opened.
  std::ifstream saved(w.folder + "/saved.lgo", std::ios::binary | std::ios::ate);
  state.counters["bytes"] = static_cast<double>(saved.tellg());
}
BENCHMARK(BM_SaveSourceFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tav
