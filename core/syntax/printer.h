#pragma once
// The printer: Logo values to text. Every printed character passes through one sink,
// OutputChar, which sends it where `PrintFlags` says (the text window, a file, the
// capture string, a text buffer) and counts the column. Above it stand the word printer
// (raw, or quoted), the list printer (brackets, blanks, line breaks at a line width and
// those the reader recorded) and the entry points of print, show, type, error reports,
// listings, saved files and every place that needs the text of a value.
//
// Invariants:
// - Quoted text reads back through the reader (core/syntax/reader.h) to an equal value: words
//   keep their characters, lists their nesting and, when the layout breaks are printed,
//   every list cell its layout byte. The backslash escapes exactly what the reader would
//   otherwise take apart.
// - Printing allocates no cells, and nesting costs no native depth: the lists still open
//   wait in one rooted list. A sink installed here must not allocate cells either.
// - The capture string and the buffers never overflow: they stop growing at their limits.
// - `PrintFlags` is 0 (the text window, raw) except while a caller prints elsewhere;
//   callers that choose another destination set it back to 0 when they are done.

#include <cstdint>
#include <functional>

#include "core/codes/error_numbers.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

enum PrintFlagBits : uint8_t {
  kPrintDestinationBits = 0x07,
  kPrintQuoting = 0x02,
  kPrintLayoutBreaks = 0x08,  // the layout bytes of list cells become line breaks
  kPrintNoWidthMark = 0x10,   // no " ~" before a break made at the line width
  kPrintOnePerLine = 0x20,    // the items of a list, one a line
};
enum PrintDestinationCode : uint8_t {
  kPrintToTextWindow = 0,  // or the printto file while `PrintDestination` is 1
  kPrintToCapture = 1,
  kPrintToSaveFile = 2,    // quoted
  kPrintToCaptureQuoted = 3,
  kPrintToBoxBuffer = 4,
  kPrintToDialogBuffer = 5,
  kPrintToBoxBufferQuoted = 6,  // and 7
};

enum SeparatorCode : uint8_t { kSeparatorNone = 0, kSeparatorList = 1, kSeparatorWord = 2 };

constexpr size_t kCaptureLimit = 255;
constexpr size_t kPrintBufferLimit = 9999;
constexpr uint16_t kValueStringLimit = 254;
constexpr uint16_t kSaveFileLineWidth = 78;
constexpr uint16_t kPropertyListLineWidth = 50;
// Error: the printed form of a value does not fit its string.


// A text buffer the printer fills: at most 9999 characters; once full, each further
// character overwrites the last one.
class PrintBuffer {
 public:
  void Put(uint8_t c);
  void Clear() { text_.clear(); }
  const ByteString& Text() const { return text_; }

 private:
  ByteString text_;
};

// The printer's state, one record: the printer keeps it, the print primitives and the
// units that print into a buffer or a file choose the destination and the layout, and a
// test sets it back whole (`PrintOutput = PrinterState{}`).
struct PrinterState {
  // Bits 0 to 2 choose the destination; bit 1 also turns quoting on.
  uint8_t PrintFlags = 0;
  // Where print primitives send their output: 0 normal, 1 the printto file, 2 and 3 a
  // box variable.
  uint8_t PrintDestination = 0;
  // Characters written since the last carriage return or line feed.
  uint16_t Column = 0;
  // 0 none; a list item that would start beyond this column starts a new line.
  uint16_t LineWidth = 0;
  // 0 none; when it is n, only n - 1 further characters are written.
  uint16_t OutputLimit = 0;
  uint8_t Separator = kSeparatorNone;  // what the last item on this line was
  // The option "format": 1 writes numbers with the setformat precision in quoted text too.
  uint8_t FormatOption = 0;
  ByteString CaptureText;
  PrintBuffer BoxBuffer;     // destinations 4, 6, 7; also the box editor's
  PrintBuffer DialogBuffer;  // destination 5
};
extern PrinterState PrintOutput;

// The file destinations, installed by the units that own the files while they are open.
// Without a save file its characters are dropped; without a printto file they go to the
// text window. Each answers the sink it replaces.
using CharSink = std::function<void(uint8_t)>;
CharSink SetSaveFileSink(CharSink sink);
CharSink SetPrintToFileSink(CharSink sink);
// Print primitives while `PrintDestination` is 2 or 3: the box variable takes the top n
// operands and drops them. Until one is installed they print to the text window.
using BoxVariablePrinter = void (*)(int n, bool withBrackets, bool lineBreak);
void SetBoxVariablePrinter(BoxVariablePrinter printer);

// The character sink.
void OutputChar(uint8_t c);
// Carriage return and line feed; nothing printed on the new line yet.
void NewLine();
void PrintString(const ByteString& s);
void PrintPChar(const uint8_t* text);  // up to its NUL
// A word, joined word or name record (its name).
void PrintWord(Value v);
// The items of a list without its outer brackets.
void PrintListElements(Value list);
// One item: a list with brackets, or a word.
void PrintElement(Value v);
// The main entry: column and separator start afresh; " ..." when the output limit cut
// the text (also when the text ended exactly at it).
void PrintValue(Value v, bool withBrackets);
// For the quoting and buffer destinations a word that is no number gets a leading quote.
void PrintQuoted(Value v);
// Property and value pairs, one pair a line.
void PrintPropertyList(Value plist);
// The top n operands, the deepest first, then drops them: print, show, type.
void PrintInputs(int n, bool withBrackets, bool lineBreak);

// Printing into `CaptureText` (raw, no line width) and taking the text out (at most 254
// characters); the end sets `PrintFlags` back to 0.
void CaptureOutput();
ByteString EndCaptureOutput();
// The printed form of a value in at most 254 characters: file names, dialog and chooser
// texts, button titles. Error 5122 with the value when it does not fit.
ByteString ValueToString(Value v);
// The value printed into the dialog buffer (no line width): the prompt of a dialog.
ByteString PrintToDialogBuffer(Value v);
// A text as the printer's quoted word, quote included: a file name that is put into an
// instruction reads back as that one word, whatever its characters.
ByteString QuotedWordText(const ByteString& text);

// Start-up and tests: every setting back to its start value, buffers and sinks kept.
void ResetPrinter();

}  // namespace tav
