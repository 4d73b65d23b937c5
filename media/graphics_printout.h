#pragma once
// The graphics printout: one window of the environment (the drawing area or the text
// window) on one page, scaled to fit inside the page margins with its proportions kept
// and placed at the top left of the printable area. The window paints itself; the
// printout only sets up the mapping from the window's pixels to the page.

#include <QRect>
#include <functional>
#include <optional>

#include "media/print_options.h"
#include "media/printout.h"
#include "platform/raster/raster_rect.h"

namespace tav {

// What a printed window offers: its extent in its own pixels, and its painting of a part
// of it (`area`, right and bottom excluded) into a device context with the part's top
// left at the context's origin; `band` is the part of the context being printed, in its
// logical units.
struct PrintableWindow {
  std::function<QRect()> extent;
  std::function<void(DeviceContext& dc, const RasterRect& band, int turtles, const QRect& area)> paint;
};

class GraphicsPrintout : public Printout {
 public:
  // `area` is the part of the window to print; none for all of it.
  GraphicsPrintout(const ByteString& title, PrintableWindow window, const PrintOptions& options, int turtles,
                   std::optional<QRect> area);

  bool QueryPrintInfo(int* pageCount, PrintJobInfo* info) override;
  void DrawPage(int page) override;

 private:
  PrintableWindow window_;
  PrintOptions options_;
  int turtles_;
  std::optional<QRect> area_;
};

}  // namespace tav
