#pragma once
// The turtle graphics' tests run on the offscreen platform in one Qt application made for
// the whole run. A GraphicsTest is the interpreter of the evaluator's tests (a fresh heap
// with the primitive names, the data primitives and a `print` that writes to a string)
// with the turtle primitives, the selection service and a graphics window of its own: a
// drawing area of 600 x 400 pixels shown whole in a client area of the same size. The
// first turtle is told, hidden and at home with heading 0, in wrap mode.

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/graph_window.h"
#include "tests/core/eval_fixture.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {

class GraphicsTest : public EvalTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  LogoGraphWindow& Window() { return *window_; }
  // The paper's pixel, 0x00bbggrr.
  uint32_t PaperPixel(int x, int y) const;
  // The window surface's pixel (client coordinates).
  uint32_t WindowPixel(int x, int y) const;
  // The area pixel of a turtle point.
  static int AreaX(int x);
  static int AreaY(int y);
  // Makes a turtle at home, shown and not told.
  Value Make(const std::string& name, long double x = 0, long double y = 0);
  // The error left by the last Run, 0 when none.
  uint16_t Error() const { return ErrorState.ErrorCode; }
  // Runs and expects no error.
  void Ok(const std::string& instructions);
  // The text the reporter prints (through the test `print`).
  std::string Report(const std::string& reporter);
  void Pump(int rounds = 2);
  // The first turtle's pen state (the pen primitives are not needed for these tests).
  void SetPen(uint8_t pen);

 private:
  std::unique_ptr<LogoGraphWindow> window_;
};

// A graphics test whose program and work folder is a scratch folder with the program's
// subfolders (demo, image, problem, project, wave, screen), with saving allowed and a
// runtime folder of its own; the folders are given back after each test.
class ProgramFolderTest : public GraphicsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  ScratchFolder scratch;
  ScratchFolder runtime;
  ScopedEnvironment runtimeBase{"XDG_RUNTIME_DIR", (chmod(runtime.path().c_str(), 0700), runtime.path().c_str())};

 private:
  std::string savedFolder_;
};

inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kBlack = 0x000000;

}  // namespace tav::testing
