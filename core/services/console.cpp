/*
 * Keeps the console in use and supplies one on standard input for when none is installed. A null
 * gConsole stands for that stream console, and CurrentConsole resolves it on each call, so a newly
 * installed console serves from the next call on.
 */
#include "core/services/console.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/heap/error_state.h"
#include "core/services/halt_request.h"
#include "core/services/message_poll.h"
#include "core/services/text_output.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

bool WaitEnds() { return TakeStopRequest(); }

// The console of a program without windows: standard input and the text sink.
class StreamConsole : public Console {
 public:
  // Unbuffered, so that whether a key waits can be asked of the descriptor itself.
  StreamConsole() { std::setvbuf(stdin, nullptr, _IONBF, 0); }

  ByteString EditCommandLine(const ByteString& prompt, bool, bool) override {
    WriteText(prompt);
    std::fflush(stdout);
    std::string utf8;
    int c = 0;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n') utf8 += static_cast<char>(c);
    // A last line without a line end is still answered; the halt is requested by the following
    // call, which reads nothing at all.
    if (c == EOF && utf8.empty()) RequestHalt(0);  // the input has ended: so has the session
    // Input with CR LF line ends would otherwise leave a carriage return on the line.
    if (!utf8.empty() && utf8.back() == '\r') utf8.pop_back();
    return FromUtf8(utf8);
  }
  void ResetLineOrigin() override {}
  void ErasePromptLine() override {}
  void ClearPasteBuffer() override {}

  uint16_t ReadTextKey() override {
    int c = std::fgetc(stdin);
    if (c == EOF) RequestHalt(0);  // no key will ever come
    // Enter and the end of input both answer 13, so a caller waiting for a key gets one.
    if (c == EOF || c == '\n') return 13;
    return static_cast<uint8_t>(c);
  }
  bool TextKeyPressed() override {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    // The timeout of 0 makes this a test without waiting. A closed input counts as a key, so the
    // caller goes on to ReadTextKey, which meets the end.
    return poll(&in, 1, 0) > 0 && (in.revents & (POLLIN | POLLHUP)) != 0;
  }
  void WaitMilliseconds(uint32_t ms) override {
    // Uses the steady clock, so setting the system time does not stretch the wait. The short
    // sleeps let a stop request end it early, and 0 ms returns without sleeping.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!WaitEnds() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  void ClearTextWindow() override {}
  void MoveTextCursor(int, int) override {}
  int TextCursorX() override { return 1; }
  int TextCursorY() override { return 1; }
  int TextColumns() override { return 80; }
  int TextRows() override { return 25; }
  uint8_t GetTextAttribute() override { return attribute_; }
  void SetTextAttribute(uint8_t attribute) override { attribute_ = attribute; }
  void TextHighlightOn() override {}
  void TextHighlightOff() override {}

  ByteString GetClipboardText(size_t) override { return ByteString(); }
  bool PutClipboardText(const ByteString&) override { return false; }
  void LeaveGraphicsLayout() override {}

 private:
  // 0xF0 is 15 * 16 + 0: background colour 15, text colour 0.
  uint8_t attribute_ = 0xF0;
};

// Built on first use, so standard input becomes unbuffered before this console reads from it.
StreamConsole& StandardConsole() {
  static StreamConsole console;
  return console;
}

Console* gConsole = nullptr;

}  // namespace

Console* SetConsole(Console* console) {
  Console* old = gConsole != nullptr ? gConsole : &StandardConsole();
  gConsole = console;
  // The stream console is reported as null, so the result can be handed back to SetConsole to
  // restore the earlier state.
  return old == &StandardConsole() ? nullptr : old;
}

Console& CurrentConsole() { return gConsole != nullptr ? *gConsole : StandardConsole(); }

}  // namespace tav
