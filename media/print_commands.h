#pragma once
// The print commands on the printer: the program's one shared printer and its print
// choices, made with the main window, and what the main window's print commands,
// `printtext`, `printgraphics` and `printmemory` do with them. InstallPrinting puts the
// service into core/services/print_services.h, before the main window is made.
//
// A command in mode 1 shows its print dialog and prints only when it is confirmed, keeping
// the choices made there; mode 0 prints at once on a printer made for the one job (the
// default printer); mode 2 on the shared printer without a dialog. The memory printouts
// take the memory window's entries of the kinds chosen, only the selected ones when the
// choices say so, in the window's order.

#include <vector>

#include "platform/byte_string.h"

namespace tav {

class Printer;
struct PrintOptions;
struct PrintableText;

void InstallPrinting();
void RemovePrinting();

// The shared printer (null before the main window made it) and the print choices.
Printer* SharedPrinter();
PrintOptions& SharedPrintOptions();

struct MemoryEntryText {
  ByteString text;  // kind character, name, blank, state character
  bool selected = false;
};
// The entries a memory printout takes from the memory window's list.
std::vector<ByteString> EntriesToPrint(const std::vector<MemoryEntryText>& list, const PrintOptions& options);

// The text window as `printtext` and the main window's command print it (empty without
// a text window).
PrintableText TextWindowPrintable();

}  // namespace tav
