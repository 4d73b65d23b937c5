/*
 * Builds the application and its main window afresh round each test and supplies the helpers that
 * feed them input. SetUp clears the shared state first, since the line editor, the options and the
 * stop request are globals that outlive a test. Posted keys only wait in Qt's event queue: Pump,
 * or code under test that polls for input, has to run before TakeKeys can find them in the text
 * window.
 */
#include "frame_fixture.h"

#include <QCoreApplication>
#include <QTimer>

#include "core/heap/error_state.h"
#include "core/services/halt_request.h"
#include "core/services/message_poll.h"
#include "core/services/run_state.h"
#include "frame/console_services.h"
#include "frame/frame_options.h"
#include "frame/line_editor.h"
#include "frame/recent_lines.h"
#include "frame/text_window_view.h"
#include "platform/pump.h"
#include "platform/text_codec.h"

namespace tav {
void PrintTo(const ByteString& text, std::ostream* out) { *out << '"' << ToUtf8(text) << '"'; }
}  // namespace tav

namespace tav::testing {
void FrameTest::SetUp() {
  ErrorState.ErrorCode = 0;
  ClearStopRequest();
  NoteRunState(kRunIdle);
  FrameOptions() = FrameOptionValues{};
  TheLineEditor().Init();
  TheLineEditor().Services() = LineEditorServices{};
  InitRecentLines();
  app_ = LogoApplication::Create("tavrino-test", ByteString::Ascii("Tavrelius Logo"), false);
  ASSERT_NE(app_, nullptr);
  main_ = InitMainWindow(*app_, FrameStartOptions{});
  ASSERT_NE(main_, nullptr);
  InstallFrameConsole(main_);
  Pump(6);
  watchdog_ = std::make_unique<QTimer>();
  watchdog_->setSingleShot(true);
  QObject::connect(watchdog_.get(), &QTimer::timeout, [] { RequestStop(); });
  watchdog_->start(5000);
}

void FrameTest::TearDown() {
  // The timer goes first, so that it cannot request a stop while the application is taken down.
  // main_ is a plain pointer and is only cleared.
  watchdog_.reset();
  app_.reset();
  main_ = nullptr;
  platform::pump();
  ErrorState.ErrorCode = 0;
  ClearStopRequest();
  NoteRunState(kRunStarting);
}

QWidget* FrameTest::TextView() { return Text().View(); }

void FrameTest::Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) platform::pump();
}

void FrameTest::ExpectProgramEnds() {
  try {
    Pump();
    // FAIL returns from the method, so the closing flag below is checked only when the halt was
    // thrown.
    FAIL() << "the quit message did not halt";
  } catch (const LogoHalt& halt) {
    EXPECT_EQ(halt.code, 0);
  }
  EXPECT_TRUE(MainFrame.MainClosingFlag);
}

std::vector<uint16_t> FrameTest::TakeKeys() {
  std::vector<uint16_t> keys;
  while (Text().KeyCount() > 0) keys.push_back(Text().ReadKey());
  return keys;
}

void PostKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void PostText(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    Qt::KeyboardModifiers modifiers = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    // Qt's letter codes are those of the capitals: "a" posts key 65 with the text "a" and no
    // Shift.
    int key = ch.toUpper().unicode();
    if (ch == QLatin1Char('\r')) key = Qt::Key_Return;
    PostKey(widget, key, modifiers, QString(ch));
  }
}

ByteString Bytes(const char* utf8) { return FromUtf8(utf8); }

}  // namespace tav::testing
