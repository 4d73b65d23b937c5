#pragma once
// The text window's printout: its lines as text to read, not a picture of the window.
// The lines that hold something (down to the last one that does) are printed from the
// top left of the printable area, each as far as its last character, in the fixed font
// at 10 points: as many columns as the printable width holds make a printed line, and a
// longer line goes on in the next printed line. Pages follow one another as the lines
// need them.

#include <functional>
#include <vector>

#include "media/print_options.h"
#include "media/printout.h"
#include "platform/raster/raster_rect.h"

namespace tav {

// What a printed text grid offers: its size in cells, the cell in its pixels, how many
// columns of a row hold something, and its painting of the cells that meet `band` (its
// own pixels) at their places in the context's logical units.
struct PrintableText {
  int columns = 0, rows = 0;
  int cellWidth = 8, lineHeight = 15;
  // The font's character height in the grid's pixels: printed at kTextPrintPoints.
  int fontHeight = 13;
  std::function<int(int row)> usedColumns;
  std::function<void(DeviceContext& dc, const RasterRect& band)> paint;
};

inline constexpr int kTextPrintPoints = 10;

class TextPrintout : public Printout {
 public:
  TextPrintout(const ByteString& title, PrintableText text, const PrintOptions& options);

  bool QueryPrintInfo(int* pageCount, PrintJobInfo* info) override;
  bool HasPage(int page) override;
  void DrawPage(int page) override;

  // The layout on the current target: printed lines per page, columns per printed line.
  struct Layout {
    int left = 0, top = 0;      // the printable area's corner, device pixels
    int columns = 1, lines = 1;  // per printed line, per page
    int scaleNumerator = 1, scaleDenominator = 1;  // device pixels per grid pixel
  };
  Layout PageLayout() const;

 private:
  // Every printed line: the row and the first column it starts with.
  struct PrintedLine {
    int row, firstColumn, lastColumn;  // last excluded
  };
  std::vector<PrintedLine> Lines(int columnsPerLine) const;

  PrintableText text_;
  PrintOptions options_;
};

}  // namespace tav
