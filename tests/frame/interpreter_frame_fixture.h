#pragma once
// The frame's windows over a running interpreter: the evaluator's test interpreter (a
// fresh heap with the primitive names, the data, text, workspace and file primitives,
// printing into `output`) and the application with its main window, made afresh for every
// test on the offscreen platform. The windows' services (buttons, lessons) are installed
// as the program installs them. A watchdog requests a stop after a few seconds.

#include <QTimer>
#include <memory>

#include "frame/logo_application.h"
#include "frame/main_window.h"
#include "tests/core/eval_fixture.h"

namespace tav::testing {

class InterpreterFrameTest : public EvalTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  void Pump(int rounds = 3);
  // Runs and expects no error.
  void Ok(const std::string& instructions);

  std::unique_ptr<LogoApplication> app_;
  LogoMainWindow* main_ = nullptr;
  std::unique_ptr<QTimer> watchdog_;
};

}  // namespace tav::testing
