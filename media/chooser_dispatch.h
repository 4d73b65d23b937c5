#pragma once
// The switchboard of the choosers. `ChooseInput` asks the extension libraries first;
// when none takes the request, `RunChooser` picks the built-in chooser by primitive code,
// prepares its starting value (from the initial value, else from the first told
// turtle), runs it and finishes its text by the button that ended it:
//   - Insert (1): the text as the chooser left it;
//   - Do it (107): a carriage return at its end when the caller asked for one;
//   - the command list (132): the text emptied (the command chooser may have run);
//   - Cancel (2): the text emptied; when the caller allows neither Insert nor pickers
//     and the interpreter is idle (Enter on a one-word line), Escape goes to the text
//     window, which erases the line.
// A chooser that takes no initial value refuses one with error 17; a starting value that
// cannot be read (a range, an [r g b] list, a folder) leaves its error and opens
// nothing. Every caller finds the error state as the chooser left it.
//
// The choosers' texts: file names short against their folders (chooser_texts.h), the
// inputs of the universal chooser quoted by kind (quote_input.h), `debug`'s line in
// brackets. Codes without a chooser of their own open the universal chooser.
//
// The codes of `forward`, `back`, `setpos`, `setxy`, `getimage`, `inside?`, `outside?`,
// `window` and `wrap` open the screen pickers (media/screen_pickers.h), unless the caller
// allows no pickers (`window` and `wrap` also need Insert): then the universal chooser.
// `setframe` without a told turtle that has a shape ends as cancelled: there are no
// phases to choose from.

#include <cstdint>
#include <vector>

#include "core/heap/value.h"
#include "core/services/chooser_services.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

bool ChooseInputFor(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags,
                    const Value* initial);
// The chooser without asking the libraries; the end code (1, 107, 132 or 2) in `endCode`
// when given.
bool RunChooser(LogoWindow* owner, uint16_t code, ByteString* text, const ChooserFlags& flags, const Value* initial,
                int* endCode = nullptr);

// The popup menu of the most used choosers; `restricted` leaves out the screen pickers.
// The chooser picked runs with fixed starting values, Insert only; no carriage return is
// added and no Escape sent.
bool RunChooserMenu(LogoWindow* owner, ByteString* text, bool restricted);

// `chooser` with its inputs on the operand stack (left there): the instruction built as a
// list, the empty list when cancelled. Errors 7 and 17 (input count), 2050 (not a word),
// 17 (two inputs with a procedure), 5378 (no chooser for the name). Allocates.
Value ChooserPrimitive(int inputs);

// The chooser's texts of the menu's items (numbered texts and message texts).
struct ChooserMenuEntry {
  uint16_t command;
  ByteString text;
};
std::vector<ChooserMenuEntry> ChooserMenuEntries(bool restricted);

// Installs the dispatch as the chooser entry (core/services/chooser_services.h), as the
// `chooser` primitive's service, and into the line editor's and the editors' commands.
void InstallChoosers();

}  // namespace tav
