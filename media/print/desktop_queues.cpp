// The print module: the desktop's print queues over Qt Print Support (media/print_queues.h).

#include <QPrinter>
#include <QPrinterInfo>

#include "media/print_queues.h"

namespace tav {
namespace {

// A job sent to a queue: Qt's printer draws each page as an image, inside the margins the
// queue's driver gives.
class QueueSink : public PageSink {
 public:
  QueueSink(const QString& queue, const QPageLayout& layout, int resolution) : printer_(QPrinter::HighResolution) {
    printer_.setPrinterName(queue);
    printer_.setResolution(resolution);
    printer_.setFullPage(false);
    printer_.setPageLayout(layout);
  }
  // Ends a document that was started but never finished, while printer_ still exists.
  ~QueueSink() override {
    if (painter_.isActive()) painter_.end();
  }

  QSize PageSize() const override { return printer_.pageRect(QPrinter::DevicePixel).size().toSize(); }
  void SetCopyCount(int copies) override { printer_.setCopyCount(std::max(1, copies)); }

  // Calling it again while the document is open answers 1 and changes nothing, the title included.
  // The title has to be set before begin, which starts the job.
  int StartDoc(const QString& title) override {
    if (painter_.isActive()) return 1;
    printer_.setDocName(title);
    if (!painter_.begin(&printer_)) return kPrintFailed;
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    return 1;
  }

  int NewFrame(const QImage& page) override {
    // begin already opened the first page, so newPage is called only from the second frame on;
    // calling it for the first would leave a blank sheet.
    if (pages_++ > 0 && !printer_.newPage()) return kPrintFailed;
    DrawBands(painter_, page);
    return 1;
  }

  // Answers 1 for a document ended well, kPrintFailed when ending fails, and 0 when none is open
  // or it was thrown away. The abort comes before end, since end would otherwise complete the job.
  int Finish(bool keep) override {
    if (!painter_.isActive()) return 0;
    if (!keep) {
      printer_.abort();
      painter_.end();
      return 0;
    }
    return painter_.end() ? 1 : kPrintFailed;
  }

 private:
  QPrinter printer_;
  // Declared after printer_ so that it is destroyed first: a painter must not outlive its device.
  QPainter painter_;
  int pages_ = 0;
};

class DesktopQueues : public PrintQueues {
 public:
  std::vector<QString> Names() const override {
    std::vector<QString> names;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) names.push_back(info.printerName());
    return names;
  }

  // Without a default printer neither output is written.
  bool DefaultQueue(QString* name, QPageSize* paper) const override {
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (standard.isNull()) return false;
    *name = standard.printerName();
    *paper = standard.defaultPageSize();
    return true;
  }

  std::unique_ptr<PageSink> OpenQueue(const QString& name, const QPageLayout& layout, int resolution) const override {
    return std::make_unique<QueueSink>(name, layout, resolution);
  }
};

}  // namespace
}  // namespace tav

// C linkage and default visibility give the function a plain exported name. The object is a local
// static made on the first call; callers share it and must not delete it.
extern "C" [[gnu::visibility("default")]] tav::PrintQueues* TavrinoPrintQueues() {
  static tav::DesktopQueues queues;
  return &queues;
}
