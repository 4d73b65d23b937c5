#pragma once
// Where typed Logo text comes from: the command-line source (the line editor of the
// console, or the input file of a file being loaded) and the readlist source (the line
// editor again, the `readfrom` file, or a variable), with their prompts; the I/O state
// flags; the version text and the greeting.
//
// Invariants:
// - Both sources are line sources (line_source.h), which InitTextIo registers: each fills
//   the line the reader hands it and says where reading begins; a typed line that goes
//   on after its "~" keeps its rest.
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
#include "core/primitives/text_io_state.h"
#include "platform/byte_string.h"

namespace tav {

inline constexpr size_t kPromptLimit = 16;
inline constexpr uint16_t VersionNumber = 30053;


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

// The input file of a file being loaded, as a host path. Opening clears the ended flag
// and sets the input-from-file flag; false when the file cannot be opened.
bool OpenInputFile(const std::string& hostPath);
// Closes it (deleting it when it is one of the program's own temporary files) and
// clears both flags.
void CloseInputFile();

}  // namespace tav
