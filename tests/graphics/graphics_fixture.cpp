/*
 * Puts an interpreter, the turtle primitives and a shown graphics window around a test, and gives
 * the test ways to run Logo lines and read pixels back. Set-up goes from the roots through the
 * base interpreter and the installed services to the window; take-down releases the window before
 * those services. The second fixture adds program folders on disk and resets the global folder
 * state afterwards.
 */
#include "tests/graphics/graphics_fixture.h"

#include "core/eval/primitive_handlers.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/primitives/folders.h"
#include "core/primitives/logo_options.h"
#include "core/services/image_file_services.h"
#include "core/services/message_poll.h"
#include "core/services/turtle_selection.h"
#include "graphics/turtle_graphics.h"
#include "graphics/turtle_list.h"
#include "graphics/turtle_primitives.h"
#include "graphics/turtle_roots.h"
#include "graphics/turtle_selection.h"
#include "graphics/turtle_tell.h"
#include "platform/host_path.h"
#include "platform/program_folders.h"
#include "platform/pump.h"

namespace tav::testing {

void GraphicsTest::SetUp() {
  // The turtles' roots, before the heap is set up, as the program registers them.
  RegisterTurtleRoots();
  EvalTest::SetUp();
  ClearStopRequest();
  InitTurtleMotionUnit();
  LogoOptions.showTurtle = 0;
  InstallTurtleSelection();
  InstallTurtlePrimitives();
  InstallGraphWindowParts();
  window_ = std::make_unique<LogoGraphWindow>(nullptr, nullptr, false);
  InitTurtleGraphics();
  ASSERT_TRUE(window_->SetAreaSize(600, 400, false, false));
  window_->PlaceGraphWindow(602, 402 + 100, false, false);
  window_->Widget()->show();
  Pump();
  Ok("[cs]");
}

void GraphicsTest::TearDown() {
  // The window goes first, while the parts and the selection service are still installed. The
  // roots go last, after the base has taken the interpreter down, the reverse of SetUp.
  window_.reset();
  platform::pump();
  InstallGraphWindowParts(nullptr);
  InstallTurtleSelectionService(nullptr);
  InstallGroupDispatcher(PrimitiveGroup::Turtle, nullptr);
  SetTellMask(1);
  EvalTest::TearDown();
  UnregisterTurtleRoots();
}

// The mask drops the top byte, so the result compares directly with kWhite and kBlack.
uint32_t GraphicsTest::PaperPixel(int x, int y) const {
  return window_->paper().PaperBitmap()->Pixel(x, y) & 0xFFFFFF;
}

uint32_t GraphicsTest::WindowPixel(int x, int y) const {
  return window_->paper().WindowSurface()->Pixel(x, y) & 0xFFFFFF;
}

// Home is pixel (299, 199), and turtle y grows upwards while pixel rows grow downwards: the point
// (10, 20) is pixel (309, 179).
int GraphicsTest::AreaX(int x) { return 299 + x; }
int GraphicsTest::AreaY(int y) { return 199 - y; }

Value GraphicsTest::Make(const std::string& name, long double x, long double y) {
  TurtleSpec spec;
  spec.name = ByteString(name);
  spec.homeX = x;
  spec.homeY = y;
  return MakeTurtle(spec);
}

void GraphicsTest::Ok(const std::string& instructions) {
  Run(instructions);
  EXPECT_EQ(ErrorState.ErrorCode, 0) << instructions;
}

std::string GraphicsTest::Report(const std::string& reporter) {
  std::string text = Run("[print " + reporter + "]");
  EXPECT_EQ(ErrorState.ErrorCode, 0) << reporter;
  // One newline, the one that ends the printed line, is cut off; others stay in the text.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void GraphicsTest::SetPen(uint8_t pen) { SetU8(gTurtleRoots.turtleList, turtle::kPen, pen); }

void GraphicsTest::Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) platform::pump();
}

void ProgramFolderTest::SetUp() {
  GraphicsTest::SetUp();
  for (const char* f : {"demo", "image", "problem", "project", "wave", "screen"}) scratch.MakeFolder(f);
  savedFolder_ = CurrentFolderPath();
  Folders.ProgramFolder = DosName(scratch.path());
  Folders.WorkFolder = Folders.ProgramFolder;
  InitFolders();
  LogoOptions.save = 1;
  // Members are built before SetUp runs, so XDG_RUNTIME_DIR already names the fixture's own folder
  // here.
  EstablishRuntimeFolder();
}

void ProgramFolderTest::TearDown() {
  SetCurrentFolderPath(savedFolder_);
  Folders.ProgramFolder = Folders.WorkFolder = Folders.CurrentFolder = ByteString();
  SetImageFolderReference(nullptr);
  SetLgwFileName(ByteString());
  GraphicsTest::TearDown();
}

}  // namespace tav::testing
