/*
 * Lays a ruler 400 long and 30 wide over the graph window, one long edge running through the first
 * active turtle, and reads distances off it. ShowDistanceRuler computes the geometry into gRuler,
 * which the other functions share: Draw paints from it and RulerDistanceAt tests screen points
 * against it. Positions are area pixels with y growing downwards; the scroll offset is subtracted
 * for painting and added for hit tests, so the ruler keeps its place on the area when the window
 * scrolls.
 */
#include "graphics/distance_ruler.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/heap/error_state.h"
#include "graphics/graph_window.h"
#include "graphics/graph_window_view.h"
#include "graphics/logo_colour.h"
#include "graphics/turtle_motion.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_tell.h"
#include "platform/font_table.h"
#include "platform/handle_table.h"
#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr long double kRadians = 0.01745329252L;
constexpr int kHalfLength = 200;
constexpr int kWidth = 30;
constexpr int kTicks = 80;
constexpr int kLabels = 20;

struct RulerPoint {
  int32_t x = 0, y = 0;
};

// far and near end the edge through the turtle, and width is the vector across the band from that
// edge. angle is the slant of the labels in degrees, a multiple of ten from 0 to 350.
struct Ruler {
  RulerPoint far, near, width;
  int32_t angle = 0;
  bool shown = false;
} gRuler;

int32_t Round(long double v) { return static_cast<int32_t>(std::lround(v)); }

LogFont LabelFont(int angle) {
  LogFont f;
  f.height = -9;
  f.escapement = static_cast<int16_t>(angle * 10);
  f.orientation = f.escapement;
  f.weight = 400;
  f.charSet = kDefaultCharset;
  f.outPrecision = 4;
  f.pitchAndFamily = 0x26;  // variable pitch, Swiss family
  f.faceName = ByteString::Ascii("Arial");
  return f;
}

// The four corners of the band, in area pixels.
std::vector<RulerPoint> Band() {
  const Ruler& r = gRuler;
  return {r.far, r.near, {r.near.x + r.width.x, r.near.y + r.width.y}, {r.far.x + r.width.x, r.far.y + r.width.y}};
}

long double Cross(RulerPoint a, RulerPoint b, long double px, long double py) {
  return static_cast<long double>(b.x - a.x) * (py - a.y) - static_cast<long double>(b.y - a.y) * (px - a.x);
}

// Inside the quadrilateral or on its edges: the four cross products never differ in sign.
bool InBand(long double px, long double py) {
  const std::vector<RulerPoint> q = Band();
  bool negative = false, positive = false;
  for (size_t i = 0; i < q.size(); ++i) {
    const long double c = Cross(q[i], q[(i + 1) % q.size()], px, py);
    if (c < 0) negative = true;
    if (c > 0) positive = true;
  }
  return !(negative && positive);
}

void Draw(LogoGraphWindow& window) {
  DeviceContext& dc = window.paper().WindowDC();
  const int sx = window.ScrollX(), sy = window.ScrollY();
  const Ruler& r = gRuler;
  const Pen savedPen = dc.SelectPen(Pen(kPsSolid, 2, BasicColourRgb(7)));
  const Brush savedBrush = dc.SelectBrush(Brush::Solid(BasicColourRgb(15)));
  std::vector<RasterPoint> polygon;
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const RulerPoint& p : Band()) {
    polygon.push_back({p.x - sx, p.y - sy});
    left = std::min(left, p.x - sx);
    top = std::min(top, p.y - sy);
    right = std::max(right, p.x - sx);
    bottom = std::max(bottom, p.y - sy);
  }
  dc.Polygon(polygon);

  const long double stepX = static_cast<long double>(r.near.x - r.far.x) / kTicks;
  const long double stepY = static_cast<long double>(r.near.y - r.far.y) / kTicks;
  const Pen grey(kPsSolid, 1, BasicColourRgb(8));
  dc.SelectPen(grey);
  // The foot advances in fractions and is rounded only for drawing, so rounding errors do not add
  // up along a slanted ruler.
  long double footX = r.far.x, footY = r.far.y;
  for (int k = 1; k < kTicks; ++k) {
    footX += stepX;
    footY += stepY;
    const int t = -kHalfLength + 5 * k;
    // Of the width of 30, marks at multiples of 20 take 12 pixels, other multiples of 10 take 6
    // and the rest 3. A negative t also leaves remainder 0 at a multiple, so both halves match.
    const long double share = t % 20 == 0 ? 0.4L : t % 10 == 0 ? 0.2L : 0.1L;
    if (t == 0) dc.SelectPen(Pen(kPsSolid, 1, BasicColourRgb(12)));
    else if (t == 5) dc.SelectPen(grey);
    dc.MoveTo(Round(footX) - sx, Round(footY) - sy);
    dc.LineTo(Round(footX + share * r.width.x) - sx, Round(footY + share * r.width.y) - sy);
  }

  const uint16_t font = CreateFontIndirect(LabelFont(r.angle));
  const FontObject* face = FontOfHandle(font);
  const RasterFont savedFont = dc.SelectFont(face ? face->raster() : RasterFont());
  const int savedMode = dc.SetBkMode(kTransparent);
  const ColorRef savedText = dc.SetTextColor(BasicColourRgb(0));
  const long double labelX = static_cast<long double>(r.near.x - r.far.x) / kLabels;
  const long double labelY = static_cast<long double>(r.near.y - r.far.y) / kLabels;
  for (int k = 1; k < kLabels; ++k) {
    const int t = -kHalfLength + 20 * k;
    // The added step puts a label one tick past its mark, towards near.
    const long double x = r.far.x + stepX + k * labelX + 0.5L * r.width.x;
    const long double y = r.far.y + stepY + k * labelY + 0.5L * r.width.y;
    // The window's device writes text at its current position (turtle text relies on
    // that), so each label starts by moving there: else all nineteen run together.
    dc.MoveTo(Round(x) - sx, Round(y) - sy);
    // t grows from far to near but readings grow towards far, so the sign is turned: k = 1 gives t
    // = -180 and prints 180.
    dc.TextOut(Round(x) - sx, Round(y) - sy, ByteString::Ascii(std::to_string(-t)));
  }
  dc.SetTextColor(savedText);
  dc.SetBkMode(savedMode);
  // The label font must leave the device before its handle is deleted.
  dc.SelectFont(savedFont);
  HandleTable::Instance().Delete(font);
  dc.SelectPen(savedPen);
  dc.SelectBrush(savedBrush);
  constexpr int kLabelRoom = 16;
  window.paper().AddWindowDamage(QRect(QPoint(left - kLabelRoom, top - kLabelRoom),
                                       QPoint(right + kLabelRoom, bottom + kLabelRoom)));
}

}  // namespace

