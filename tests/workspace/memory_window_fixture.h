#pragma once
// The memory window's tests: the real memory window (without a main window) over the
// interpreter of the evaluator's tests, on the offscreen platform. Errors the windows
// report are collected by number; questions and other dialogs run for real and are
// answered by dialog steps (tests/frame/dialog_driver.h). Texts in the tests write line
// breaks as "\n"; the editors hold CR LF.

#include <string>
#include <vector>

#include "core/eval/error_report.h"
#include "frame/logo_application.h"
#include "tests/core/eval_fixture.h"
#include "tests/workspace/crlf_text.h"
#include "workspace/item_editor.h"
#include "workspace/memory_window.h"

namespace tav::testing {

class MemoryWindowTest : public EvalTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  LogoMemoryWindow& Memory() { return *memory_; }
  void Pump(int rounds = 3);
  // A procedure as `to` makes it, with its change marks, and the window brought up to date.
  void DefineProcedure(const std::string& name, const std::string& text);
  // Runs the instructions and brings the window up to date.
  void Step(const std::string& instructions);
  std::vector<std::string> EntryTexts();
  // Opens the item editor of the item (kind ' ', ':' or '"'); null when it did not open.
  ItemEditWindow* OpenEditor(uint8_t kind, const std::string& name);
  // Replaces the editor's text (its modified flag set, as typing would).
  void SetText(ItemEditWindow* editor, const std::string& text);
  std::string TextOf(ItemEditWindow* editor);
  // The procedure's text in the heap fixture's notation.
  std::string ProcedureText(const std::string& name);
  std::string ValueText(const std::string& name);

  // The error numbers reported, in order.
  std::vector<uint16_t> reports;

 private:
  std::unique_ptr<LogoApplication> app_;
  LogoMemoryWindow* memory_ = nullptr;
  ErrorReportHooks previousHooks_;
};

}  // namespace tav::testing
