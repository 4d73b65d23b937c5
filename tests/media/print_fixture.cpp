/*
 * Draws a printout page by page onto a single bitmap while the printout records each text with its
 * page and position, then groups those texts into lines. DrawPages does the drawing and PrintPages
 * the grouping. Printing is installed before the interpreter frame is set up and removed after the
 * frame is gone.
 */
#include "tests/media/print_fixture.h"

#include <map>

#include "core/primitives/logo_options.h"
#include "media/print_commands.h"
#include "media/printer.h"
#include "platform/raster/raster_device.h"

namespace tav::testing {

void PrintTest::SetUp() {
  InstallPrinting();
  // As at the program's start: a main window made without a printer leaves printing off.
  LogoOptions.print = 1;
  InterpreterFrameTest::SetUp();
}

void PrintTest::TearDown() {
  InterpreterFrameTest::TearDown();
  RemovePrinting();
}

std::vector<PrintedText> PrintTest::DrawPages(MemoryPrintout& printout, int widthMm, int heightMm, int pageLimit,
                                              const PageCheck& eachPage, int* pages) {
  // Multiplying first keeps the fraction: 210 mm is 8.27 inches, which dividing first would cut to
  // 8.
  const int width = widthMm * kPrinterResolution * 10 / 254, height = heightMm * kPrinterResolution * 10 / 254;
  std::unique_ptr<Bitmap> page = Bitmap::MakeColour(width, height);
  DeviceContext dc(page.get());
  dc.SetDeviceCaps(DeviceCaps::ForResolution(width, height, kPrinterResolution));
  printout.SetPrintTarget(&dc, width, height);
  std::vector<PrintedText> trace;
  printout.TraceText(&trace);
  printout.StartDocumentPass(1, 32767);
  int number = 0;
  do {
    // The bitmap is reused, so the previous page has to be wiped.
    page->Fill(Rgb(255, 255, 255));
    printout.DrawPage(++number);
    if (eachPage) eachPage(*page, number);
  } while (printout.HasPage(number + 1) && number < pageLimit);
  // Detaches the local trace before it goes out of scope.
  printout.TraceText(nullptr);
  *pages = number;
  return trace;
}

PageLines PrintTest::PrintPages(MemoryPrintout& printout, int widthMm, int heightMm) {
  int number = 0;
  const std::vector<PrintedText> trace = DrawPages(printout, widthMm, heightMm, 99, nullptr, &number);
  // Texts on one line of a page are pieces of it, in order of x.
  PageLines pages(number);
  // Sorted by page, then y, then x, so lines come out from the top whatever the drawing order.
  std::map<std::pair<int, int>, std::map<int, std::string>> lines;
  for (const PrintedText& t : trace) lines[{t.page, t.y}][t.x] += t.text.bytes();
  for (const auto& [where, pieces] : lines) {
    PageLine line{pieces.begin()->first, ""};
    for (const auto& [x, text] : pieces) line.text += text;
    pages.at(where.first - 1).push_back(line);
  }
  return pages;
}

}  // namespace tav::testing
