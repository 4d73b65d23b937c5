// run_logo FILE [ARGUMENT...]: runs tavrino headless through its own main block with the
// given command-line arguments, types each line of FILE (UTF-8) at the prompt as a user
// would, and writes everything the text window shows to standard output in UTF-8. The
// program ends when the lines run out.
//
// A line that is only "<F12>", "<Ctrl+Break>", "<F2>", "<Shift+F2>", "<F3>" or
// "<Shift+F3>" is that key, pressed right after the
// line before it was typed: the program sees it the next time it lets messages through,
// as it waits or runs (the key as X delivers it, Ctrl+Break with no Qt key of its own).
// A line "<Menu N>" posts the main window's command N, as its menu would. A line
// "<Type TEXT>" types TEXT into the text window at that moment, without Enter (so that
// "<Menu 996>", the chooser of the word at the cursor, can follow it).
//
// Dialogs are real windows. When one opens, its caption and its visible texts are written,
// a line each; a dialog with a field to type in takes the next line, typed into the field
// as keys (the field that has the focus, else the first one), then Enter (the line is
// written too, as the text window would echo it); a next line "<Escape>" is Escape
// instead. A dialog without such a field whose next line is "<Pick TEXT>" gets the entry
// TEXT chosen in its first list, then Enter (the line is written). Any other dialog gets
// Escape.
//
// With RUN_LOGO_ENTERED_FD set to a descriptor, the first thing `main` does is to write
// "entered" there and close it. Under a tight address-space limit the libraries' own
// start-up can fail before `main` runs; the mark tells such a death from one of the
// program's own code. A runner without memory for its own preparations ends as the
// program does without room to start: with a message and exit code 99.

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "core/services/halt_request.h"
#include "frame/logo_dialog.h"
#include "frame/main_window.h"
#include "frame/text_window.h"
#include "frame/text_window_view.h"
#include "graphics/turtle_graphics.h"
#include "platform/text_codec.h"
#include "tavrino/program_main.h"
#include "workspace/workspace_unit.h"

