#pragma once
// Printer: the chosen printer and the print loop that sends a printout to it.
//
// The printers are the desktop's print queues (media/print_queues.h, served by the print
// module) and one that is always there, "PDF file", which writes the pages into a PDF
// file the user names. A printer is
// named as the system names one: a device (the printer's name), a driver and a port;
// the port "FILE:" sends the job into a PDF file whatever the device, which is how
// printing to a file works. No library or program named by a setting is ever loaded.
//
// Pages are drawn by the raster engine at 300 dots per inch onto a page bitmap, which
// is handed to the printer in bands of rows. A job is synchronous: while it runs the
// abort dialog is the program's only enabled window, messages are let through between
// pages, and its Cancel (or a stop request) ends the job after the page being sent.
//
// The default printer is looked up the first time its names or its paper are asked for:
// the look-up loads the print module and the desktop's print system, which costs more
// than the rest of a start-up, and a run that never prints needs none of it. Its status is known without
// it: the default printer is one of the list (a desktop queue or "PDF file").
//
// Status: ready, unusable (not a printer of the list) or not chosen (kPrinter...). The
// error of the last job is the result of its last printing step (media/print_queues.h):
// above 0 good,
// kPrintCancelled (by the user, who is not told of it again), below 0 failed and reported
// (kPrintFailed the printer or file failed, kPrintOutOfDisk the file could not be written
// to its end).

#include <QPageLayout>
#include <functional>
#include <vector>

#include "media/print_queues.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;
class Printout;

inline constexpr int kPrinterResolution = 300;

// The printer's status.
inline constexpr int kPrinterReady = 0;
inline constexpr int kPrinterUnusable = -1;
inline constexpr int kPrinterNotChosen = -2;

struct PrinterName {
  ByteString device, driver, port;
};

class Printer {
 public:
  // The default printer: the desktop's default queue, else "PDF file".
  Printer();
  virtual ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Chooses a printer; nothing happens when all three names are those of the printer
  // now. No device: the default printer.
  void SetPrinterDevice(const ByteString* device, const ByteString* driver, const ByteString* port);
  void ClearPrinterDevice();

  int Status() const { return status_; }
  void SetStatus(int status) { status_ = status; }
  int Error() const { return error_; }
  const ByteString& Device() const {
    LookUpDefault();
    return device_;
  }
  const ByteString& Driver() const {
    LookUpDefault();
    return driver_;
  }
  const ByteString& Port() const {
    LookUpDefault();
    return port_;
  }
  // The paper: its size and orientation.
  QPageLayout& PageLayout() {
    LookUpDefault();
    return layout_;
  }
  const QPageLayout& PageLayout() const {
    LookUpDefault();
    return layout_;
  }

  // Runs the job; true when it ended well and was not cancelled. Failures are reported
  // to the user over the parent.
  bool PrintDocument(LogoWindow* parent, Printout* printout);
  virtual void ReportPrintError(LogoWindow* parent, const Printout& printout);

  // The printers a user may choose from, the "PDF file" printer last.
  static std::vector<PrinterName> AvailablePrinters();
  static PrinterName PdfPrinter();

  // Where a job sent to "FILE:" writes: asks the user for a file name (the program's save
  // dialog). False when the user cancelled.
  using FileChooser = std::function<bool(LogoWindow* parent, const ByteString& title, ByteString* file)>;
  static FileChooser SetOutputFileChooser(FileChooser chooser);

 private:
  // Names the desktop's default queue, else "PDF file", with its paper, once a default
  // printer has been chosen and not yet looked up.
  void LookUpDefault() const {
    if (defaultPending_) LookUpDefaultNow();
  }
  void LookUpDefaultNow() const;

  // The names and the paper of a default printer are filled in by its look-up.
  mutable ByteString device_, driver_, port_;
  mutable bool defaultPending_ = false;
  bool named_ = false;
  int status_ = kPrinterNotChosen;
  int error_ = 0;
  mutable QPageLayout layout_;
};

// Prints the printout on the printer, on its port "FILE:" for this job when `toFile` is
// set (the printer's own port is put back afterwards). Answers what the job did.
bool PrintMaybeToFile(LogoWindow* parent, Printout* printout, bool toFile, Printer* printer);

}  // namespace tav
