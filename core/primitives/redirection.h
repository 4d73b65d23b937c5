#pragma once
// `readfrom` and `printto`: the readlist source and the print primitives taken away from
// the keyboard and the text window, to a text file, the clipboard's text, a variable
// (read item by item) or a box variable (printed line by line, at most 25 lines).
//
// Invariants:
// - A `printto` file is written beside its target and put in its place only when it is
//   closed (`printto []`, the reset, the end of the program), so a file that cannot be
//   created or written leaves any old file of that name as it was.
// - A name is a file completed against the current folder with ".lgo" when it has no
//   extension, unless it names the clipboard.
// - At most one readfrom file and one printto file are open; opening another closes the
//   old one first.

#include <cstdint>

#include "core/codes/error_numbers.h"
#include "core/codes/primitive_codes.h"
#include "core/heap/value.h"
#include "platform/byte_string.h"

namespace tav {

inline constexpr size_t kVariableSourceNameLimit = 16;
inline constexpr size_t kBoxVariableLineLimit = 25;
inline constexpr size_t kReadFromLineLimit = 9999;

// What the print primitives need of the turtle boxes. The turtles install it; until
// then no turtle exists, so `printto` of a box variable is error 31.
struct PrintBoxService {
  // Switches the turtle of the name into box mode 4, showing the variable of its name;
  // false when no turtle has the name.
  bool (*showPrintBox)(const ByteString& name);
  // Whether the turtle of the name still exists and shows a box.
  bool (*showsBox)(const ByteString& name);
};
// Null takes the service away again.
void InstallPrintBoxService(const PrintBoxService* service);

// Whether a name stands for the clipboard: "CLIPBOARD" or its local name, in any case.
bool IsClipboardName(const ByteString& name);

// The primitives' bodies: a word opens, the empty list closes. Errors 2050, 1026, 1050
// (readfrom), 282 and 31 (printto) with the input as datum.
void ReadFrom(Value input);
void PrintTo(Value input);  // Allocates.
// `printto []` and `readfrom []` in turn. Allocates.
void CloseRedirections();
// Ends the printto file as `printto []` does, keeping what was printed. False, with error
// 282 (the file's name as datum) set, when it could not be kept: whatever ends the
// session must say so rather than lose it silently. Allocates.
bool KeepPrintToFile();

// The readfrom file.
bool ReadFromFileOpen();
bool ReadFromFileAtEnd();
// The next line (tabs as blanks, at most 9999 characters); false at the end.
bool ReadFromFileLine(ByteString* line);
// The next byte of the file, -1 at its end.
int ReadFromFileChar();

// The variable source: the next item from the current word on (`wholeItem`), or the next
// word; the empty list when the source is exhausted or has no value. Allocates.
Value ReadFromVariable(bool wholeItem);
// What `readchar` gives for the next item of the variable source: 26 when exhausted.
uint8_t ReadCharFromVariable();
bool VariableSourceExhausted();

// The print primitive `code` (print, show, type, printline) with its `inputs` on the
// operand stack, printed where `PrintToMode` says; into a box variable only while the
// box's turtle still shows it, else to the text window again. Drops the inputs.
// Allocates.
void PrintPrimitiveInputs(uint16_t code, int inputs);

}  // namespace tav
