/*
 * Lays out a grid of text cells as printed lines and paints them page by page. PageLayout turns
 * margins and resolution into a scale and into columns and lines per page; Lines cuts the rows to
 * that width; HasPage and DrawPage both work from these two, so they agree on where a page begins.
 * Nothing is cached: each call computes the layout afresh from the current target.
 */
#include "media/text_printout.h"

#include <algorithm>

#include "media/printer.h"
#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr int kPointsPerInch = 72;

// Tenths of a millimetre as device pixels.
int LometricToPixels(int tenths, int dpi) { return static_cast<int>((static_cast<long long>(tenths) * dpi + 127) / 254); }

}  // namespace

TextPrintout::TextPrintout(const ByteString& title, PrintableText text, const PrintOptions& options)
    : Printout(title), text_(std::move(text)), options_(options) {}

// Gives no page count, only 0 and false; whether a given page exists is answered by HasPage.
// Copies are raised to at least 1.
bool TextPrintout::QueryPrintInfo(int* pageCount, PrintJobInfo* info) {
  *pageCount = 0;
  info->copies = std::max<int>(1, options_.copies);
  info->collate = options_.collate != 0;
  return false;
}

TextPrintout::Layout TextPrintout::PageLayout() const {
  Layout layout;
  const DeviceContext* dc = this->dc();
  const int dpiX = dc != nullptr ? dc->caps().logPixelsX : kPrinterResolution;
  const int dpiY = dc != nullptr ? dc->caps().logPixelsY : kPrinterResolution;
  layout.left = LometricToPixels(options_.leftMargin, dpiX);
  layout.top = LometricToPixels(options_.topMargin, dpiY);
  const int width = std::max(1, PageWidth() - layout.left - LometricToPixels(options_.rightMargin, dpiX));
  const int height = std::max(1, PageHeight() - layout.top - LometricToPixels(options_.bottomMargin, dpiY));
  // The font's height in points: grid pixels to device pixels.
  layout.scaleNumerator = kTextPrintPoints * dpiY;
  // At 600 dpi and a font height of 13 the scale is 6000/936, so a cell 8 wide takes about 51.3
  // device pixels.
  layout.scaleDenominator = std::max(1, text_.fontHeight * kPointsPerInch);
  const long long cell = static_cast<long long>(text_.cellWidth) * layout.scaleNumerator;
  const long long line = static_cast<long long>(text_.lineHeight) * layout.scaleNumerator;
  // The fraction is kept until the one division: a width of 4200 gives 4200 x 936 / 48000 = 81
  // columns. With the cell cut to 51 pixels first it would be 82, too wide for the page. The
  // minimum of 1 matters too, as Lines advances by this number and would not end with 0.
  layout.columns = std::max(1, static_cast<int>(width * static_cast<long long>(layout.scaleDenominator) / std::max(1LL, cell)));
  layout.lines = std::max(1, static_cast<int>(height * static_cast<long long>(layout.scaleDenominator) / std::max(1LL, line)));
  return layout;
}

std::vector<TextPrintout::PrintedLine> TextPrintout::Lines(int columnsPerLine) const {
  std::vector<int> used(static_cast<size_t>(std::max(0, text_.rows)), 0);
  int lastRow = -1;
  for (int row = 0; row < text_.rows; ++row) {
    // Without usedColumns every row counts as empty and no lines result.
    used[static_cast<size_t>(row)] = text_.usedColumns ? std::clamp(text_.usedColumns(row), 0, text_.columns) : 0;
    if (used[static_cast<size_t>(row)] > 0) lastRow = row;
  }
  std::vector<PrintedLine> lines;
  for (int row = 0; row <= lastRow; ++row) {
    const int n = used[static_cast<size_t>(row)];
    int first = 0;
    // The body runs at least once, so an empty row above the last used one keeps its blank line.
    // With 80 columns a row of 170 becomes 0-80, 80-160 and 160-170.
    do {
      lines.push_back({row, first, std::min(n, first + columnsPerLine)});
      first += columnsPerLine;
    } while (first < n);
  }
  return lines;
}

bool TextPrintout::HasPage(int page) {
  const Layout layout = PageLayout();
  const size_t count = Lines(layout.columns).size();
  // Page 1 exists even for an empty text. With 62 lines a page, 124 lines fill two: for page 3, 2
  // x 62 is not below 124.
  return page >= 1 && (page == 1 || static_cast<size_t>(page - 1) * static_cast<size_t>(layout.lines) < count);
}

void TextPrintout::DrawPage(int page) {
  DeviceContext& dc = *this->dc();
  const Layout layout = PageLayout();
  const std::vector<PrintedLine> lines = Lines(layout.columns);
  // Taken before the mapping is changed; its viewport origin is the base for each line below, and
  // it is put back at the end.
  const Mapping saved = dc.mapping();
  const int mode = dc.SetMapMode(kMmIsotropic);
  dc.SetWindowExt(layout.scaleDenominator, layout.scaleDenominator);
  dc.SetViewportExt(layout.scaleNumerator, layout.scaleNumerator);
  const size_t first = static_cast<size_t>(std::max(0, page - 1)) * static_cast<size_t>(layout.lines);
  // Rounded down, so a full page of lines stays within the printable height.
  const long long lineDevice =
      static_cast<long long>(text_.lineHeight) * layout.scaleNumerator / layout.scaleDenominator;
  for (size_t i = first; i < lines.size() && i < first + static_cast<size_t>(layout.lines); ++i) {
    const PrintedLine& line = lines[i];
    // An empty line is not painted but still takes up its place, since the position comes from i.
    if (line.lastColumn <= line.firstColumn || !text_.paint) continue;
    const RasterRect band{line.firstColumn * text_.cellWidth, line.row * text_.lineHeight,
                          line.lastColumn * text_.cellWidth, (line.row + 1) * text_.lineHeight};
    // The band's corner goes to the printed line's place on the page.
    dc.SetWindowOrg(band.left, band.top);
    dc.SetViewportOrg(saved.viewportOrg().x + layout.left,
                      saved.viewportOrg().y + layout.top + static_cast<int>((i - first) * lineDevice));
    dc.IntersectClipRect(band.left, band.top, band.right, band.bottom);
    text_.paint(dc, band);
    // Clip rectangles intersect, so without this reset the next line would be clipped to this
    // one's band as well.
    dc.SelectClipRgn(nullptr);
  }
  RestoreMapping(dc, saved, mode);
}

}  // namespace tav
