#pragma once
// The desktop's print queues, and where the pages of a print job go (a page sink).
//
// The queues are reached only through the print module (media/print/, the file
// "modules/print.so" in the program's folder), which the program loads the first time a
// queue is listed, looked up or printed to (media/print_module.h): Qt Print Support and
// the print system's plugin load with it, and a run that never prints maps none of it.
// The program and the module meet only in this header: the program knows the queues and
// their sinks through virtual functions, and the module uses nothing of the program but
// what is inline here. Without the module there are no queues: the printers are "PDF
// file" alone, which the program's own sink writes.

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace tav {

// The result of a printing step: above 0 good, kPrintCancelled, or one of the failures.
inline constexpr int kPrintCancelled = 0;
inline constexpr int kPrintFailed = -1;
inline constexpr int kPrintAbortedByProgram = -2;
inline constexpr int kPrintAbortedByUser = -3;
inline constexpr int kPrintOutOfDisk = -4;
inline constexpr int kPrintOutOfMemory = -5;

// Where the pages of a job go. Every step answers a printing step's result.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // The page in device pixels.
  virtual QSize PageSize() const = 0;
  virtual void SetCopyCount(int copies) = 0;
  // The start of a pass; the first one starts the job. The title is the job's name.
  virtual int StartDoc(const QString& title) = 0;
  virtual int NewFrame(const QImage& page) = 0;
  // The job ends: well (the output is kept) or not (it is dropped).
  virtual int Finish(bool keep) = 0;

 protected:
  static constexpr int kBandRows = 256;

  // The page in bands; bands with nothing on them are left out (the paper is white).
  static void DrawBands(QPainter& painter, const QImage& page) {
    for (int top = 0; top < page.height(); top += kBandRows) {
      const int rows = std::min(kBandRows, page.height() - top);
      bool ink = false;
      for (int y = top; y < top + rows && !ink; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
          if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu) {
            ink = true;
            break;
          }
        }
      }
      if (ink) painter.drawImage(QPoint(0, top), page, QRect(0, top, page.width(), rows));
    }
  }
};

// The desktop's print queues, named as the desktop names them.
class PrintQueues {
 public:
  virtual ~PrintQueues() = default;
  virtual std::vector<QString> Names() const = 0;
  // The desktop's default queue and its default paper; false when it names none.
  virtual bool DefaultQueue(QString* name, QPageSize* paper) const = 0;
  // A sink that sends the pages of one job to the queue, on the paper of `layout`, at
  // `resolution` dots per inch.
  virtual std::unique_ptr<PageSink> OpenQueue(const QString& name, const QPageLayout& layout,
                                              int resolution) const = 0;
};

// The module's one export, "TavrinoPrintQueues": the queues, made once and kept for the
// run.
using PrintQueuesMaker = PrintQueues* (*)();
inline constexpr char kPrintQueuesSymbol[] = "TavrinoPrintQueues";

}  // namespace tav
