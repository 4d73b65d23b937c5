// The image editor: opening an image of 350 phases of 64 x 64 (each with a mask), which
// must take less than 100 ms, and the editor's start to its first paint (the window made,
// an image read, the window shown and painted), which must take less than 300 ms. The
// window runs on the offscreen platform.
// Drawing must feel immediate: a pen stroke across a 255 x 255 phase at zoom 8, one mouse
// move drawn and its cells repainted in the zoomed view, under 4 ms a move; a fill of a
// 255 x 255 area under 5 ms; turning a 255 x 255 phase by 30 degrees under 20 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/pictures/lgw_format.h"
#include "imageeditor/app/paint_window.h"
#include "imageeditor/boxes/editor_dialogs.h"
#include "imageeditor/document/colour_model.h"
#include "imageeditor/files/paint_files.h"
#include "imageeditor/session/paint_session.h"
#include "imageeditor/texts/paint_texts.h"
#include "imageeditor/tools/bitmap_operations.h"
#include "imageeditor/tools/drawing_tools.h"
#include "imageeditor/tools/tool_engine.h"
#include "imageeditor/views/zoomed_view.h"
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
  PaintSession session;
  ImageDocument& doc = session.document;
  const ByteString name = DosName(ImageFile());
  for (auto _ : state) {
    if (!LoadLgwFile(doc, name, false) || doc.image.count != 350) state.SkipWithError("the image did not load");
  }
}
BENCHMARK(BM_Open350PhasesOf64x64)->Unit(benchmark::kMillisecond);

void StartQt();

// A white phase of 255 x 255 in the document.
void WhitePhase(ImageDocument& doc) {
  doc.work.colour = Bitmap::MakeColour(255, 255);
  doc.work.colour->Fill(Rgb(255, 255, 255));
  doc.work.mask.reset();
  doc.work.width = doc.work.height = 255;
}

void BM_PenStrokeMoveAtZoom8(benchmark::State& state) {
  StartQt();
  LoadStringTables();
  PaintSession session;
  session.settings.zoom = true;
  session.settings.gridSize = 8;
  ImageDocument& doc = session.document;
  WhitePhase(doc);
  QWidget parent;
  parent.resize(400, 400);
  ZoomedView view(&parent, session);
  view.Place(0, 0, 321);
  parent.show();
  view.UpdateNow();
  ToolEngine& tools = session.tools;
  tools.SetTool(doc, kToolPen);
  tools.SetPenWidth(3);
  int x = 0, y = 0, dy = 1;
  tools.Press(doc, x, y, false, false, false);
  for (auto _ : state) {
    // Back and forth across the phase and down the shown rows, scrolling as the view does.
    x = (x + 1) % 255;
    if (x == 0) y += dy, dy = (y >= 254 || y <= 0) ? -dy : dy;
    view.RepaintPixels(tools.Move(doc, x, y, false));
    if (x < view.OriginX() || x >= view.OriginX() + view.ShownColumns() || y < view.OriginY() ||
        y >= view.OriginY() + view.ShownRows())
      view.ScrollTo(x - view.ShownColumns() / 2, y - view.ShownRows() / 2);
    view.UpdateNow();
  }
  tools.Release(doc, false);
}
BENCHMARK(BM_PenStrokeMoveAtZoom8)->Unit(benchmark::kMillisecond);

void BM_Fill255x255(benchmark::State& state) {
  WorkingPhase phase;
  phase.colour = Bitmap::MakeColour(255, 255);
  DrawSlot colours[2] = {BaseSlot(12), BaseSlot(9)};
  int n = 0;
  for (auto _ : state) {
    FloodFill(phase, 127, 127, colours[n & 1], colours[(n + 1) & 1], false, false, nullptr);
    ++n;
  }
}
BENCHMARK(BM_Fill255x255)->Unit(benchmark::kMillisecond);

void BM_Rotate255x255By30Degrees(benchmark::State& state) {
  auto source = Bitmap::MakeColour(255, 255);
  for (int y = 0; y < 255; ++y)
    for (int x = 0; x < 255; ++x) source->SetPixel(x, y, Rgb(x, y, x ^ y));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Bitmap> colour = source->Clone(), mask = Bitmap::MakeMono(255, 255);
    state.ResumeTiming();
    RotateByAngle(Picture{colour, mask}, 30, BaseSlot(-1));
  }
}
BENCHMARK(BM_Rotate255x255By30Degrees)->Unit(benchmark::kMillisecond);

void StartQt() {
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
}

void BM_StartToFirstPaint(benchmark::State& state) {
  StartQt();
  const ByteString file = DosName(ImageFile());
  PaintSession session;
  for (auto _ : state) {
    LoadStringTables();
    auto window = std::make_unique<PaintWindow>(session);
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
