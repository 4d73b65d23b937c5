/*
 * Turns margins in tenths of a millimetre into printer pixels and maps the chosen part of a window
 * onto what they leave of the page. DrawPage saves the context's mapping, sets its own, calls the
 * window's paint function and restores the saved state at the end. An empty part, or a window
 * without a paint function, leaves the page blank.
 */
#include "media/graphics_printout.h"

#include <algorithm>

#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr int kLeastPrintable = 10;

// Tenths of a millimetre as printer pixels.
RasterPoint LometricToPrinter(const DeviceContext& dc, int width, int height) {
  // A separate context does the conversion, so the mapping of dc is untouched. The y axis of this
  // mode points up, hence the absolute differences.
  DeviceContext measure;
  measure.SetDeviceCaps(dc.caps());
  measure.SetMapMode(kMmLoMetric);
  const RasterPoint zero = measure.LPtoDP({0, 0});
  const RasterPoint size = measure.LPtoDP({width, height});
  return {std::abs(size.x - zero.x), std::abs(size.y - zero.y)};
}

}  // namespace

GraphicsPrintout::GraphicsPrintout(const ByteString& title, PrintableWindow window, const PrintOptions& options,
                                   int turtles, std::optional<QRect> area)
    : Printout(title), window_(std::move(window)), options_(options), turtles_(turtles), area_(area) {}

bool GraphicsPrintout::QueryPrintInfo(int* pageCount, PrintJobInfo* info) {
  *pageCount = 0;
  info->copies = std::max<int>(1, options_.copies);
  info->collate = options_.collate != 0;
  return false;
}

void GraphicsPrintout::DrawPage(int) {
  DeviceContext& dc = *this->dc();
  const RasterPoint topLeft = LometricToPrinter(dc, options_.leftMargin, options_.topMargin);
  const RasterPoint bottomRight = LometricToPrinter(dc, options_.rightMargin, options_.bottomMargin);
  // Margins too big for the page still leave ten pixels: width 1000 with margins 995 and 100 gives
  // w = 10, and the origin below moves back to 990.
  const int w = std::max(PageWidth() - topLeft.x - bottomRight.x, kLeastPrintable);
  const int h = std::max(PageHeight() - topLeft.y - bottomRight.y, kLeastPrintable);
  const Mapping saved = dc.mapping();
  const int mode = dc.MapMode();
  const RasterPoint origin{saved.viewportOrg().x + std::min(PageWidth() - w, topLeft.x),
                           saved.viewportOrg().y + std::min(PageHeight() - h, topLeft.y)};
  dc.SetViewportOrg(origin.x, origin.y);

  // The part printed, cut to the window; its size maps onto the printable area.
  const QRect extent = window_.extent ? window_.extent() : QRect();
  const QRect area = area_ ? (*area_ & extent) : extent;
  if (!area.isEmpty() && window_.paint) {
    // Isotropic mode uses one scale for both axes: a 400 by 200 part on 2000 by 3000 pixels is
    // drawn 2000 by 1000.
    dc.SetMapMode(kMmIsotropic);
    dc.SetWindowExt(area.width(), area.height());
    dc.SetViewportExt(w, h);
    dc.IntersectClipRect(0, 0, area.width(), area.height());
    const RasterPoint a = dc.DPtoLP({0, 0}), b = dc.DPtoLP({PageWidth(), PageHeight()});
    window_.paint(dc, RasterRect{a.x, a.y, b.x, b.y}.Normalized(), turtles_, area);
    dc.SelectClipRgn(nullptr);
  }
  RestoreMapping(dc, saved, mode);
}

}  // namespace tav
