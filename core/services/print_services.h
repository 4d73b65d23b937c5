#pragma once
// Printing: the printer, the print dialogs and the printouts belong to the media unit,
// which installs its service when the program starts. The main window asks it for the
// shared printer when it is made, and its print commands, `printtext`, `printgraphics`
// and `printmemory` go through it. Until it is installed, the stand-in serves: no printer
// is usable, so the main window marks printing unavailable and every print command does
// nothing.
//
// Modes of the print commands: kPrintAtOnce prints at once on a printer made for the one
// job, kPrintAfterDialog shows the print dialog first and prints only when it is
// confirmed, kPrintOnShared prints on the shared printer without a dialog.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

inline constexpr int kPrintAtOnce = 0;
inline constexpr int kPrintAfterDialog = 1;
inline constexpr int kPrintOnShared = 2;

// A part of the drawing area in its pixels, right and bottom exclusive.
struct PrintArea {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class PrintServices {
 public:
  virtual ~PrintServices() = default;

  // Makes the shared printer on the default printer and gives the print choices their
  // start values; false when no printer is usable. ClosePrinter lets it go.
  virtual bool OpenPrinter() { return false; }
  virtual void ClosePrinter() {}
  // Whether the shared printer exists and is usable, and whether a job is running.
  virtual bool PrinterUsable() { return false; }
  virtual bool PrinterBusy() { return false; }

  // The drawing area (or a part of it) and the text window.
  virtual void PrintGraphics(int mode, const PrintArea* area) { (void)mode, (void)area; }
  virtual void PrintTextWindow(int mode) { (void)mode; }
  // The memory window's selected entries, after the print dialog (with the help of the
  // memory window's own variant when asked from there).
  virtual void PrintMemoryWindow(bool fromMemoryWindow) { (void)fromMemoryWindow; }
  // `printmemory`: the entry words given (kind character and name), or the memory
  // window's selected entries when none were given.
  virtual void PrintMemory(int mode, bool entriesGiven, Value entries) {
    (void)mode, (void)entriesGiven, (void)entries;
  }
  // The print set-up dialog on the shared printer; true when it was confirmed.
  virtual bool PrinterSetupDialog() { return false; }
};

// Installs the service and answers the one it replaces; null stands for the stand-in
// both ways.
PrintServices* SetPrintServices(PrintServices* services);
PrintServices& Printing();

}  // namespace tav
