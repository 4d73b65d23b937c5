/*
 * Carries out the program's print commands: it picks a printer, lets a dialog change the choices
 * where the mode asks for one, builds a printout from the drawing area, the text window or the
 * memory entries, and hands it to PrintMaybeToFile. The commands share one printer and one set of
 * choices, gPrinter and gOptions. OpenPrinter has to run before a command that uses the shared
 * printer, otherwise that command does nothing. A dialog edits a copy, which replaces gOptions
 * only after confirmation.
 */
#include "media/print_commands.h"

#include <memory>

#include "core/services/print_services.h"
#include "core/texts/text_names.h"
#include "frame/help_contexts.h"
#include "frame/main_window.h"
#include "frame/memory_window_link.h"
#include "media/graphics_printout.h"
#include "media/memory_printout.h"
#include "media/print_dialogs.h"
#include "media/print_options.h"
#include "media/print_job.h"
#include "media/printer.h"
#include "media/text_printout.h"
#include "core/texts/numbered_texts.h"
#include "frame/text_window.h"
#include "platform/ini_file.h"

namespace tav {
namespace {

std::unique_ptr<Printer> gPrinter;
PrintOptions gOptions;

std::vector<MemoryEntryText> MemoryWindowEntries() {
  std::vector<MemoryEntryText> entries;
  if (MemoryWindowFace* memory = TheMemoryWindow()) {
    for (const MemoryWindowFace::EntryText& entry : memory->EntryTexts()) entries.push_back({entry.text, entry.selected});
  }
  return entries;
}

bool AnySelected(const std::vector<MemoryEntryText>& entries) {
  for (const MemoryEntryText& entry : entries) {
    if (entry.selected) return true;
  }
  return false;
}

// The printer a command's mode asks for: a new one to print at once, else the shared one.
Printer* PrinterOfMode(int mode, std::unique_ptr<Printer>& temporary) {
  // The caller owns a temporary printer through its own unique_ptr, which must live until the job
  // is done, because the result is a bare pointer into it. Null means that there is no shared
  // printer or that the new one is not ready; the shared one's status is not checked here.
  if (mode != kPrintAtOnce) return gPrinter.get();
  temporary = std::make_unique<Printer>();
  return temporary->Status() == kPrinterReady ? temporary.get() : nullptr;
}

// Mode 1: the memory print dialog on a copy of the choices, kept when it is confirmed.
bool AskMemoryChoices(Printer* printer, bool fromMemoryWindow, bool selectionOffered) {
  PrintOptions copy = gOptions;
  copy.selectionOffered = selectionOffered;
  PrintDialogRequest request;
  request.printTemplate = "PRINTMEM";
  request.titleText = kTextPrintMemoryTitle;
  request.hook = PrintHook::kMemory;
  request.helpContext = fromMemoryWindow ? kHelpPrintMemorySelection : kHelpPrintMemory;
  // PrinterSetupDialog clears accepted before it opens and sets it to 1 on OK, so a value left
  // from an earlier dialog does not count as consent.
  if (!PrinterSetupDialog(printer, MainWindow, request, &copy) || copy.accepted != 1) return false;
  gOptions = copy;
  return true;
}

// Mode 1: the graphics print dialog (of the drawing area or the text window).
bool AskGraphicsChoices(Printer* printer, uint16_t title, uint32_t help, bool turtleShown) {
  PrintOptions copy = gOptions;
  PrintDialogRequest request;
  request.printTemplate = "PRINTGR";
  request.titleText = title;
  request.hook = PrintHook::kGraphics;
  request.helpContext = help;
  request.turtleShown = turtleShown;
  if (!PrinterSetupDialog(printer, MainWindow, request, &copy) || copy.accepted != 1) return false;
  gOptions = copy;
  return true;
}

// Both functions keep the bare window pointer, so the result must not be used after the window is
// gone. Without a drawing area the result is empty.
PrintableWindow DrawingArea() {
  GraphicsArea* area = MainWindow != nullptr ? MainWindow->GraphWindow() : nullptr;
  if (area == nullptr) return {};
  return {[area] { return area->GetExtent(); },
          [area](DeviceContext& dc, const RasterRect&, int turtles, const QRect& part) {
            area->PaintTo(dc, part, turtles != 0);
          }};
}

// The colour index of the paper's white among the text window's colours.
constexpr int kWhiteIndex = 15;

}  // namespace

PrintableText TextWindowPrintable() {
  LogoTextWindow* text = TheTextWindow();
  if (text == nullptr) return {};
  PrintableText printable;
  printable.columns = text->Columns();
  printable.rows = text->Rows();
  printable.cellWidth = text->CharWidth();
  printable.lineHeight = text->LineHeight();
  // A row holds something up to its last character, or its last cell on another
  // background than the paper's white.
  printable.usedColumns = [text](int row) {
    const TextCells& cells = text->Cells();
    // Scans from the right: with "AB" in the first two cells and white blanks after them the
    // answer is 2, and a row of white blanks gives 0. The attribute's bits above the lowest four
    // are the background, so a coloured blank counts as used.
    for (int column = cells.Columns(); column > 0; --column) {
      if (cells.Char(column - 1, row) > ' ' || (cells.Attribute(column - 1, row) >> 4) != kWhiteIndex) return column;
    }
    return 0;
  };
  printable.paint = [text](DeviceContext& dc, const RasterRect& band) { text->PaintTo(dc, band); };
  return printable;
}

namespace {

// Nothing to print uses no paper.
void PrintEntries(Printer* printer, std::vector<ByteString> entries) {
  if (entries.empty()) return;
  MemoryPrintout printout(std::move(entries), gOptions);
  PrintMaybeToFile(MainWindow, &printout, gOptions.toFile != 0, printer);
}

class MediaPrintServices : public PrintServices {
 public:
  // The printer object stays even when it is not ready, so PrinterUsable tests for both. The
  // choices start afresh each time.
  bool OpenPrinter() override {
    gPrinter = std::make_unique<Printer>();
    gOptions = StartPrintOptions();
    return gPrinter->Status() == kPrinterReady;
  }
  void ClosePrinter() override { gPrinter.reset(); }
  bool PrinterUsable() override { return gPrinter != nullptr && gPrinter->Status() == kPrinterReady; }
  bool PrinterBusy() override { return PrintJob.PrintJobRunning; }

