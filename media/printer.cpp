/*
 * Sends a printout to a desktop print queue or into a PDF file, and keeps the names, paper and
 * status of the chosen printer. PrintDocument picks a page sink by the port, draws the pages one
 * after the other onto a single bitmap and hands it to the sink. Each step's result lands in
 * error_, and the page loop goes on only while it is above 0. A default printer is at first only
 * marked as pending, so code that needs its names or paper calls LookUpDefault before reading
 * them. Cancelling travels through the shared PrintJob flags, polled before each page.
 */
#include "media/printer.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>
#include <new>

#include "core/services/message_poll.h"
#include "core/texts/numbered_texts.h"
#include "core/texts/text_names.h"
#include "frame/file_dialogs.h"
#include "frame/logo_dialog.h"
#include "frame/message_boxes.h"
#include "frame/wait_cursor.h"
#include "media/print_abort_dialog.h"
#include "media/print_job.h"
#include "media/print_module.h"
#include "media/printout.h"
#include "platform/host_path.h"
#include "platform/pump.h"
#include "platform/raster/raster_device.h"
#include "platform/text_codec.h"

namespace tav {

namespace {

const char kFilePort[] = "FILE:";
const char kPdfDevice[] = "PDF file";
const char kPdfDriver[] = "PDF";
const char kQueueDriver[] = "QUEUE";

QPageLayout StandardLayout(const QPageSize& size) {
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// A null name matches nothing, so a request for the default printer never counts as "already
// chosen".
bool Same(const ByteString& held, const ByteString* given) { return given != nullptr && held == *given; }

// Proposes the title with ".pdf" added. A refused overwrite counts as a cancel, and *file is
// written only once both questions are confirmed.
bool ChooseOutputFile(LogoWindow* parent, const ByteString& title, ByteString* file) {
  ByteString path = title;
  path.appendAscii(".pdf");
  FileDialogRequest request;
  request.open = false;
  request.captionText = kTextPrintToFile;
  request.filter = ByteString::Ascii("PDF (*.pdf)\xFF*.pdf\xFF");
  if (FileDialog(parent, &path, request) != kIdOk || !ConfirmOverwrite(parent, path)) return false;
  *file = path;
  return true;
}

// The chooser is made at the first call and handed out by reference, so that SetOutputFileChooser
// can replace it in place.
Printer::FileChooser& TheFileChooser() {
  static Printer::FileChooser chooser = ChooseOutputFile;
  return chooser;
}

// Qt's PDF engine says that it cannot have memory by throwing std::bad_alloc from inside
// its steps. Such a step is the job's out-of-memory failure, and the engine is not used
// again: the file is dropped, and the painter and the writer are let go unfinished, since
// ending them would run the engine that failed once more.
class PdfSink : public PageSink {
 public:
  // The painter exists from the start because a null painter_ means a failed engine to Guarded;
  // the writer waits for StartDoc.
  PdfSink(const std::string& path, const QPageLayout& layout)
      : file_(QString::fromStdString(path)), layout_(layout), painter_(std::make_unique<QPainter>()) {}
  ~PdfSink() override {
    if (painter_ && painter_->isActive()) painter_->end();
  }

  QSize PageSize() const override { return layout_.fullRectPixels(kPrinterResolution).size(); }
  void SetCopyCount(int copies) override { copies_ = std::max(1, copies); }

  // Only the first pass opens the file and starts the painter. Later passes return at once and go
  // on in the same PDF, so two collated copies of three pages make one file of six pages.
  int StartDoc(const QString& title) override {
    return Guarded([&] {
      if (writer_) return 1;
      if (!file_.open(QIODevice::WriteOnly)) return kPrintFailed;
      writer_ = std::make_unique<QPdfWriter>(&file_);
      writer_->setResolution(kPrinterResolution);
      writer_->setPageLayout(layout_);
      writer_->setTitle(title);
      writer_->setCreator(QStringLiteral("tavrino"));
      if (!painter_->begin(writer_.get())) return kPrintFailed;
      // Text and lines stay sharp: the pages go in without lossy compression.
      painter_->setRenderHint(QPainter::LosslessImageRendering);
      return 1;
    });
  }

  int NewFrame(const QImage& page) override {
    return Guarded([&] {
      // Copies the printer makes are each page again.
      for (int copy = 0; copy < copies_; ++copy) {
        // The writer starts with its first page open, so a new page is asked for only before the
        // second and later ones: two pages with copies_ at 2 make four pages and three calls of
        // newPage.
        if (pages_++ > 0 && !writer_->newPage()) return kPrintFailed;
        DrawBands(*painter_, page);
      }
      // Drawing answers nothing about a failed write, so the file's own error state is asked after
      // each page.
      return file_.error() == QFileDevice::NoError ? 1 : kPrintOutOfDisk;
    });
  }

  int Finish(bool keep) override {
    // Ending the painter writes the rest of the PDF, so it must come before the commit. After an
    // engine failure Guarded answers out of memory here without running the step, and the file is
    // dropped below.
    const int ended = Guarded([&] {
      if (painter_->isActive()) painter_->end();
      return 1;
    });
    if (ended < 0 || !keep || !writer_) {
      file_.cancelWriting();
      return ended < 0 ? ended : 0;
    }
    // QSaveFile writes to a temporary file and puts it in place only on commit; until then an
    // existing file of that name keeps its contents.
    return file_.commit() ? 1 : kPrintOutOfDisk;
  }

 private:
  // Runs one engine step and turns std::bad_alloc into a result. Once that has happened painter_
  // is null, and every later step answers out of memory without touching the engine.
  template <typename Step>
  int Guarded(Step step) {
    if (!painter_) return kPrintOutOfMemory;
    try {
      return step();
    } catch (const std::bad_alloc&) {
      (void)painter_.release();
      (void)writer_.release();
      return kPrintOutOfMemory;
    }
  }

  QSaveFile file_;
  QPageLayout layout_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;  // null once the engine failed
  int copies_ = 1;
  int pages_ = 0;
};

// Lets messages through while a page is sent; false once the user cancelled.
bool PrintAbortProc() {
  if (StopRequested()) PrintJob.UserAbort = true;
  if (!PrintJob.UserAbort) platform::pump(platform::PumpWait::kNoWait);
  // Read again after the pump, since the dialog's Cancel sets the flag while messages are being
  // let through.
  return !PrintJob.UserAbort;
}

// The message's "%s" marks filled in order, each text as data.
ByteString FillMarks(const ByteString& format, const std::vector<ByteString>& parts) {
  ByteString out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      // A mark with no part left is dropped. A "%" not followed by "s" is copied as it stands.
      if (next < parts.size()) out += parts[next++];
      ++i;
      continue;
    }
    out.push_back(format[i]);
  }
  return out;
}

}  // namespace

