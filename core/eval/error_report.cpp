/*
 * Turns the shared error state into what the user sees, and into the forms that `error` and the
 * extension libraries read. A report is first offered to the library hook; if it is declined, the
 * code, help topic, text record and title kind are settled and the result goes to a dialog or the
 * text window. Both ways end in `PrintErrorMessage`, which clears the state, so whatever reads
 * that state must be expanded before it. `EndReport` then resets the destination. `ErrorAsList`
 * works from the `LastError` fields instead, and the block functions copy the state to and from a
 * fixed byte layout.
 */
#include "core/eval/error_report.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "core/data/lists.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/heap/stacks.h"
#include "core/services/console.h"
#include "core/services/dialog_services.h"
#include "core/syntax/printer.h"
#include "core/texts/numbered_texts.h"

namespace tav {

ErrorReportState ErrorReport;

namespace {

constexpr size_t kTemplateLimit = 141;
constexpr uint16_t kEscapeLimit = 33;       // one escape prints at most 32 characters
constexpr uint16_t kMadeErrorLimit = 90;    // a makeerror message at most 89
constexpr size_t kBlockTextLength = 80;

// Members may be empty, so the callers here test each one before calling it; calling an empty
// `std::function` throws.
ErrorReportHooks gHooks;
// The record of the report being made, for PrintErrorMessage.
ErrorRecord gRecord;

bool ErrorsInDialogs() { return gHooks.errorsInDialogs && gHooks.errorsInDialogs(); }
bool MemoryWindowVisible() { return gHooks.memoryWindowVisible && gHooks.memoryWindowVisible(); }
void EndInputFile() {
  if (gHooks.endInputFile) gHooks.endInputFile();
}

void PrintAscii(std::string_view text) { PrintString(ByteString::Ascii(text)); }

// The nth item (1-based) of a non-empty list datum, or null when there is none.
Value DatumItem(int n) {
  // A datum that is a word or an empty list has no items, so #a, #b and #c print nothing for it.
  if (!IsNonEmptyList(ErrorState.ErrorDatum)) return Value();
  Value cell = ErrorState.ErrorDatum;
  // Takes n - 1 steps and stops early at the end of a short list: #c asks for n = 3 and follows
  // two links.
  for (int i = 1; i < n && cell; ++i) cell = ListNext(cell);
  return cell ? ListFirst(cell) : Value();
}

void PrintEscape(uint8_t c) {
  switch (c) {
    case 'H':
      PrintValue(ErrorState.ErrorDatum, true);
      break;
    case 'h':
      PrintValue(ErrorState.ErrorDatum, false);
      break;
    case 'a':
    case 'b':
    case 'c':
      if (Value item = DatumItem(c - 'a' + 1)) PrintValue(item, false);
      break;
    case 'p':
      PrintString(ErrorState.ErrorText);
      break;
    case 'P':
      PrintValue(EmptyIfNil(ErrorState.ErrorProcedure), false);
      break;
    case 'L':
      PrintAscii(std::to_string(ErrorState.ErrorLine));
      break;
    case 'N':
      PrintAscii(std::to_string(ErrorState.ErrorCode));
      break;
    default:
      PrintAscii("???");
      break;
  }
}

// What a report leaves behind: no error, no datums, no message of `makeerror`.
void ClearReportedError() {
  ErrorState.ErrorCode = 0;
  ErrorState.LastErrorCode = 0;
  ErrorState.ErrorProcedure = EmptyList;
  ErrorState.ErrorDatum = EmptyList;
  ErrorState.LastErrorDatum = EmptyList;
  ErrorState.MakeErrorMessage = Value();
}

// Runs the template through the normal printer with its output captured, so a dialog gets the same
// expansion as the text window.
ByteString Expanded(const ByteString& text) {
  CaptureOutput();
  ExpandErrorTemplate(text);
  return EndCaptureOutput();
}

// A dialog's title stands alone, without the blanks and colon that lead into the message.
ByteString TrimTitle(ByteString title) {
  while (!title.empty() && (title.back() == ' ' || title.back() == ':')) title.pop_back();
  return title;
}

DialogOwner OwnerOf(uint8_t destination) {
  switch (destination) {
    // The remaining destinations share the main window, including 0, which gets here when the
    // option puts errors in dialogs.
    case kReportToMemoryWindow: return DialogOwner::kMemoryWindow;
    case kReportToWindow: return DialogOwner::kWindow;
    default: return DialogOwner::kMainWindow;
  }
}

void ReportInDialog(uint16_t error, uint8_t kind) {
  // Title and detail are expanded before the message, because `PrintErrorMessage` clears the datum
  // and procedure that their escapes print.
  std::optional<ByteString> title = TrimTitle(Expanded(GetErrorTitle(kind)));
  std::optional<ByteString> detail;
  if (gRecord.detail && !gRecord.detail->empty() && error != kErrorStop) detail = Expanded(*gRecord.detail);
  CaptureOutput();
  PrintErrorMessage();
  ByteString message = EndCaptureOutput();
  // A stop prints no message, so its title becomes the dialog's text and the dialog has no
  // separate title.
  if (error == kErrorStop) {
    message = std::move(*title);
    title.reset();
  }
  // The test comes after the texts are built: even a report shown nowhere must run
  // `PrintErrorMessage`, which consumes the error.
  if (ErrorReport.ErrorDestination < kReportNowhere) {
    ShowErrorDialogModal(OwnerOf(ErrorReport.ErrorDestination), ErrorReport.ErrorDestinationWindow, title, message, detail);
  }
}

void ReportInTextWindow(uint8_t kind) {
  ErrorReport.GoToError = 0;
  // Kept so that the user's colour returns once the report is printed.
  const uint8_t saved = GetTextAttribute();
  SetTextAttribute(WarningAttribute(saved));
  PrintOutput.PrintDestination = 0;
  PrintOutput.PrintFlags = 0;
  ExpandErrorTemplate(GetErrorTitle(kind));
  PrintErrorMessage();
  NewLine();
  SetTextAttribute(saved);
}

// Also after a library reported the error: the text window is seen, and nothing that was
// queued behind the failing line runs.
void EndReport() {
  ErrorState.ErrorPrimitive = 0;
  LeaveGraphicsLayout();
  EndInputFile();
  ErrorReport.ErrorDestination = kReportToTextWindow;
  ClearPasteBuffer();
}

uint8_t ChosenKind(uint16_t error) {
  const bool stop = error == kErrorStop;
  // An empty `ErrorProcedure` means the error arose at top level. A stop inside a procedure gives
  // kind 1, another error there kind 2.
  if (IsEmptyList(ErrorState.ErrorProcedure)) return stop ? kKindStopAtTopLevel : kKindErrorAtTopLevel;
  return stop ? kKindStopInProcedure : kKindErrorInProcedure;
}

// Low byte first, whatever the host's byte order: 0x1234 is stored as 0x34, 0x12.
void StoreU16(ErrorBlock& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void StoreRef(ErrorBlock& b, size_t at, Value v) {
  const uint32_t raw = v.raw();
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(raw >> (8 * i));
}
void StoreText(ErrorBlock& b, size_t at, const ByteString& text) {
  // A longer text is cut to 80 characters, which with the length byte exactly fills the 81-byte
  // field.
  const size_t n = std::min(text.size(), kBlockTextLength);
  // Clears the whole field first, so that a short text leaves no tail of a longer one behind it.
  std::fill_n(b.begin() + at, error_block::kTextField, 0);
  b[at] = static_cast<uint8_t>(n);
  if (n) std::memcpy(b.data() + at + 1, text.data(), n);
}
uint16_t LoadU16(const ErrorBlock& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
Value LoadRef(const ErrorBlock& b, size_t at) {
  uint32_t raw = 0;
  for (int i = 0; i < 4; ++i) raw |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return Value::FromRaw(raw);
}
ByteString LoadText(const ErrorBlock& b, size_t at) {
  // A library can write this length byte, so it is clamped to keep the read inside the field.
  const size_t n = std::min<size_t>(b[at], kBlockTextLength);
  return ByteString(b.data() + at + 1, n);
}

}  // namespace

void ForgetLastError() {
  ErrorState.LastErrorCode = 0;
  ErrorState.LastErrorDatum = EmptyList;
  ErrorState.ErrorProcedure = EmptyList;
}

ErrorReportHooks SetErrorReportHooks(ErrorReportHooks hooks) { return std::exchange(gHooks, std::move(hooks)); }

void ReportError(uint16_t error, uint8_t kind, uint16_t primitive) {
  // The library gets the arguments as passed, before `error` replaces `ErrorCode`. When it answers
  // true, the code and datums stay as it left them.
  if (gHooks.librarySayError &&
      gHooks.librarySayError(ErrorsInDialogs(), ErrorReport.ErrorDestination, ErrorReport.ErrorDestinationWindow, error, kind, primitive)) {
    EndReport();
    return;
  }
  // Zero keeps the code that is already in the error state.
  if (error) ErrorState.ErrorCode = error;
  const uint16_t e = ErrorState.ErrorCode;
  if (!e) {
    // Nothing to report; the destination still goes back to the text window, so that a
    // wrapper's choice does not carry over to the next real report.
    ErrorState.ErrorPrimitive = 0;
    ErrorReport.ErrorDestination = kReportToTextWindow;
    return;
  }

  // The help topic: the failing primitive, else the error kind's own; a stop has none.
  if (!ErrorState.ErrorPrimitive) ErrorState.ErrorPrimitive = primitive;
  if (e == kErrorStop) {
    ErrorState.ErrorPrimitive = 0;
  } else if (!ErrorState.ErrorPrimitive) {
    // Error 12 without a primitive, for example, gets topic 530 + 12 = 542.
    ErrorState.ErrorPrimitive = static_cast<uint16_t>(kErrorHelpTopicBase + (e & 0xFF));
  }
  // A `makeerror` error takes its message from the error state, not from a numbered record, and
  // drops the help topic chosen above.
  if (e == kErrorMadeError) {
    gRecord = ErrorRecord{};
    ErrorState.ErrorPrimitive = 0;
  } else {
    gRecord = GetErrorRecord(e);
  }
  // Must be settled before printing, since the choice depends on `ErrorProcedure`, which the
  // report clears.
  if (kind == kKindChosen) kind = ChosenKind(e);

  // An explicit destination leads to the dialog path even when the option prints errors in the
  // text window.
  if (ErrorReport.ErrorDestination != kReportToTextWindow || ErrorsInDialogs()) {
    ReportInDialog(e, kind);
  } else {
    ReportInTextWindow(kind);
  }
  EndReport();
}

void ReportErrorToMainWindow(uint16_t error, uint8_t kind, uint16_t primitive) {
  ErrorReport.ErrorDestination = kReportToMainWindow;
  ReportError(error, kind, primitive);
}

void ReportErrorToMemoryWindow(uint16_t error, uint8_t kind, uint16_t primitive) {
  ErrorReport.ErrorDestination = MemoryWindowVisible() ? kReportToMemoryWindow : kReportToMainWindow;
  ReportError(error, kind, primitive);
}

void ReportErrorToEditor(LogoWindow* window, uint16_t error, uint8_t kind, uint16_t primitive) {
  ReportErrorTo(kReportToWindow, window, error, kind, primitive);
}

void ReportErrorTo(uint8_t destination, LogoWindow* window, uint16_t error, uint8_t kind, uint16_t primitive) {
  ErrorReport.ErrorDestination = destination;
  ErrorReport.ErrorDestinationWindow = window;
  ReportError(error, kind, primitive);
  // The reset destination no longer refers to the window, so the pointer is dropped rather than
  // kept past the window's life.
  ErrorReport.ErrorDestinationWindow = nullptr;
}

void ExpandErrorTemplate(const ByteString& text) {
  ByteString t = text.substr(0, std::min(kTemplateLimit, text.size()));
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == 0) {
      t.resize(i);
      break;
    }
  }
  // Alternates plain text and escapes. For "a #p b" it prints "a ", then the call's name, then
  // goes on at index 4 with " b".
  size_t at = 0;
  for (;;) {
    // Lifts the limit of the previous escape, so that plain text is not cut.
    PrintOutput.OutputLimit = 0;
    size_t hash = at;
    while (hash < t.size() && t[hash] != '#') ++hash;
    PrintString(t.substr(at, hash - at));
    if (hash == t.size()) break;
    if (ErrorState.ErrorCode != kErrorDevice) PrintOutput.OutputLimit = kEscapeLimit;
    // A # at the very end has no letter after it and prints as an unknown escape.
    if (hash + 1 == t.size()) {
      PrintAscii("???");
      break;
    }
    PrintEscape(t[hash + 1]);
    at = hash + 2;
  }
  PrintOutput.OutputLimit = 0;
}

void PrintErrorMessage() {
  switch (ErrorState.ErrorCode) {
    case kErrorMadeError:
      PrintOutput.OutputLimit = kMadeErrorLimit;
      PrintValue(EmptyIfNil(ErrorState.MakeErrorMessage), false);
      PrintOutput.OutputLimit = 0;
      break;
    case kErrorLibrary:
      PrintString(LibraryErrorText());
      break;
    case kErrorStop:
      break;
    default:
      ExpandErrorTemplate(gRecord.message);
      break;
  }
  // Done for every kind of error, so a second call has nothing left to print.
  ClearReportedError();
}

Value ErrorAsList() {
  if (ErrorState.LastErrorCode == kErrorMadeError) {
    Value message = EmptyIfNil(ErrorState.MakeErrorMessage);
    // The message is handed over once; clearing it here drops the state's reference to it.
    ErrorState.MakeErrorMessage = Value();
    return message;
  }
  ByteString text = GetErrorRecord(ErrorState.LastErrorCode).message;
  // A template that starts with an asterisk is not turned into words; the answer is the empty
  // list.
  if (!text.empty() && text[0] == '*') return EmptyList;
  // The added blank ends the last word, so the loop needs no extra step after it.
  text.push_back(' ');
  int pieces = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') continue;
    const ByteString piece = text.substr(start, i - start);
    start = i + 1;
    ++pieces;
    // An escape counts here only when it is the whole piece: "#h," with a comma stays an ordinary
    // word.
    if (piece == ByteString::Ascii("#h")) {
      PushOperand(EmptyIfNil(ErrorState.LastErrorDatum));
    } else if (piece == ByteString::Ascii("#H")) {
      PushOperand(EmptyIfNil(ErrorState.LastErrorDatum));
      // Wrapped in a one-item list, so that `MakeSentence` joins the datum as a single item
      // instead of spreading it.
      PushOperand(MakeList(1));
    } else {
      const ByteString& word = piece == ByteString::Ascii("#p") ? ErrorState.LastErrorText : piece;
      // Two blanks in a row make an empty piece, which still pushes an operand, so that `pieces`
      // matches the operand count.
      PushOperand(word.empty() ? EmptyWord : MakeWord(word));
    }
  }
  return MakeSentence(pieces);
}

