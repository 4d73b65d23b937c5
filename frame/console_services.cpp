/*
 * Connects the interpreter's console, message pump and text output to the text window. Installing
 * registers all three and a hook for entered lines; removing undoes this, with `gInstallation`
 * holding what both need. Line editing goes to the line editor, while keys, cursor and attributes
 * go to the text window, which is looked up anew on each call and may be absent. Written text,
 * clearing and cursor moves first pass through `AboveTheEditedLine`.
 */
#include "frame/console_services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstdlib>
#include <functional>

#include "core/heap/error_state.h"
#include "core/libraries/extension_libraries.h"
#include "core/primitives/text_io.h"
#include "core/services/console.h"
#include "core/services/message_poll.h"
#include "core/services/project_file_services.h"
#include "core/services/text_output.h"
#include "frame/line_editor.h"
#include "frame/memory_window_link.h"
#include "frame/text_window.h"
#include "platform/pump.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

// Every line end becomes CR LF.
ByteString WithCrLf(const ByteString& text) {
  ByteString out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = text[i];
    if (c == 13) {
      out.appendAscii("\r\n");
      // The LF of a CR LF pair is skipped here, or the pair would come out as two line ends.
      if (i + 1 < text.size() && text[i + 1] == 10) ++i;
    } else if (c == 10) {
      out.appendAscii("\r\n");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The part of a text that comes before its first NUL byte.
ByteString BeforeNul(const ByteString& text) {
  const size_t nul = text.view().find('\0');
  return nul == std::string::npos ? text : text.substr(0, nul);
}

// What `ask` reads of the text window, or `none` while there is no text window.
template <typename Ask, typename T>
T FromTextWindow(Ask ask, T none) {
  // `T` is deduced from `none` alone, so callers cast it where the result is narrower than an int.
  LogoTextWindow* window = TheTextWindow();
  return window != nullptr ? ask(*window) : none;
}

// Output that comes while a line is being edited goes above the line (frame/line_editor.h).
void AboveTheEditedLine(const std::function<void()>& output) {
  LineEditor& editor = TheLineEditor();
  if (editor.Editing()) {
    editor.OutputAboveLine(output);
  } else {
    output();
  }
}

// The console while it is installed: the host it waits and lays out through, and the text
// sink it replaced, for RemoveFrameConsole to put back.
struct Installation {
  ConsoleHost* host = nullptr;
  bool installed = false;
  TextSink previousSink;
};
Installation gInstallation;

class FrameConsole : public Console {
 public:
  ByteString EditCommandLine(const ByteString& prompt, bool offerChooserOnEnter, bool recordRecent) override {
    return TheLineEditor().EditCommandLine(prompt, offerChooserOnEnter, recordRecent);
  }
  void ResetLineOrigin() override { TheLineEditor().ResetLineOrigin(); }
  void ErasePromptLine() override { TheLineEditor().ErasePromptLine(); }
  void ClearPasteBuffer() override { TheLineEditor().ClearPasteBuffer(); }

  uint16_t ReadTextKey() override {
    // With no window there is no key to wait for, so the answer is Enter.
    return FromTextWindow([](LogoTextWindow& w) { return w.ReadKey(); }, static_cast<uint16_t>(kCharEnter));
  }
  bool TextKeyPressed() override {
    LogoTextWindow* window = TheTextWindow();
    if (window != nullptr) return window->KeyPressed();
    // Messages are still let through without a window, so a loop that polls for a key does not
    // hold them up.
    platform::pump();
    return false;
  }
  void WaitMilliseconds(uint32_t ms) override {
    // Without a host this returns at once, with no wait.
    if (gInstallation.host != nullptr) gInstallation.host->WaitForTimer(ms);
  }

  void ClearTextWindow() override {
    if (LogoTextWindow* window = TheTextWindow()) AboveTheEditedLine([window] { window->Clear(); });
  }
  void MoveTextCursor(int column, int row) override {
    if (LogoTextWindow* window = TheTextWindow()) AboveTheEditedLine([=] { window->GotoXY(column, row); });
  }
  // Without a text window the cursor reads as column 1, row 1 of a screen of 80 x 25.
  int TextCursorX() override { return FromTextWindow([](LogoTextWindow& w) { return w.WhereX(); }, 1); }
  int TextCursorY() override { return FromTextWindow([](LogoTextWindow& w) { return w.WhereY(); }, 1); }
  int TextColumns() override { return FromTextWindow([](LogoTextWindow& w) { return w.Columns(); }, 80); }
  int TextRows() override { return FromTextWindow([](LogoTextWindow& w) { return w.Rows(); }, 25); }
  uint8_t GetTextAttribute() override {
    return FromTextWindow([](LogoTextWindow& w) { return w.GetTextAttribute(); }, static_cast<uint8_t>(0xF0));
  }
  void SetTextAttribute(uint8_t attribute) override {
    if (LogoTextWindow* window = TheTextWindow()) window->SetTextAttribute(attribute);
  }
  void TextHighlightOn() override {
    if (LogoTextWindow* window = TheTextWindow()) window->HighlightOn();
  }
  void TextHighlightOff() override {
    if (LogoTextWindow* window = TheTextWindow()) window->HighlightOff();
  }

  ByteString GetClipboardText(size_t maximum) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return ByteString();
    // The limit is applied last and counts the added CRs: a, LF, b becomes four bytes, so a
    // `maximum` of 3 gives a, CR, LF.
    return BeforeNul(WithCrLf(FromQString(clipboard->text()))).substr(0, maximum);
  }
  bool PutClipboardText(const ByteString& text) override {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return false;
    const ByteString bytes = BeforeNul(text);
    ByteString lf;
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Only a CR directly before an LF is dropped: CR CR LF becomes CR LF, and a lone CR stays.
      if (bytes[i] == 13 && i + 1 < bytes.size() && bytes[i + 1] == 10) continue;
      lf.push_back(bytes[i]);
    }
    clipboard->setText(ToQString(lf));
    return true;
  }

  void LeaveGraphicsLayout() override {
    if (gInstallation.host != nullptr) gInstallation.host->LeaveGraphicsLayout();
  }
};

