// The image editor: opening an image of 350 phases of 64 x 64 (each with a mask), which
// must take less than 100 ms, and the editor's start to its first paint (the window made,
// an image read, the window shown and painted), which must take less than 300 ms. The
// window runs on the offscreen platform.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/pictures/lgw_format.h"
#include "imageeditor/colour_model.h"
#include "imageeditor/editor_dialogs.h"
#include "imageeditor/paint_files.h"
#include "imageeditor/paint_texts.h"
#include "imageeditor/paint_window.h"
#include "platform/backed_widget.h"
#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "platform/pump.h"

namespace tav::paint {
namespace {

// An image of 350 phases of 64 x 64, every one masked, as a host file.
const std::string& ImageFile() {
  static const std::string path = [] {
    std::string p = "/tmp/paint_bench_" + std::to_string(getpid()) + ".lgw";
    BinaryFile file{std::vector<uint8_t>()};
    LgwWriter writer;
    writer.Begin(file);
    auto colour = Bitmap::MakeColour(64, 64);
    auto mask = Bitmap::MakeMono(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        colour->SetPixel(x, y, Rgb(x * 4, y * 4, (x ^ y) * 4));
        mask->SetPixelIndex(x, y, (x - 32) * (x - 32) + (y - 32) * (y - 32) > 900);
      }
    for (int i = 0; i < 350; ++i) writer.AppendPhase(i % 64, 3, 64, 64, colour.get(), mask.get(), 24, PaintBmpWriteOptions());
    writer.Commit();
    const std::vector<uint8_t> bytes = file.TakeBytes();
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    std::atexit([] { std::remove(ImageFile().c_str()); });
    return p;
  }();
  return path;
}

void BM_Open350PhasesOf64x64(benchmark::State& state) {
  LoadStringTables();
  InitColourModel();
  ImageDocument doc;
  const ByteString name = DosName(ImageFile());
  for (auto _ : state) {
    if (!LoadLgwFile(doc, name, false) || doc.image.count != 350) state.SkipWithError("the image did not load");
  }
}
BENCHMARK(BM_Open350PhasesOf64x64)->Unit(benchmark::kMillisecond);

void BM_StartToFirstPaint(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "paint_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The windows' settings go to a folder of the benchmark's own, not the user's.
  static char folder[] = "/tmp/paint_bench_config_XXXXXX";
  static const bool made = [] {
    if (mkdtemp(folder) == nullptr) return false;
    setenv("XDG_CONFIG_HOME", folder, 1);
    std::atexit([] { rmdir(folder); });
    return true;
  }();
  (void)made;
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  const ByteString file = DosName(ImageFile());
  for (auto _ : state) {
    LoadStringTables();
    auto window = std::make_unique<PaintWindow>();
    SetDialogParent(window.get());
    window->Setup({file, ByteString::Ascii("7")});
    do platform::pump(platform::PumpWait::kNoWait);
    while (platform::PaintsPending());
    SetDialogParent(nullptr);
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav::paint