  void PrintGraphics(int mode, const PrintArea* part) override {
    std::unique_ptr<Printer> temporary;
    Printer* printer = PrinterOfMode(mode, temporary);
    if (printer == nullptr) return;
    GraphicsArea* area = MainWindow != nullptr ? MainWindow->GraphWindow() : nullptr;
    const bool turtleShown = area != nullptr && area->AnyTurtleShown();
    if (mode == kPrintAfterDialog &&
        !AskGraphicsChoices(printer, kTextPrintGraphicsTitle, kHelpPrintDrawing, turtleShown))
      return;
    std::optional<QRect> shown;
    // QRect takes a width and a height here: left 10 and right 110 give a width of 100.
    if (part != nullptr) shown = QRect(part->left, part->top, part->right - part->left, part->bottom - part->top);
    // gOptions is read only now, after the dialog may have replaced it.
    GraphicsPrintout printout(CopyMessageText(kMessageGraphicsPrintTitle), DrawingArea(), gOptions, gOptions.turtles,
                              shown);
    PrintMaybeToFile(MainWindow, &printout, gOptions.toFile != 0, printer);
  }

  void PrintTextWindow(int mode) override {
    std::unique_ptr<Printer> temporary;
    Printer* printer = PrinterOfMode(mode, temporary);
    if (printer == nullptr) return;
    if (mode == kPrintAfterDialog && !AskGraphicsChoices(printer, kTextPrintTextTitle, kHelpPrintText, false)) return;
    TextPrintout printout(CopyMessageText(kMessageTextPrintTitle), TextWindowPrintable(), gOptions);
    PrintMaybeToFile(MainWindow, &printout, gOptions.toFile != 0, printer);
  }

  void PrintMemoryWindow(bool fromMemoryWindow) override {
    const std::vector<MemoryEntryText> list = MemoryWindowEntries();
    // Nothing happens unless some entry is selected, since this command offers the selection in
    // its dialog.
    if (!PrinterUsable() || !AnySelected(list)) return;
    if (!AskMemoryChoices(gPrinter.get(), fromMemoryWindow, true)) return;
    PrintEntries(gPrinter.get(), EntriesToPrint(list, gOptions));
  }

  // Entries given by the caller are printed without the kind and selection filter, and the dialog
  // then offers no selection.
  void PrintMemory(int mode, bool entriesGiven, Value entries) override {
    std::unique_ptr<Printer> temporary;
    Printer* printer = PrinterOfMode(mode, temporary);
    if (printer == nullptr) return;
    // The words are read now: a dialog may run the collector before the job starts.
    std::vector<ByteString> given = entriesGiven ? EntryTexts(entries) : std::vector<ByteString>();
    const std::vector<MemoryEntryText> list = MemoryWindowEntries();
    if (mode == kPrintAfterDialog && !AskMemoryChoices(printer, false, !entriesGiven && AnySelected(list))) return;
    PrintEntries(printer, entriesGiven ? std::move(given) : EntriesToPrint(list, gOptions));
  }

  bool PrinterSetupDialog() override {
    if (gPrinter == nullptr) return false;
    PrintOptions copy = gOptions;
    PrintDialogRequest request;
    request.setupOnly = true;
    request.titleText = kTextPrinterSetupTitle;
    request.helpContext = kHelpPrinterSetup;
    // The qualified name is needed: inside the class the plain one would find this method instead
    // of the dialog function.
    if (!::tav::PrinterSetupDialog(gPrinter.get(), MainWindow, request, &copy)) return false;
    gOptions = copy;
    return true;
  }
};

MediaPrintServices gServices;
PrintServices* gReplaced = nullptr;

}  // namespace

PrintOptions StartPrintOptions() {
  PrintOptions options;
  // iMeasure is 1 for inches in the regional settings; another value, or none, gives centimetres.
  options.unit = GetProfileInt("intl", "iMeasure", 0) == 1 ? 1 : 0;
  return options;
}

std::vector<ByteString> EntriesToPrint(const std::vector<MemoryEntryText>& list, const PrintOptions& options) {
  std::vector<ByteString> entries;
  for (const MemoryEntryText& entry : list) {
    // The last two characters, the blank and the state, are cut off below, so an entry needs at
    // least three to keep its kind character. An entry of nine characters yields seven.
    if (entry.text.size() < 3 || !options.TakesKind(entry.text[0])) continue;
    if (options.selectionOnly && !entry.selected) continue;
    entries.push_back(entry.text.substr(0, entry.text.size() - 2));
  }
  return entries;
}

// Keeps the service that was in place so that RemovePrinting can put it back.
void InstallPrinting() { gReplaced = SetPrintServices(&gServices); }

void RemovePrinting() {
  // While a job runs nothing is removed, since that job may still be using the printer; a later
  // call has to do it.
  if (Printing().PrinterBusy()) return;
  SetPrintServices(gReplaced);
  gPrinter.reset();
}

Printer* SharedPrinter() { return gPrinter.get(); }
PrintOptions& SharedPrintOptions() { return gOptions; }

}  // namespace tav