namespace {

// Posts the key press a line names to the text window; false for an ordinary line.
bool PressKey(const tav::ByteString& line) {
  std::string text(line.view());
  QKeyEvent* press = nullptr;
  if (text.starts_with("<Menu ") && text.ends_with(">")) {
    if (tav::MainWindow != nullptr) tav::MainWindow->PostCommand(static_cast<uint16_t>(std::atoi(text.c_str() + 6)));
    return true;
  }
  if (text.starts_with("<Type ") && text.ends_with(">")) {
    tav::LogoTextWindow* window = tav::TheTextWindow();
    if (window == nullptr) return true;
    // Typed as the window system hands over text: in one event, after what came before.
    auto* typed = new QInputMethodEvent();
    typed->setCommitString(tav::ToQString(line.substr(6, line.size() - 7)));
    QCoreApplication::postEvent(window->View(), typed);
    return true;
  }
  if (text == "<F12>") {
    press = new QKeyEvent(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier, 96, 0xffc9, 0);
  } else if (text == "<F2>" || text == "<Shift+F2>" || text == "<F3>" || text == "<Shift+F3>") {
    // The project keys: Save as, Save, Open, Merge.
    const bool f2 = text.ends_with("F2>");
    const bool shift = text.starts_with("<Shift");
    press = new QKeyEvent(QEvent::KeyPress, f2 ? Qt::Key_F2 : Qt::Key_F3, shift ? Qt::ShiftModifier : Qt::NoModifier,
                          f2 ? 68 : 69, f2 ? 0xffbf : 0xffc0, shift ? 0x1 : 0);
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

void Show(const tav::ByteString& text) {
  tav::ByteString shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 13) continue;
    shown.push_back(text[i]);
  }
  shown.push_back('\n');
  std::string utf8 = tav::ToUtf8(shown);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

bool Typable(QWidget* w) {
  auto* line = qobject_cast<QLineEdit*>(w);
  auto* text = qobject_cast<QPlainTextEdit*>(w);
  return (line != nullptr && !line->isReadOnly()) || (text != nullptr && !text->isReadOnly());
}

// The first list of the dialog, or 0.
int FirstList(tav::LogoDialog& dialog) {
  for (const auto& control : dialog.View()->Template().controls) {
    QWidget* w = dialog.View()->Control(control.id);
    if (control.kind == tav::platform::ControlKind::kListBox && w != nullptr && w->isVisibleTo(dialog.View()))
      return control.id;
  }
  return 0;
}

// The control with the focus when a user can type into it, else the first such, or 0.
int TypingField(tav::LogoDialog& dialog) {
  for (const auto& control : dialog.View()->Template().controls) {
    QWidget* w = dialog.View()->Control(control.id);
    if (w != nullptr && dialog.View()->focusWidget() == w && w->isVisibleTo(dialog.View()) && w->isEnabled() && Typable(w))
      return control.id;
  }
  for (const auto& control : dialog.View()->Template().controls) {
    QWidget* w = dialog.View()->Control(control.id);
    if (w != nullptr && w->isVisibleTo(dialog.View()) && w->isEnabled() && Typable(w)) return control.id;
  }
  return 0;
}

void SendKey(QWidget* target, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QCoreApplication::sendEvent(target, &release);
}

// What the runner types and shows over the program's whole run.
struct Run {
  std::vector<tav::ByteString> lines;
  size_t next = 0;
  uint64_t shownDialog = 0;
  std::vector<char*> args;
  char multiple[3] = "-m";
};

// Writes the mark that `main` was entered where RUN_LOGO_ENTERED_FD asks; it needs no
// memory, so it comes before anything that can fail.
void MarkMainEntered() {
  const char* value = std::getenv("RUN_LOGO_ENTERED_FD");
  if (value == nullptr) return;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  if (end == value || *end != '\0' || fd <= STDERR_FILENO || fd > INT_MAX) return;
  static const char kMark[] = "entered\n";
  const ssize_t written = write(static_cast<int>(fd), kMark, sizeof kMark - 1);
  static_cast<void>(written);
  close(static_cast<int>(fd));
}

// Reads FILE's lines and installs the typing, the output and the dialogs' driver over
// them, with the program's command line in run.args; false (said) when FILE cannot be read.
bool PrepareRun(Run& run, int argc, char** argv) {
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "run_logo: cannot open %s\n", argv[1]);
    return false;
  }
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    run.lines.push_back(tav::FromUtf8(line));
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  tav::LogoTextWindow::SetLineTyper([&run](tav::ByteString* line) {
    if (run.next >= run.lines.size()) return false;
    *line = run.lines[run.next++];
    while (run.next < run.lines.size() && PressKey(run.lines[run.next])) ++run.next;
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
  tav::LogoDialog::SetDriver([&run](tav::LogoDialog& dialog) {
    tav::platform::DialogView* view = dialog.View();
    if (dialog.Serial() != run.shownDialog) {
      run.shownDialog = dialog.Serial();
      if (!view->Caption().empty()) Show(view->Caption());
      for (const auto& control : view->Template().controls) {
        auto* label = qobject_cast<QLabel*>(view->Control(control.id));
        if (label != nullptr && label->isVisibleTo(view) && !label->text().isEmpty()) Show(view->ControlText(control.id));
      }
    }
    const int field = TypingField(dialog);
    if (field == 0) {
      const int list = FirstList(dialog);
      if (list != 0 && run.next < run.lines.size() && run.lines[run.next].view().starts_with("<Pick ") &&
          run.lines[run.next].view().ends_with(">")) {
        const tav::ByteString line = run.lines[run.next++];
        Show(line);
        const tav::ByteString wanted = line.substr(6, line.size() - 7);
        for (int i = 0; i < view->ItemCount(list); ++i) {
          if (view->ItemText(list, i) == wanted) view->SetSelection(list, i);
        }
        view->FocusControl(list);
        SendKey(view->Control(list), Qt::Key_Return);
        return;
      }
      SendKey(view->focusWidget() != nullptr ? view->focusWidget() : view, Qt::Key_Escape);
      return;
    }
    if (run.next >= run.lines.size()) tav::RequestHalt(0);
    const tav::ByteString line = run.lines[run.next++];
    if (line == tav::ByteString::Ascii("<Escape>")) {
      SendKey(view->focusWidget() != nullptr ? view->focusWidget() : view, Qt::Key_Escape);
      return;
    }
    Show(line);
    view->FocusControl(field);
    QWidget* target = view->Control(field);
    for (QChar ch : tav::ToQString(line)) SendKey(target, Qt::Key_unknown, QString(ch));
    SendKey(target, Qt::Key_Return);
  });
  run.args = {argv[0], run.multiple};
  for (int i = 2; i < argc; ++i) run.args.push_back(argv[i]);
  run.args.push_back(nullptr);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  MarkMainEntered();
  if (argc < 2) {
    std::fprintf(stderr, "usage: run_logo FILE [ARGUMENT...]\n");
    return 2;
  }
  Run run;
  try {
    if (!PrepareRun(run, argc, argv)) return 2;
  } catch (const std::bad_alloc&) {
    std::fputs("run_logo: no memory to prepare the run\n", stderr);
    return 99;
  }
  tav::InstallTurtleGraphics();
  tav::InstallWorkspaceWindows();
  int code = tav::RunProgram(static_cast<int>(run.args.size()) - 1, run.args.data());
  std::fflush(stdout);
  return code;
}
