/*
 * Puts the application and main window on top of the evaluator's fixture. SetUp starts the
 * evaluator first and the window after it, and TearDown goes the other way, so the interpreter is
 * there for as long as the windows are. The frame's console is not installed here; a test that
 * reads through it installs it itself.
 */
#include "tests/frame/interpreter_frame_fixture.h"

#include "core/eval/primitive_handlers.h"
#include "core/heap/error_state.h"
#include "core/primitives/file_primitives.h"
#include "core/primitives/logo_options.h"
#include "core/services/message_poll.h"
#include "core/services/run_state.h"
#include "frame/button_primitives.h"
#include "frame/frame_options.h"
#include "frame/lesson_commands.h"
#include "frame/line_editor.h"
#include "frame/recent_lines.h"
#include "platform/pump.h"

namespace tav::testing {

void InterpreterFrameTest::SetUp() {
  EvalTest::SetUp();
  ClearStopRequest();
  InstallFilePrimitives();
  NoteRunState(kRunIdle);
  LogoOptions.rightClicks = 1;
  FrameOptions() = FrameOptionValues{};
  TheLineEditor().Init();
  TheLineEditor().Services() = LineEditorServices{};
  InitRecentLines();
  InstallLessonCommands();
  InstallButtonsWindow();
  app_ = LogoApplication::Create("tavrino-test", ByteString::Ascii("Tavrelius Logo"), false);
  // On failure SetUp ends here with main_ null and no watchdog; TearDown still runs.
  ASSERT_NE(app_, nullptr);
  main_ = InitMainWindow(*app_, FrameStartOptions{});
  ASSERT_NE(main_, nullptr);
  Pump(6);
  watchdog_ = std::make_unique<QTimer>();
  watchdog_->setSingleShot(true);
  QObject::connect(watchdog_.get(), &QTimer::timeout, [] { RequestStop(); });
  watchdog_->start(5000);
}

void InterpreterFrameTest::TearDown() {
  watchdog_.reset();
  app_.reset();
  main_ = nullptr;
  platform::pump();
  InstallGroupDispatcher(PrimitiveGroup::File, nullptr);
  ClearStopRequest();
  NoteRunState(kRunStarting);
  EvalTest::TearDown();
}

void InterpreterFrameTest::Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) platform::pump();
}

void InterpreterFrameTest::Ok(const std::string& instructions) {
  Run(instructions);
  // A fatal assertion leaves only Ok, so the calling test goes on after a failure.
  ASSERT_EQ(ErrorState.ErrorCode, 0) << instructions;
}

}  // namespace tav::testing
