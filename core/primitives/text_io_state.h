#pragma once
// The state of text input and output: where the two line sources of text_io.h read and
// where the print primitives print. Its own unit, because both the line sources and the
// redirection primitives (redirection.h), which the readlist source reads through, keep
// it.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

// Where the readlist source reads: 0 the keyboard, 1 the readfrom file, 2 a variable.
enum ReadFromModeCode : uint8_t { kReadFromKeyboard = 0, kReadFromFile = 1, kReadFromVariable = 2 };
// Where print primitives print: 0 the text window, 1 the printto file, 2 a box variable
// after a line break, 3 a box variable after `type`.
enum PrintToModeCode : uint8_t { kPrintToWindow = 0, kPrintToFile = 1, kPrintToBox = 2, kPrintToBoxTyped = 3 };

// The state of the two sources and of the redirection of input and output, one record
// that the line sources (text_io.h), the redirection primitives (redirection.h) and the
// loading of files (source_files.h) keep, and that a test sets back whole (`TextIo = TextIoState{}`).
// Above the interpreter only the prompt is changed (the main window's prompt dialog,
// project files).
struct TextIoState {
  ByteString Prompt = ByteString::Ascii("? ");          // of the top-level loop
  ByteString ReadListPrompt = ByteString::Ascii(": ");  // of the readlist source
  bool InputFromFile = false;    // the command-line source reads the input file
  bool InputFileEnded = false;   // it has ended; the next read closes it
  bool SubstitutedLine = false;  // the last command line was supplied, not read
  uint8_t ReadFromMode = kReadFromKeyboard;
  uint8_t PrintToMode = kPrintToWindow;
  Value PendingReadList;
};
extern TextIoState TextIo;

}  // namespace tav