// A4 stays the paper unless the look-up finds a default queue, which brings its own. Null names
// only mark the default as pending, so nothing is loaded here.
Printer::Printer() : layout_(StandardLayout(QPageSize(QPageSize::A4))) { SetPrinterDevice(nullptr, nullptr, nullptr); }

Printer::~Printer() { ClearPrinterDevice(); }

std::vector<PrinterName> Printer::AvailablePrinters() {
  std::vector<PrinterName> names;
  if (const PrintQueues* queues = DesktopPrintQueues()) {
    for (const QString& queue : queues->Names()) {
      const ByteString name = FromUtf8(queue.toStdString());
      // The queue's name serves as the port too, and PrintDocument opens the queue by its port.
      names.push_back({name, ByteString::Ascii(kQueueDriver), name});
    }
  }
  names.push_back(PdfPrinter());
  return names;
}

PrinterName Printer::PdfPrinter() {
  return {ByteString::Ascii(kPdfDevice), ByteString::Ascii(kPdfDriver), ByteString::Ascii(kFilePort)};
}

// An empty chooser brings the save dialog back. The previous one is returned so that a caller can
// restore it.
Printer::FileChooser Printer::SetOutputFileChooser(FileChooser chooser) {
  FileChooser previous = TheFileChooser();
  TheFileChooser() = chooser ? std::move(chooser) : FileChooser(ChooseOutputFile);
  return previous;
}

