// Printing for real: a memory printout sent to the "PDF file" printer writes a PDF file
// with its pages (each copy of a collated job again), and a file that cannot be written
// is reported to the user and leaves nothing behind.

#include <QPageSize>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/texts/numbered_texts.h"
#include "frame/logo_dialog.h"
#include "media/memory_printout.h"
#include "media/print_job.h"
#include "media/printer.h"
#include "platform/host_path.h"
#include "tests/frame/dialog_driver.h"
#include "tests/media/print_fixture.h"
#include "tests/platform/scratch_folder.h"

namespace tav::testing {
namespace {

class PrintJobTest : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    const PrinterName pdf = Printer::PdfPrinter();
    printer_.SetPrinterDevice(&pdf.device, &pdf.driver, &pdf.port);
    // Small pages print quickly.
    printer_.PageLayout().setPageSize(QPageSize(QPageSize::A6));
    previous_ = Printer::SetOutputFileChooser([this](LogoWindow*, const ByteString&, ByteString* file) {
      *file = DosName(target_);
      return true;
    });
    std::string body = "[[]";
    for (int i = 1; i <= 25; ++i) body += " [print " + std::to_string(i) + "]";
    Define("count", body + "]");
  }
  void TearDown() override {
    Printer::SetOutputFileChooser(previous_);
    PrintTest::TearDown();
  }

  static int PdfPages(const std::string& pdf) {
    static const std::regex kPage("/Type\\s*/Page[^s]");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), kPage), std::sregex_iterator()));
  }

  ScratchFolder scratch_;
  std::string target_;
  Printer printer_;
  Printer::FileChooser previous_;
  const std::vector<ByteString> entries_{ByteString::Ascii("1count")};
};

TEST_F(PrintJobTest, APdfFileGetsEveryPageOfEveryCopy) {
  ASSERT_EQ(printer_.Status(), kPrinterReady);
  MemoryPrintout measured(entries_, PrintOptions{});
  const size_t pages = PrintPages(measured, 105, 148).size();
  ASSERT_EQ(pages, 2u);

  target_ = scratch_ / "memory.pdf";
  MemoryPrintout printout(entries_, PrintOptions{});
  EXPECT_TRUE(PrintMaybeToFile(main_, &printout, false, &printer_));
  const std::string pdf = ReadWhole(target_);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_GT(printer_.Error(), 0);

  PrintOptions copies;
  copies.copies = 2;
  target_ = scratch_ / "copies.pdf";
  MemoryPrintout twice(entries_, copies);
  EXPECT_TRUE(PrintMaybeToFile(main_, &twice, false, &printer_));
  EXPECT_EQ(PdfPages(ReadWhole(target_)), 4);
}

TEST_F(PrintJobTest, AFileThatCannotBeWrittenIsReportedAsAFailure) {
  scratch_.MakeFile("plain", "not a folder");
  target_ = scratch_ / "plain/memory.pdf";
  MemoryPrintout printout(entries_, PrintOptions{});
  std::string shown, caption;
  bool printed = true;
  WithDialogSteps({[&](LogoDialog& dialog) {
                    shown = dialog.TemplateName();
                    caption = dialog.View()->Caption().bytes();
                    dialog.EndDialog(kIdOk);
                  }},
                  [&] { printed = PrintMaybeToFile(main_, &printout, false, &printer_); });
  EXPECT_FALSE(printed);
  EXPECT_LT(printer_.Error(), 0);
  EXPECT_EQ(shown, "NOTICE");
  EXPECT_EQ(caption, ProgramTexts().Text(32519).bytes());
  EXPECT_FALSE(Exists(target_));
}

// A document of one page a pass that wants three collated copies; the user cancels while
// the second one is sent.
class CancelledPrintout : public Printout {
 public:
  CancelledPrintout() : Printout(ByteString::Ascii("copies")) {}
  bool QueryPrintInfo(int* pageCount, PrintJobInfo* info) override {
    *pageCount = 0;
    info->copies = 3;
    return false;
  }
  void StartDocumentPass(int, int) override { ++passes; }
  void DrawPage(int) override {
    if (passes == 2) PrintJob.UserAbort = true;  // as the abort dialog's Cancel does
  }
  int passes = 0;
};

TEST_F(PrintJobTest, CancellingDuringTheSecondCopyStartsNoThirdAndKeepsNoFile) {
  target_ = scratch_ / "copies.pdf";
  CancelledPrintout printout;
  bool asked = false;
  bool printed = true;
  WithDialogSteps({[&](LogoDialog& dialog) {
                    asked = true;
                    dialog.EndDialog(kIdOk);
                  }},
                  [&] { printed = PrintMaybeToFile(main_, &printout, false, &printer_); });
  EXPECT_FALSE(printed);
  EXPECT_EQ(printout.passes, 2);
  EXPECT_FALSE(asked);  // no failure to report
  EXPECT_FALSE(PrintJob.UserAbort);
  EXPECT_FALSE(Exists(target_));
}

TEST_F(PrintJobTest, PrintmemoryPrintsTheItemsItNames) {
  target_ = scratch_ / "named.pdf";
  // Mode 0: at once on the default printer, here the PDF file.
  Ok("[printmemory [] \"count]");
  EXPECT_EQ(PdfPages(ReadWhole(target_)), 1);  // the 25 lines on one A4 page
  // Nothing named and nothing selected: nothing printed, no file asked for.
  target_ = scratch_ / "nothing.pdf";
  Ok("[printmemory []]");
  EXPECT_FALSE(Exists(target_));
}

}  // namespace
}  // namespace tav::testing
