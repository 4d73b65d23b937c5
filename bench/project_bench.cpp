// Project files: saving and loading a project of 1,000 procedures, 100 turtles and 20
// images of 100 x 100 pixels (with masks), through a file on disk, in the program's
// graphics (a drawing area on the offscreen platform). The load starts from an empty
// workspace with the first turtle alone, as opening a project does after its reset.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_setup.h"
#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/data/values.h"
#include "core/heap/cell_heap.h"
#include "core/heap/catch_point.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_name_records.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/primitives/workspace_erasing.h"
#include "core/services/project_file_services.h"
#include "core/syntax/procedure_definition.h"
#include "core/syntax/reader.h"
#include "graphics/graph_window.h"
#include "graphics/project_pictures.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_primitives.h"
#include "graphics/turtle_selection.h"
#include "graphics/turtle_tell.h"
#include "core/services/turtle_selection.h"
#include "platform/host_path.h"
#include "workspace/project_file_reader.h"
#include "workspace/project_file_writer.h"
#include "workspace/project_files.h"

namespace tav {
namespace {

// Both benchmarks fill the workspace with MakeProject and time only SaveProjectFile or
// LoadProjectFile, on one file in a temporary folder. Each calls StartOnce first, because the
// names, the window, the turtles and the folder must be set up before a project can be built. The
// load benchmark writes the file itself before its loop, so either one can run without the other.
constexpr int kProcedures = 1000, kTurtles = 100, kImages = 20, kSide = 100;

LogoGraphWindow* gWindow = nullptr;
// Stays empty when mkdtemp fails, and the exit handler then removes nothing.
std::string gFolder;

// The library may call a benchmark function several times while it settles the iteration count, so
// the static flag keeps the set-up to the first call.
void StartOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  static char name[] = "project_bench";
  bench::StartOffscreenQt(name);
  bench::StartNames(64u << 20);
  SetCatchPointExists(true);
  InitTurtleMotionUnit();
  InstallTurtleSelection();
  InstallTurtlePrimitives();
  gWindow = new LogoGraphWindow(nullptr, nullptr, false);
  InitTurtleGraphics();
  gWindow->SetAreaSize(640, 480, false, false);
  InstallProjectPictures();
  InstallProjectFiles();
  // A writable array, since mkdtemp puts the folder's real name over the six X characters.
  char folder[] = "/tmp/tavrino-bench-XXXXXX";
  if (mkdtemp(folder)) gFolder = folder;
  // The project file and its folder go when the benchmark ends.
  std::atexit([] {
    if (gFolder.empty()) return;
    // The file goes first: rmdir removes only an empty folder.
    std::remove((gFolder + "/bench.lgp").c_str());
    rmdir(gFolder.c_str());
  });
}

Value Picture(int seed) {
  auto colour = Bitmap::MakeColour(kSide, kSide);
  auto mask = Bitmap::MakeMono(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Clear outside a disc around (50, 50). At x = 50, y = 1 gives 49 * 49 = 2401 and is clear,
      // while y = 2 gives 2304 and is drawn.
      const bool clear = (x - 50) * (x - 50) + (y - 50) * (y - 50) > 2400;
      mask->SetPixelIndex(x, y, clear);
      // The products wrap as unsigned numbers, and the OR keeps the top byte at FF whatever they
      // give. The seed changes the low bits, so images of different seeds differ inside the disc.
      colour->ColourRow(y)[x] = clear ? 0xFF000000u : 0xFF000000u | static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u) ^ seed);
    }
  RootedList phases;
  phases.push_back(MakePhase(std::move(colour), std::move(mask), 50, 50, kSide, kSide));
  return MakeImage(phases);
}

// A name of the prefix and number (appended, not "literal" + string: GCC 12 warns
// wrongly about that form at -O3).
ByteString Numbered(const char* prefix, int i) {
  std::string name(prefix);
  name += std::to_string(i);
  return ByteString::Ascii(name);
}

void MakeProject() {
  EraseWholeWorkspace();
  RootedList images;
  for (int i = 0; i < kImages; ++i) {
    images.push_back(Picture(i));
    SetVariable(Numbered("image", i), images[i]);
  }
  for (int i = 0; i < kProcedures; ++i) {
    const std::string n = std::to_string(i);
    // ListFirst below takes off the outer brackets, leaving the input list and the body lines. For
    // i = 7 the last line is [if :size > 10 [step7 :size / 2]]. The procedures are only defined
    // here, not run, so count7 needs no value.
    Root text(ParseLine(ByteString::Ascii("[[size] [repeat 4 [fd :size rt 90]] [make \"count" + n + " :count" + n +
                                          " + 1] [if :size > 10 [step" + n + " :size / 2]]]")));
    DefineProcedure(Numbered("step", i), ListFirst(text));
  }
  for (int i = 0; i < kTurtles; ++i) {
    TurtleSpec spec;
    spec.name = Numbered("t", i);
    // Homes run from (-150, -100) for t0 to (147, 98) for t99.
    spec.homeX = i * 3 - 150;
    spec.homeY = i * 2 - 100;
    Value t = MakeTurtle(spec);
    // The turtles share the 20 images: t0, t20, t40, t60 and t80 all get images[0].
    if (t) SetRef(t, turtle::kShape, images[i % kImages]);
  }
}

ByteString ProjectFile() { return DosName(gFolder + "/bench.lgp"); }

void BM_SaveProject(benchmark::State& state) {
  StartOnce();
  MakeProject();
  for (auto _ : state) {
    SaveProjectFile(ProjectFile(), kSaveProject, 0x07F7, 0, false);
    if (ErrorState.ErrorCode) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state) {
  StartOnce();
  MakeProject();
  // Written once, outside the timing; every round reads this same file.
  SaveProjectFile(ProjectFile(), kSaveProject, 0x07F7, 0, false);
  for (auto _ : state) {
    state.PauseTiming();
    // The workspace and turtles of the round before must go first, so that the load brings
    // everything from the file. MakeFirstTurtle has to follow EraseAllTurtles, and BigClean comes
    // after the erasing so that its work stays out of the measured time.
    EraseWholeWorkspace();
    EraseAllTurtles();
    MakeFirstTurtle();
    ResetActiveChain();
    BigClean();
    state.ResumeTiming();
    LoadProjectFile(ProjectFile(), kProjectApplySettings, 0);
    if (ErrorState.ErrorCode) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