FrameConsole& TheFrameConsole() {
  // The object lasts until the program ends, so the pointer handed to `SetConsole` stays valid
  // across removal and a new installation.
  static FrameConsole console;
  return console;
}

}  // namespace

void InstallFrameConsole(ConsoleHost* host) {
  gInstallation.host = host;
  // A second call only changes the host. Going on would save this console's own sink as the
  // previous one and lose the one to put back.
  if (gInstallation.installed) return;
  gInstallation.installed = true;
  SetConsole(&TheFrameConsole());
  // The evaluator's drain while a program runs.
  SetMessagePump([] { platform::pump(); });
  gInstallation.previousSink = SetTextSink([](const ByteString& text) {
    // `text` is captured by reference, so the output has to run before this call returns.
    if (LogoTextWindow* window = TheTextWindow()) AboveTheEditedLine([&] { window->Write(text); });
  });
  TheLineEditor().Services().lineEntered = [](const ByteString& line) {
    // Any line reported as entered marks the workspace as changed, whatever the line does.
    CurrentProject.WorkspaceChanged = true;
    SendHistLineToDlls(line);
  };
}

void RemoveFrameConsole() {
  // The host is dropped even when nothing is installed, so no later wait or layout call can reach
  // it.
  gInstallation.host = nullptr;
  // The saved sink is moved out below, so a second removal must stop here or it would install an
  // empty one.
  if (!gInstallation.installed) return;
  gInstallation.installed = false;
  SetConsole(nullptr);
  SetMessagePump(nullptr);
  SetTextSink(std::move(gInstallation.previousSink));
  gInstallation.previousSink = nullptr;
  TheLineEditor().Services().lineEntered = nullptr;
}

bool NoEditorOpen() {
  // No memory window counts as no open editor, so the answer is then true.
  MemoryWindowFace* memory = TheMemoryWindow();
  return memory == nullptr || !memory->HasActiveEditor();
}

}  // namespace tav
