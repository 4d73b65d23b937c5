// run_logo FILE: runs tavrino headless through its own main block, types each line of
// FILE (UTF-8) at the prompt as a user would, and writes everything the text window
// shows to standard output in UTF-8. The program ends when the lines run out.
//
// A line that is only "<F12>" or "<Ctrl+Break>" is that key, pressed right after the
// line before it was typed: the program sees it the next time it lets messages through,
// as it waits or runs (the key as X delivers it, Ctrl+Break with no Qt key of its own).
//
// With RUN_LOGO_ANSWER_BOXES=1 in the environment, a message box the program shows is
// written out as "[box] caption: text" and answered with its default button, as a user
// would; without it a box waits as it does in the program.

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "frame/text_window.h"
#include "frame/text_window_view.h"
#include "graphics/turtle_graphics.h"
#include "platform/text_codec.h"
#include "tavrino/program_main.h"

namespace {

// Posts the key press a line names to the text window; false for an ordinary line.
bool PressKey(const tav::ByteString& line) {
  std::string text(line.view());
  QKeyEvent* press = nullptr;
  if (text == "<F12>") {
    press = new QKeyEvent(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier, 96, 0xffc9, 0);
  } else if (text == "<Ctrl+Break>") {
    press = new QKeyEvent(QEvent::KeyPress, 0, Qt::ControlModifier, 127, 0xff6b, 0x4);
  } else {
    return false;
  }
  tav::LogoTextWindow* window = tav::TheTextWindow();
  if (window == nullptr) {
    delete press;
    return true;
  }
  QCoreApplication::postEvent(window->View(), press);
  return true;
}

void AnswerMessageBoxes() {
  const char* wanted = std::getenv("RUN_LOGO_ANSWER_BOXES");
  if (wanted == nullptr || std::string(wanted) != "1") return;
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    std::string shown = "[box] " + box->windowTitle().toStdString() + ": " + box->text().toStdString() + "\n";
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    if (QPushButton* button = box->defaultButton()) {
      button->click();
    } else {
      box->accept();
    }
  });
  timer->start(10);
}
Q_COREAPP_STARTUP_FUNCTION(AnswerMessageBoxes)

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: run_logo FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "run_logo: cannot open %s\n", argv[1]);
    return 2;
  }
  std::vector<tav::ByteString> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(tav::FromUtf8(line));
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  size_t next = 0;
  tav::LogoTextWindow::SetLineTyper([&](tav::ByteString* line) {
    if (next >= lines.size()) return false;
    *line = lines[next++];
    while (next < lines.size() && PressKey(lines[next])) ++next;
    return true;
  });
  tav::LogoTextWindow::SetWriteObserver([](const uint8_t* text, size_t n) {
    tav::ByteString shown;
    for (size_t i = 0; i < n; ++i) {
      if (text[i] == 13) continue;
      shown.push_back(text[i] == 10 ? '\n' : text[i]);
    }
    std::string utf8 = tav::ToUtf8(shown);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  });
  tav::InstallTurtleGraphics();
  char multiple[] = "-m";
  char* args[] = {argv[0], multiple, nullptr};
  int code = tav::RunProgram(2, args);
  std::fflush(stdout);
  return code;
}
