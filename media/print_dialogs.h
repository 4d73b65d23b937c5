#pragma once
// The printing dialogs: the print dialog of the graphics and text windows (PRINTGR) and of
// the memory (PRINTMEM), the printer set-up (PRINTSETUP), the page margins (MARGINS) and
// the dialog that shows a running job and cancels it (AbortDialog).
//
// A print dialog works on a copy of the print choices: the printer (through Set-up), the
// copies, collating, printing to a file, the margins, and on the memory dialog the kinds
// of entries, headings and all or only the selected entries (offered only when the
// choices say so). The copy is changed only when the dialog is confirmed; its accepted
// byte then says so.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

class LogoDialog;
class LogoWindow;
class Printer;
struct PrintOptions;

// Which print dialog: its own controls beside the common ones.
enum class PrintHook { kGraphics, kMemory };

struct PrintDialogRequest {
  bool setupOnly = false;
  const char* printTemplate = nullptr;  // "PRINTGR" or "PRINTMEM"
  uint16_t titleText = 0;
  PrintHook hook = PrintHook::kMemory;
  uint32_t helpContext = 0;
  // The graphics dialog of the drawing area: whether a turtle is shown (the turtles
  // choice is offered only then).
  bool turtleShown = false;
};

// Runs the dialog on the options; true when it was confirmed (the printer then is the one
// chosen, the options hold the choices and their accepted byte is 1).
bool PrinterSetupDialog(Printer* printer, LogoWindow* parent, const PrintDialogRequest& request,
                        PrintOptions* options);

// The page margins on a copy of the options; true after OK.
bool MarginsDialog(LogoWindow* parent, PrintOptions* options);

// The margin as the margins dialog shows it in the unit (0 centimetres, 1 inches), with
// the decimal separator; and read back: false when it is no number from 0 to 100.
ByteString MarginText(int value, int unit, const ByteString& separator);
bool ReadMarginText(const ByteString& text, int unit, const ByteString& separator, int* value);

}  // namespace tav
