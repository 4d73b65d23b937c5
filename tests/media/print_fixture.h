#pragma once
// Printing over a running interpreter and its main window: the printing service installed
// as the program installs it, and a printout's pages drawn onto a page of a chosen size at
// the printer's resolution and read back as lines of text.

#include <functional>
#include <string>
#include <vector>

#include "media/memory_printout.h"
#include "tests/frame/interpreter_frame_fixture.h"

namespace tav::testing {

struct PageLine {
  int x = 0;  // where its first text starts, tenths of a millimetre
  std::string text;
};
using PageLines = std::vector<std::vector<PageLine>>;

class PrintTest : public InterpreterFrameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the pass of a printout on a page of width x height millimetres: its pages, each
  // as its lines from the top.
  PageLines PrintPages(MemoryPrintout& printout, int widthMm, int heightMm);
  // The pass drawn page by page, at most `pageLimit` pages, each handed to `eachPage`
  // (its picture and number) once drawn: the texts it printed, and the page count.
  using PageCheck = std::function<void(const Bitmap& page, int number)>;
  std::vector<PrintedText> DrawPages(MemoryPrintout& printout, int widthMm, int heightMm, int pageLimit,
                                     const PageCheck& eachPage, int* pages);
};

}  // namespace tav::testing
