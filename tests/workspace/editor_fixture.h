#pragma once
// The editor control's tests run on the offscreen platform in one Qt application made for
// the whole run, over the interpreter of the evaluator's tests (so the primitive names
// that the editor colours are in the name tree). An EditorTest has the application object
// and one editor window of 640 x 480 pixels, shown and focused; its errors are collected
// instead of shown. Texts in the tests write line breaks as "\n"; the editor holds CR LF.

#include <QPoint>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "frame/logo_application.h"
#include "tests/core/eval_fixture.h"
#include "tests/workspace/crlf_text.h"
#include "workspace/editor_view.h"
#include "workspace/logo_proc_window.h"

namespace tav::testing {

class EditorTest : public EvalTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  LogoProcWindow& Editor() { return *editor_; }
  EditorModel& Model() { return editor_->Model(); }
  EditorView* View() { return editor_->View(); }
  void Pump(int rounds = 3);

  // Replaces the text (UTF-8; ClearText, AppendText, FinishText when `finish`) and puts the caret
  // at the start.
  void Fill(const std::string& text, bool finish = true);
  // The whole stored text, "\n" for each line break.
  std::string Text();
  // The caret's line and column.
  EditorPlace Caret() { return Model().Caret(); }
  // Puts the caret at a line and column (as a click would, without the mouse).
  void PlaceCaret(int line, int column);

  // Keys through the widget, as the window system delivers them, then handled.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void Type(const std::string& utf8);
  // A command of the editor's table.
  void Command(int id);

  // The client point in the middle of a character cell of the visible rows.
  QPoint PointOf(int row, int column) const;
  // Whether a character cell shows any pixel of the colour (0x00RRGGBB).
  bool CellHasColour(int row, int column, uint32_t colour);

  std::vector<uint16_t> errors;

 private:
  std::unique_ptr<LogoApplication> app_;
  std::unique_ptr<LogoProcWindow> editor_;
};

}  // namespace tav::testing
