/*
 * Inverts window pixels along a dotted rectangle and a cross, from one overlay state kept for the
 * module. Setting the overlay only stores it and invalidates the view; drawing later reads the
 * stored state, moves it by the scroll offsets and reports the touched rectangle as window damage.
 */
#include "graphics/picker_overlay.h"

#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "platform/raster/raster_device.h"
#include "platform/raster/raster_rop.h"

namespace tav {
namespace {

PickerOverlay gOverlay;
constexpr int kCrossArm = 6;

}  // namespace

void SetPickerOverlay(LogoGraphWindow& window, const PickerOverlay& overlay) {
  gOverlay = overlay;
  if (window.View() == nullptr) return;
  // Pickers change it from their mouse and key handlers: the next pump paints it.
  window.View()->InvalidateAll();
}

void DrawPickerOverlay(LogoGraphWindow& window) {
  if (!gOverlay.band && !gOverlay.cross) return;
  DeviceContext& dc = window.paper().WindowDC();
  const int sx = window.ScrollX(), sy = window.ScrollY();
  // Inverting ignores the pen's colour, so both pens can pass 0, and the null brush leaves the
  // inside of the band untouched.
  const int savedRop = dc.SetROP2(kR2Not);
  const Brush savedBrush = dc.SelectBrush(Brush::Null());
  QRect damage;
  if (gOverlay.band) {
    const Pen savedPen = dc.SelectPen(Pen(kPsDot, 1, 0));
    const QRect r = gOverlay.bandRect.translated(-sx, -sy);
    dc.Rectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    dc.SelectPen(savedPen);
    damage = r;
  }
  if (gOverlay.cross) {
    const Pen savedPen = dc.SelectPen(Pen(kPsSolid, 1, 0));
    const QPoint c = gOverlay.crossAt - QPoint(sx, sy);
    dc.MoveTo(c.x() - kCrossArm, c.y());
    // LineTo leaves out its end point, hence the + 1: around x = 100 the arm covers 94 to 106.
    dc.LineTo(c.x() + kCrossArm + 1, c.y());
    // The upright arm leaves out the middle, so that it is not inverted back.
    dc.MoveTo(c.x(), c.y() - kCrossArm);
    dc.LineTo(c.x(), c.y());
    dc.MoveTo(c.x(), c.y() + 1);
    dc.LineTo(c.x(), c.y() + kCrossArm + 1);
    dc.SelectPen(savedPen);
    damage |= QRect(c.x() - kCrossArm, c.y() - kCrossArm, 2 * kCrossArm + 1, 2 * kCrossArm + 1);
  }
  dc.SelectBrush(savedBrush);
  dc.SetROP2(savedRop);
  window.paper().AddWindowDamage(damage);
}

}  // namespace tav