// The high four bits are the background, the low four the text. The result differs from both: 0x07
// gives 0x01, 0x1F gives 0x1E, 0x01 gives 0x0C and 0xC1 gives 0xC0.
uint8_t WarningAttribute(uint8_t attribute) {
  const uint8_t background = attribute >> 4;
  const uint8_t text = attribute & 0x0F;
  uint8_t warning;
  if (background == 1) {
    warning = text == 15 ? 14 : 15;
  } else if (text != 1) {
    warning = 1;
  } else {
    warning = background == 12 ? 0 : 12;
  }
  return static_cast<uint8_t>((background << 4) | warning);
}

ErrorBlock& ProgramErrorBlock() {
  // Static, so the address given to libraries stays valid for the whole run; it starts zeroed,
  // which makes the library text empty.
  static ErrorBlock block{};
  return block;
}

void StoreErrorBlock(ErrorBlock& block, Value emptyImageNode) {
  namespace f = error_block;
  StoreU16(block, f::kErrorCode, ErrorState.ErrorCode);
  StoreRef(block, f::kErrorDatum, ErrorState.ErrorDatum);
  StoreText(block, f::kErrorText, ErrorState.ErrorText);
  // The text field covers bytes 6 to 86; this clears byte 87, the gap before the next field at 88.
  block[f::kErrorText + f::kTextField] = 0;
  StoreU16(block, f::kLastErrorCode, ErrorState.LastErrorCode);
  StoreRef(block, f::kLastErrorDatum, ErrorState.LastErrorDatum);
  StoreRef(block, f::kErrorProcedure, ErrorState.ErrorProcedure);
  StoreText(block, f::kLastErrorText, ErrorState.LastErrorText);
  block[f::kLastErrorText + f::kTextField] = 0;
  StoreU16(block, f::kErrorLine, ErrorState.ErrorLine);
  StoreU16(block, f::kErrorPrimitive, ErrorState.ErrorPrimitive);
  StoreRef(block, f::kMakeErrorMessage, ErrorState.MakeErrorMessage);
  StoreRef(block, f::kEmptyList, EmptyList);
  StoreRef(block, f::kEmptyImageNode, emptyImageNode);
}

void LoadErrorBlock(const ErrorBlock& block) {
  namespace f = error_block;
  // Replaces the live state with what the block holds, so the block must have been filled by
  // `StoreErrorBlock` beforehand.
  ErrorState.ErrorCode = LoadU16(block, f::kErrorCode);
  ErrorState.ErrorDatum = LoadRef(block, f::kErrorDatum);
  ErrorState.ErrorText = LoadText(block, f::kErrorText);
  ErrorState.LastErrorCode = LoadU16(block, f::kLastErrorCode);
  ErrorState.LastErrorDatum = LoadRef(block, f::kLastErrorDatum);
  ErrorState.ErrorProcedure = LoadRef(block, f::kErrorProcedure);
  ErrorState.LastErrorText = LoadText(block, f::kLastErrorText);
  ErrorState.ErrorLine = LoadU16(block, f::kErrorLine);
  ErrorState.ErrorPrimitive = LoadU16(block, f::kErrorPrimitive);
  ErrorState.MakeErrorMessage = LoadRef(block, f::kMakeErrorMessage);
}

ByteString LibraryErrorText() { return LoadText(ProgramErrorBlock(), error_block::kLibraryErrorText); }

}  // namespace tav