bool ShowDistanceRuler(int direction) {
  Value turtle;
  if (!FirstActiveTurtle(&turtle)) {
    ClearError();
    return false;
  }
  long double h = TurtleHeading(turtle);
  // The half turn swaps far and near, so positive readings lie behind the turtle, and moves the
  // band to its other side.
  if (direction <= 0) h += 180;
  const long double x = TurtleX(turtle), y = TurtleY(turtle);
  const int cx = Area.AreaCentreX, cy = Area.AreaCentreY;
  gRuler.far = {cx + Round(x + kHalfLength * std::sin(h * kRadians)), cy - Round(y + kHalfLength * std::cos(h * kRadians))};
  gRuler.near = {cx + Round(x + kHalfLength * std::sin((h + 180) * kRadians)),
                 cy - Round(y + kHalfLength * std::cos((h + 180) * kRadians))};
  gRuler.width = {Round(kWidth * std::sin((h + 90) * kRadians)), -Round(kWidth * std::cos((h + 90) * kRadians))};
  // Headings run clockwise from north, text angles anticlockwise from east: heading 100 gives -10,
  // then 350. Rounding to the nearest ten wraps too: 357 becomes 362 % 360 = 2, then 0.
  int32_t angle = (90 - Round(h)) % 360;
  if (angle < 0) angle += 360;
  gRuler.angle = (angle + 5) % 360 / 10 * 10;
  gRuler.shown = true;
  if (GraphWindow != nullptr) {
    Draw(*GraphWindow);
    GraphWindow->ShowDrawing();
  }
  return true;
}

void HideDistanceRuler() {
  // Cleared before the repaint below, which would otherwise find the ruler still shown.
  gRuler.shown = false;
  if (GraphWindow == nullptr || GraphWindow->View() == nullptr) return;
  GraphWindow->View()->InvalidateAll();
  GraphWindow->View()->UpdateNow();
}

bool DistanceRulerShown() { return gRuler.shown; }

// Without a view, or for a point outside it, the distance is left untouched; with the ruler hidden
// or missed it becomes 0. Only a true result marks a reading, since 0 is also a valid one.
bool RulerDistanceAt(int screenX, int screenY, int32_t* distance) {
  if (GraphWindow == nullptr || GraphWindow->View() == nullptr) return false;
  const QPoint client = GraphWindow->View()->mapFromGlobal(QPoint(screenX, screenY));
  if (!GraphWindow->View()->rect().contains(client)) return false;
  // The ruler lies on the area: the client point moves with the scroll position.
  const long double px = client.x() + GraphWindow->ScrollX(), py = client.y() + GraphWindow->ScrollY();
  if (!gRuler.shown || !InBand(px, py)) {
    *distance = 0;
    return false;
  }
  const Ruler& r = gRuler;
  const long double wx = r.width.x, wy = r.width.y;
  // The cross product over the length of width is the distance from the ruler's far end, measured
  // along the ruler. At heading 0, a point 150 below far gives 30 * 150 / 30 = 150, which reads as
  // 50.
  const long double d = std::fabs(wx * (py - r.far.y) - wy * (px - r.far.x)) / std::sqrt(wx * wx + wy * wy);
  *distance = kHalfLength - Round(d);
  return true;
}

void DrawDistanceRuler(LogoGraphWindow& window) {
  if (gRuler.shown) Draw(window);
}

}  // namespace tav