void Printer::SetPrinterDevice(const ByteString* device, const ByteString* driver, const ByteString* port) {
  // A pending default has empty names, so it must be looked up before the comparison below can
  // recognise it. A request for the default itself skips this and loads nothing.
  if (device != nullptr) LookUpDefault();
  if (named_ && Same(device_, device) && Same(driver_, driver) && Same(port_, port)) return;
  ClearPrinterDevice();
  if (device == nullptr) {
    // A queue the desktop names as its default is one of its queues, and "PDF file" is
    // always there: the default printer can be used.
    defaultPending_ = true;
    named_ = true;
    status_ = kPrinterReady;
    return;
  }
  // With the driver or the port missing, the printer stays cleared and its status is "not chosen".
  if (driver == nullptr || port == nullptr) return;
  device_ = *device, driver_ = *driver, port_ = *port;
  named_ = true;
  if (device_.empty() || driver_.empty() || port_.empty()) return;
  // Only a printer of the list can be used.
  status_ = kPrinterUnusable;
  // Only the device is compared, so a listed printer is ready with the port "FILE:" as well;
  // PrintMaybeToFile relies on this.
  for (const PrinterName& name : AvailablePrinters()) {
    if (name.device == device_) status_ = kPrinterReady;
  }
}

// Const because the const getters reach it, hence the mutable fields. The pending mark is cleared
// first, so the look-up runs once for each choice of the default, whatever it finds.
void Printer::LookUpDefaultNow() const {
  defaultPending_ = false;
  const PrintQueues* queues = DesktopPrintQueues();
  QString queue;
  QPageSize paper;
  if (queues != nullptr && queues->DefaultQueue(&queue, &paper)) {
    device_ = FromUtf8(queue.toStdString());
    driver_ = ByteString::Ascii(kQueueDriver);
    port_ = device_;
    layout_ = StandardLayout(paper);
  } else {
    const PrinterName pdf = PdfPrinter();
    device_ = pdf.device, driver_ = pdf.driver, port_ = pdf.port;
  }
}

// The paper in layout_ is left alone, so it survives a change of printer and the port switch in
// PrintMaybeToFile.
void Printer::ClearPrinterDevice() {
  device_ = driver_ = port_ = ByteString();
  defaultPending_ = false;
  named_ = false;
  status_ = kPrinterNotChosen;
}

bool Printer::PrintDocument(LogoWindow* parent, Printout* printout) {
  // Starting from "cancelled" lets a file dialog the user closed end the job without a report.
  error_ = kPrintCancelled;
  if (printout == nullptr || status_ != kPrinterReady) return false;
  LookUpDefault();
  PushWaitCursor(true);
  std::unique_ptr<PageSink> sink;
  if (port_ == ByteString::Ascii(kFilePort)) {
    ByteString file;
    if (TheFileChooser()(parent, printout->Title(), &file)) sink = std::make_unique<PdfSink>(HostPath(file), layout_);
  } else if (const PrintQueues* queues = DesktopPrintQueues()) {
    sink = queues->OpenQueue(QString::fromStdString(ToUtf8(port_)), layout_, kPrinterResolution);
  } else {
    // Without the print module no queue can be reached: the printer fails, as a queue
    // that refuses the job does.
    error_ = kPrintFailed;
  }
  // No sink gives an empty size and so no page; both cases leave through the same exit below.
  const QSize size = sink ? sink->PageSize() : QSize();
  std::unique_ptr<Bitmap> page = size.isEmpty() ? nullptr : Bitmap::MakeColour(size.width(), size.height());
  // A printer that opened but whose page cannot be had fails for want of memory.
  if (sink && !page) error_ = kPrintOutOfMemory;
  if (!page) {
    PopWaitCursor(true);
    if (error_ < 0) ReportPrintError(parent, *printout);
    return false;
  }
  DeviceContext dc(page.get());
  dc.SetDeviceCaps(DeviceCaps::ForResolution(size.width(), size.height(), kPrinterResolution));
  printout->SetPrintTarget(&dc, size.width(), size.height());

  PrintJobInfo job;
  int pageCount = 0;
  printout->QueryPrintInfo(&pageCount, &job);
  // A count of 0 means unknown: the last page stays as the printout set it, and HasPage ends the
  // pass.
  if (pageCount != 0) job.lastPage = pageCount;
  // Collated copies are whole passes, otherwise the sink repeats each page. Two copies of pages 1
  // and 2 come out as 1 2 1 2 when collated and as 1 1 2 2 when not.
  int passes = 1;
  if (job.collate) passes = std::max(1, job.copies);
  else sink->SetCopyCount(job.copies);

  // The abort dialog keeps every other window disabled while it lives.
  std::unique_ptr<LogoDialog> abort(MakeAbortDialog(parent, printout->Title(), device_, port_));
  if (!abort->Create()) {
    PopWaitCursor(true);
    return false;
  }
  abort->View()->show();
  PopWaitCursor(true);
  PrintJob.PrintJobRunning = true;
  // Cleared before the loop, whose first test reads it: a flag left set would end the job without
  // a pass.
  PrintJob.UserAbort = false;

  const QString title = QString::fromStdString(ToUtf8(printout->Title()));
  printout->StartPrinting();
  for (int pass = 0; pass < passes && !PrintJob.UserAbort; ++pass) {
    error_ = sink->StartDoc(title);
    if (error_ > 0) {
      printout->StartDocumentPass(job.firstPage, job.lastPage);
      int number = job.firstPage;
      // The first page is drawn without asking HasPage, which is asked only about the pages after
      // it.
      do {
        // A job the user cancelled ends without a report: the user knows.
        if (!PrintAbortProc()) error_ = kPrintCancelled;
        if (error_ > 0) {
          // The bitmap is reused, so the previous page must be wiped. White is also what DrawBands
          // takes for empty paper.
          page->Fill(Rgb(255, 255, 255));
          printout->DrawPage(number);
          error_ = sink->NewFrame(page->image());
        }
        ++number;
      } while (error_ > 0 && printout->HasPage(number) && number <= job.lastPage);
    }
    printout->EndDocumentPass();
  }
  printout->FinishPrinting();
  const int ended = sink->Finish(error_ > 0 && !PrintJob.UserAbort);
  // A cancel outranks everything. Otherwise a good last step takes the result of Finish, and a
  // failed one keeps its own: 1 with a failed commit becomes kPrintOutOfDisk, while kPrintFailed
  // stays.
  error_ = PrintJob.UserAbort ? kPrintCancelled : error_ > 0 ? ended : error_;
  PrintJob.PrintJobRunning = false;
  // The dialog must be gone before a report is shown, since it keeps the other windows disabled
  // while it lives.
  abort.reset();

  if (error_ < 0) ReportPrintError(parent, *printout);
  const bool done = error_ > 0 && !PrintJob.UserAbort;
  PrintJob.UserAbort = false;
  return done;
}

