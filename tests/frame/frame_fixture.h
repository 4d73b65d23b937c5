#pragma once
// The frame's tests run on the offscreen platform (1024 x 768 at 96 dpi, our fonts only),
// in one Qt application made for the whole run, with a private runtime folder. A
// FrameTest makes the application object and the main window afresh for every test, with
// the interpreter's state reset; a watchdog requests a stop after a few seconds, so a
// test that waits for a key it never gets ends instead of hanging.

#include <QKeyEvent>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

#include "frame/logo_application.h"
#include "frame/main_window.h"
#include "frame/text_window.h"
#include "platform/byte_string.h"

#include <QTimer>

namespace tav {
// Byte strings print as text in failure messages.
void PrintTo(const ByteString& text, std::ostream* out);
}  // namespace tav

namespace tav::testing {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  LogoTextWindow& Text() { return *TheTextWindow(); }
  QWidget* TextView();
  // Lets everything that waits be handled.
  void Pump(int rounds = 3);
  // Lets what waits be handled, which must end the program as quitting does (a halt
  // with code 0); the main window is then closing.
  void ExpectProgramEnds();
  // Takes every queued entry.
  std::vector<uint16_t> TakeKeys();

  std::unique_ptr<LogoApplication> app_;
  LogoMainWindow* main_ = nullptr;
  std::unique_ptr<QTimer> watchdog_;
};

// Posts a key press and release to the widget, as the window system delivers them.
void PostKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString());
// Posts each character of the text as a typed key.
void PostText(QWidget* widget, const QString& text);

// Windows-1257 bytes from UTF-8 test text.
ByteString Bytes(const char* utf8);

}  // namespace tav::testing
