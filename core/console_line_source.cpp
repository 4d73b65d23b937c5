/*
 * Feeds the reader with lines typed at the prompt. Once the source is installed, NextLine edits a
 * line into LineBuffer, marks it as not read from a file, and only then begins it.
 */
#include "core/console_line_source.h"

#include "core/console.h"
#include "core/line_source.h"
#include "core/reader.h"

namespace tav {

ByteString Prompt = ByteString::Ascii("? ");

namespace {

class ConsoleLineSource : public LineSource {
 public:
  void NextLine(bool continuation) override {
    ByteString prompt = continuation ? ByteString::Ascii("~") + Prompt : Prompt;
    LineBuffer = EditCommandLine(prompt, true, true);
    LineFromFile = false;
    BeginLine(kSourceCommandLine, 1, continuation);
  }
};

ConsoleLineSource gConsoleSource;

}  // namespace

void InstallConsoleLineSource() { SetLineSource(kSourceCommandLine, &gConsoleSource); }

}  // namespace tav