void Printer::ReportPrintError(LogoWindow* parent, const Printout& printout) {
  uint16_t reason = 0;
  switch (error_) {
    case kPrintOutOfMemory: reason = kTextPrintErrorOutOfMemory; break;
    case kPrintOutOfDisk: reason = kTextPrintErrorOutOfDisk; break;
    case kPrintAbortedByUser: reason = kTextPrintErrorAbortedByUser; break;
    case kPrintAbortedByProgram: reason = kTextPrintErrorAbortedByProgram; break;
    case kPrintFailed: reason = kTextPrintErrorPrinter; break;
    // A good or cancelled job has nothing to report.
    default: return;
  }
  constexpr size_t kLimit = 41;
  // The format and the reason are cut before the marks are filled, so the title, at most 32
  // characters, goes in whole. With two marks the message has at most 41 - 4 + 32 + 41 = 110
  // characters.
  const ByteString format = ProgramTexts().Text(kTextPrintErrorFormat).substr(0, kLimit);
  const ByteString message = FillMarks(format, {printout.Title(), ProgramTexts().Text(reason).substr(0, kLimit)});
  ShowNotice(parent, message, ProgramTexts().Text(kTextPrintErrorCaption).substr(0, 81));
}

bool PrintMaybeToFile(LogoWindow* parent, Printout* printout, bool toFile, Printer* printer) {
  if (printer == nullptr) return false;
  if (!toFile) return printer->PrintDocument(parent, printout);
  // These are copies because SetPrinterDevice empties the printer's own names before it reads the
  // ones it is given.
  const ByteString device = printer->Device(), driver = printer->Driver(), port = printer->Port();
  const ByteString file = ByteString::Ascii(kFilePort);
  printer->SetPrinterDevice(&device, &driver, &file);
  const bool done = printer->PrintDocument(parent, printout);
  // Putting the port back leaves error_ alone, so Error() still tells how this job ended.
  printer->SetPrinterDevice(&device, &driver, &port);
  return done;
}

}  // namespace tav
