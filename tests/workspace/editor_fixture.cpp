/*
 * Sets up the application and editor window for each test and translates lines, columns, keys and
 * command ids into what the editor takes. The input helpers pump after acting, so a test can check
 * the result at once. Helpers that use buffer contents or line positions first store the line
 * being edited.
 */
#include "tests/workspace/editor_fixture.h"

#include <QApplication>
#include <QClipboard>

#include "core/services/message_poll.h"
#include "platform/pump.h"
#include "platform/text_codec.h"
#include "platform/window_messages.h"
#include "workspace/editor_environment.h"

namespace tav::testing {

void EditorTest::SetUp() {
  EvalTest::SetUp();
  ClearStopRequest();
  ResetEditorEnvironment();
  // Hooked up before the window exists, so errors during its creation are collected too.
  TheEditorEnvironment().reportError = [this](LogoWindow*, uint16_t error) { errors.push_back(error); };
  app_ = LogoApplication::Create("tavrino-workspace-test", ByteString::Ascii("Tavrelius Logo"), false);
  ASSERT_NE(app_, nullptr);
  editor_ = std::make_unique<LogoProcWindow>(nullptr, ByteString::Ascii("Editor"), 10, 10, 640, 480);
  ASSERT_TRUE(editor_->IsValid());
  editor_->SetupWindow();
  editor_->Show();
  Pump(6);
  // The offscreen platform activates windows lazily; the editor takes the keys either way.
  if (!editor_->HasFocus()) platform::SendMessage(editor_.get(), platform::kWmSetFocus);
}

// The window goes before the application. The environment is reset because its hooks point into
// this fixture, and the clipboard is cleared because it outlives the test.
void EditorTest::TearDown() {
  editor_.reset();
  app_.reset();
  platform::pump();
  ResetEditorEnvironment();
  QApplication::clipboard()->clear();
  EvalTest::TearDown();
}

void EditorTest::Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) platform::pump();
}

// Takes plain "\n" breaks; a CR in the input would be doubled. With finish, "ab" and "ab\n" both
// read back as "ab\n". Clearing the modified flag last leaves it to report only the test's own
// edits.
void EditorTest::Fill(const std::string& text, bool finish) {
  ASSERT_TRUE(Editor().ClearText());
  ASSERT_TRUE(Editor().AppendText(FromUtf8(WithCrLf(text))));
  if (finish) {
    ASSERT_TRUE(Editor().FinishText(false));
  }
  Editor().ResetCaret(false);
  Editor().ClearModified();
  Pump();
}

// Returns code page bytes, not UTF-8. EXPECT is used because ASSERT cannot return a value.
std::string EditorTest::Text() {
  EXPECT_TRUE(Model().StoreCurrentLine());
  const ByteString text = Model().Buffer().Contents();
  std::string out;
  for (char c : text.bytes()) {
    if (c != '\r') out += c;
  }
  return out;
}

void EditorTest::PlaceCaret(int line, int column) {
  ASSERT_TRUE(Model().StoreCurrentLine());
  TextPos p = Model().LinePosition(line) + static_cast<TextPos>(column);
  Editor().SelectRange(p, p);
  Pump();
}

void EditorTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(View(), key, modifiers);
  Pump();
}

void EditorTest::Type(const std::string& utf8) {
  for (QChar ch : QString::fromStdString(utf8)) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(View(), &press);
  }
  Pump();
}

void EditorTest::Command(int id) {
  platform::PostMessage(&Editor(), platform::kWmCommand, id);
  Pump();
}

// Rows count from the top of the window, columns from the start of the line.
QPoint EditorTest::PointOf(int row, int column) const {
  const EditorModel& e = editor_->Model();
  return QPoint(e.leftMargin + (column - e.firstColumn) * e.charWidth, e.topMargin + row * e.lineHeight + e.lineHeight / 2);
}

bool EditorTest::CellHasColour(int row, int column, uint32_t colour) {
  Pump();
  const EditorModel& e = Model();
  const QImage& image = View()->Backing();
  // The image is in device pixels, so the cell's bounds are multiplied by the scale.
  const int s = View()->Scale();
  const int x0 = (e.leftMargin + (column - e.firstColumn) * e.charWidth) * s;
  const int y0 = (e.topMargin + row * e.lineHeight) * s;
  for (int y = y0; y < y0 + e.lineHeight * s; ++y) {
    for (int x = x0; x < x0 + e.charWidth * s; ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == colour) return true;
    }
  }
  return false;
}

}  // namespace tav::testing
