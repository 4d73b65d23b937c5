#pragma once
// Where typed Logo text comes from: the command-line source (the line editor of the
// console, or the input file of a file being loaded) and the readlist source (the line
// editor again, the `readfrom` file, or a variable), with their prompts; the I/O state
// flags; the version text and the greeting.
//
// Invariants:
// - Both sources leave the reader as every line source does (line_source.h): `LineBuffer`
//   filled, `CurrentChar` a blank, the position set, and the first token current unless
//   the line continues another.
// - While a definition is being read (`DefiningProcedure`, procedure_definition.h) from a
//   file that has ended, the command-line source supplies the current name of `end`, so the definition completes; the ended file is
//   closed at the next read, and a temporary file the program made is deleted then.
//   No other file is ever deleted here.
// - `PendingReadList` (the rest of a line `readword` is handing out) is a root, and any
//   line the reader reads while the readlist source is not a file clears it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

inline constexpr size_t kPromptLimit = 16;
inline constexpr uint16_t VersionNumber = 30053;

// Where the readlist source reads: 0 the keyboard, 1 the readfrom file, 2 a variable.
enum ReadFromModeCode : uint8_t { kReadFromKeyboard = 0, kReadFromFile = 1, kReadFromVariable = 2 };
// Where print primitives print: 0 the text window, 1 the printto file, 2 a box variable
// after a line break, 3 a box variable after `type`.
enum PrintToModeCode : uint8_t { kPrintToWindow = 0, kPrintToFile = 1, kPrintToBox = 2, kPrintToBoxTyped = 3 };

// The state of the two sources and of the redirection of input and output, one record
// that this unit, the redirection primitives (redirection.h) and the loading of files
// (source_files.h) keep, and that a test sets back whole (`TextIo = TextIoState{}`).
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

// "3.0.053", made from `VersionNumber`.
const ByteString& GetVersionText();

// Unit start: modes 0, no pending line, the version text made, the line sources and the
// reader's end-of-list hook installed.
void InitTextIo();
// From the main block: the flags cleared, the greeting printed, `PendingReadList`
// registered as a root. False when a buffer cannot be had.
bool MakeTextBuffers();
// The text window cleared, the welcome text with the version, a line break; `Prompt` is
// "? " again.
void PrintGreeting();

// The line sources (kinds 0 and 1): each fills the reader's line and answers the
// position at which reading begins.
size_t NextInputLine(bool continuation);
size_t ReadListSourceLine(bool continuation);

// The input file of a file being loaded, as a host path. Opening clears the ended flag
// and sets the input-from-file flag; false when the file cannot be opened.
bool OpenInputFile(const std::string& hostPath);
// Closes it (deleting it when it is one of the program's own temporary files) and
// clears both flags.
void CloseInputFile();

}  // namespace tav
