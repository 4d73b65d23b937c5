#pragma once
// Error reports: the error state (error_state.h) made into what the user sees, a message
// printed in the text window in a warning colour or an error dialog over a chosen
// window, and the message of the last caught error as a Logo list for `error`.
//
// Messages are built from the numbered texts (numbered_texts.h): the title of the
// message kind, then the message template of the error's record, in which escapes stand
// for parts of the error state:
//   #H the datum with brackets      #h the datum without the outer brackets of a list
//   #a #b #c the datum's 1st, 2nd, 3rd item (nothing when it has no such item)
//   #p the failing call's name      #P the procedure     #L the line     #N the number
// Each escape prints at most 32 characters (a cut value ends in " ..."), except in the
// device error 48, whose datum is the device's own message; any other escape prints
// "???".
//
// Invariants:
// - A report consumes the error: afterwards `ErrorCode`, `LastErrorCode` and
//   `ErrorPrimitive` are 0, the datums and `ErrorProcedure` are the empty list,
//   `MakeErrorMessage` is none and `ErrorDestination` is 0. `ErrorLine` and `ErrorText`
//   keep their values until the next error. When an extension library reported the
//   error itself, only `ErrorPrimitive` and `ErrorDestination` are reset.
// - A printed report always reaches the text window, unquoted, whatever `printto` or a
//   box variable does with the output of `print`.
// - Texts shown in a dialog are at most 254 characters; a `makeerror` message prints at
//   most 89.

#include <array>
#include <cstdint>
#include <functional>

#include "core/codes/error_numbers.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// Error numbers with their own handling here.

// The message kind chooses the title: error title n is text 800 + n.
enum MessageKind : uint8_t {
  kKindChosen = 0,  // the reporter chooses one of 1 to 4
  kKindStopInProcedure = 1,
  kKindErrorInProcedure = 2,
  kKindStopAtTopLevel = 3,
  kKindErrorAtTopLevel = 4,
  // 5 to 8: errors of the environment's commands and editors outside a running program.
  kKindLoadFailed = 5,
  kKindCommandError = 6,  // any other: a file missing, a bad datum, no memory for it
  kKindSaveFailed = 7,
  kKindDefinitionError = 8,  // the text of a procedure does not define it
};

// Where the next report goes.
enum ErrorDestinationCode : uint8_t {
  kReportToTextWindow = 0,  // a dialog over the main window when the option error is 1
  kReportToMainWindow = 1,
  kReportToMemoryWindow = 2,
  kReportToWindow = 3,      // over `ErrorDestinationWindow`
  kReportNowhere = 4,       // and above: nothing is shown, the error is still consumed
};
// The error report's own state, a record that a test sets back whole.
struct ErrorReportState {
  uint8_t ErrorDestination = kReportToTextWindow;
  LogoWindow* ErrorDestinationWindow = nullptr;
  // 1: the failing procedure can be, or is to be, opened at the failing line. The
  // top-level loop sets it before it reports an error of a procedure, the error dialog
  // (frame/error_dialog.h) clears it and sets it again when the user asks to go to the
  // error, and the printed report clears it: after the report the loop opens the failing
  // procedure in an editor only when it is still 1.
  uint8_t GoToError = 0;
};
extern ErrorReportState ErrorReport;

// The help topic of an error kind without a failing primitive is 530 + the kind.
inline constexpr uint16_t kErrorHelpTopicBase = 530;

// What a report needs of the parts of the environment that have no service of their own
// yet. Each member left empty keeps its stand-in: no library, errors printed, no memory
// window, no input file. The text window's colour, its layouts and the paste buffer are
// the console's (console.h).
struct ErrorReportHooks {
  // The extension libraries are offered the report first; true when one reported it.
  std::function<bool(bool errorsInDialogs, uint8_t destination, LogoWindow* window, uint16_t error,
                     uint8_t kind, uint16_t primitive)>
      librarySayError;
  std::function<bool()> errorsInDialogs;  // the option error is 1
  std::function<bool()> memoryWindowVisible;
  // When command lines come from the input file, it is closed at its next read, so the
  // rest of the file is not run.
  std::function<void()> endInputFile;
};
// Installs the hooks; answers the ones they replace.
ErrorReportHooks SetErrorReportHooks(ErrorReportHooks hooks);

// Reports the current error to `ErrorDestination`. A non-zero `error` replaces
// `ErrorCode` first; kind 0 lets the reporter choose; `primitive` is the help topic
// when none is set yet. The top-level loop calls it with (0, 0, 0).
void ReportError(uint16_t error, uint8_t kind, uint16_t primitive);
void ReportErrorToMainWindow(uint16_t error, uint8_t kind, uint16_t primitive);
// Over the memory window when it is visible, else over the main window.
void ReportErrorToMemoryWindow(uint16_t error, uint8_t kind, uint16_t primitive);
void ReportErrorToEditor(LogoWindow* window, uint16_t error, uint8_t kind, uint16_t primitive);
void ReportErrorTo(uint8_t destination, LogoWindow* window, uint16_t error, uint8_t kind, uint16_t primitive);

// Prints the template (up to a NUL, at most 141 characters) with its escapes through the
// printer's character sink.
void ExpandErrorTemplate(const ByteString& text);
// Prints the message of the current error and clears the error state.
void PrintErrorMessage();
// The message of the last caught error as a list, for `error` (LastErrorCode != 0): the
// template cut at blanks into words, #h spreading a list datum, #H keeping it one item,
// #p the failing call's name; the list given to `makeerror` itself for error 100.
// Allocates.
Value ErrorAsList();
// After `error` answered the last caught error: it is forgotten with its datum and its
// procedure, so that `error` answers the empty list until the next one.
void ForgetLastError();

// The text colour errors print in, on the attribute's own background.
uint8_t WarningAttribute(uint8_t attribute);

// The error block: the error state as one record of memory whose address the extension
// libraries receive. Little-endian; references are 32-bit far references (selector in
// the high half); texts a length byte and up to 80 characters.
namespace error_block {
inline constexpr size_t kErrorCode = 0;
inline constexpr size_t kErrorDatum = 2;
inline constexpr size_t kErrorText = 6;
inline constexpr size_t kLastErrorCode = 88;
inline constexpr size_t kLastErrorDatum = 90;
inline constexpr size_t kErrorProcedure = 94;
inline constexpr size_t kLastErrorText = 98;
inline constexpr size_t kErrorLine = 180;
inline constexpr size_t kErrorPrimitive = 182;
inline constexpr size_t kMakeErrorMessage = 184;
inline constexpr size_t kEmptyList = 188;
inline constexpr size_t kEmptyImageNode = 192;
inline constexpr size_t kLibraryErrorText = 196;
inline constexpr size_t kSize = 277;
inline constexpr size_t kTextField = 81;
}  // namespace error_block
using ErrorBlock = std::array<uint8_t, error_block::kSize>;

// The program's block. The libraries' unit writes the state into it before it calls a
// library and reads it back afterwards: the state itself lives in the globals.
ErrorBlock& ProgramErrorBlock();
// Writes every field of the state into the block; `LibraryErrorText` is left as it is.
void StoreErrorBlock(ErrorBlock& block, Value emptyImageNode);
// Takes the state back from the block (texts with their length clamped to 80); the two
// permanent values and `LibraryErrorText` are not state and are not read back.
void LoadErrorBlock(const ErrorBlock& block);
// The message of error 41, as a library left it in the program's block.
ByteString LibraryErrorText();

}  // namespace tav
