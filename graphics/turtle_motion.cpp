/*
 * Turns turtle moves into pen lines on the paper and keeps the geometry those moves depend on.
 * MoveWithPen reads the stored position, cuts the path at the wrap bounds when the turtle wraps,
 * and sends the pieces through DrawPiece to DrawPenLine, storing the position as it goes. The
 * shared record Area holds extents, centre and bounds; ComputeAreaExtents has to run before
 * ComputeWrapBounds, which derives its values from the extents. Own clip regions live in the
 * HandleTable, while the turtle record holds a handle and a state byte. ParseAreaRect reads a
 * rectangle list against the same extents.
 */
#include "graphics/turtle_motion.h"

#include <algorithm>
#include <cmath>

#include "core/codes/error_numbers.h"
#include "core/data/input_checks.h"
#include "core/data/lists.h"
#include "core/data/number_arith.h"
#include "core/data/values.h"
#include "core/data/words.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/roots.h"
#include "core/services/console.h"
#include "core/services/message_poll.h"
#include "graphics/graph_window.h"
#include "graphics/logo_colour.h"
#include "graphics/turtle_record.h"
#include "graphics/turtle_roots.h"
#include "platform/handle_table.h"
#include "platform/raster/raster_region.h"

namespace tav {

AreaGeometry Area;

namespace {

constexpr int32_t kRectLimit = 10000;
// Lines are handed to the raster engine within this many pixels of the area's origin;
// longer ones are cut first, keeping their direction.
constexpr long double kLineReach = 65536.0L;

// Limits in turtle coordinates, y upwards. A span is the distance a position shifts when it leaves
// by one edge and comes in by the opposite one.
struct WrapBounds {
  long double xmin, xmax, ymin, ymax, xspan, yspan;
};

WrapBounds BoundsOf(Value turtle) {
  if (GetU8(turtle, turtle::kOwnRectState) == kOwnRectNone) return {Area.XMin, Area.XMax, Area.YMin, Area.YMax, Area.XSpan, Area.YSpan};
  AreaRect own = OwnRect(turtle);
  WrapBounds b;
  // The own rectangle's edges are inclusive pixels, so the right bound goes one further and the
  // bottom bound one lower. Left -50 and right 49 give -50..50 and a span of 100, the number of
  // pixel columns.
  b.xmin = own.left;
  b.xmax = own.right + 1.0L;
  b.ymin = own.bottom - 1.0L;
  b.ymax = own.top;
  b.xspan = b.xmax - b.xmin;
  b.yspan = b.ymax - b.ymin;
  return b;
}

// The coordinate brought into lo..hi modulo the span, as walking piece by piece would
// bring it; a point on an edge stays.
long double WrapCoordinate(long double v, long double lo, long double hi, long double span) {
  if (v >= lo && v <= hi) return v;
  // An area one pixel wide has the span 0, and fmod by 0 would give NaN; the clamp puts the
  // coordinate on the edge instead.
  if (!(span > 0.0L)) return std::clamp(v, lo, hi);
  if (v > hi) {
    // With bounds -50..50 and span 100, 170 leaves the remainder 20 and becomes -30. 150 leaves 0
    // and stays on the edge it went through, 50, rather than jumping to -50.
    long double r = std::fmod(v - hi, span);
    return r == 0.0L ? hi : lo + r;
  }
  long double r = std::fmod(lo - v, span);
  return r == 0.0L ? lo : hi - r;
}

void StorePosition(Value turtle, long double x, long double y) {
  // The values lie within the bounds or were given as 6-byte reals: they always fit.
  (void)SetReal48Field(turtle, turtle::kX, x);
  (void)SetReal48Field(turtle, turtle::kY, y);
}

// 0 means within the bounds, 1 below the low one, 2 above the high one. A point exactly on an edge
// counts as within, so a move that ends there does not wrap.
int EdgeOf(long double v, long double lo, long double hi) { return v > hi ? 2 : v < lo ? 1 : 0; }

void DrawPiece(Value turtle, long double x0, long double y0, long double x1, long double y1) {
  uint8_t pen = GetU8(turtle, turtle::kPen);
  if (pen == kPenUp) return;
  DrawPenLine(AreaPixelX(x0), AreaPixelY(y0), AreaPixelX(x1), AreaPixelY(y1), PenLineColour(turtle),
              std::max<int>(1, GetU16(turtle, turtle::kPenWidth)), GetU8(turtle, turtle::kPatterns) & 0x0F,
              pen == kPenReverse, OwnClipRegion(turtle));
}

// Cuts the segment to the square of kLineReach around the origin; false when nothing of
// it lies inside.
bool CutToReach(long double& x1, long double& y1, long double& x2, long double& y2) {
  // t0 and t1 bound the part of the segment kept, as fractions of the way from the first point to
  // the second. Each side of the square either raises t0, where the line enters, or lowers t1,
  // where it leaves. From (0, 0) to (131072, 100), t1 becomes 0.5 and the end moves to (65536,
  // 50).
  long double t0 = 0.0L, t1 = 1.0L;
  const long double dx = x2 - x1, dy = y2 - y1;
  const long double p[4] = {-dx, dx, -dy, dy};
  const long double q[4] = {x1 + kLineReach, kLineReach - x1, y1 + kLineReach, kLineReach - y1};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so dividing is impossible: it lies wholly beyond the
    // side or the side does not limit it.
    if (p[i] == 0.0L) {
      if (q[i] < 0.0L) return false;
      continue;
    }
    long double t = q[i] / p[i];
    if (p[i] < 0.0L) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The start is copied because x1 and y1 are overwritten before the second point is worked out
  // from them.
  const long double sx = x1, sy = y1;
  x1 = std::round(sx + t0 * dx);
  y1 = std::round(sy + t0 * dy);
  x2 = std::round(sx + t1 * dx);
  y2 = std::round(sy + t1 * dy);
  return true;
}

// Written as a negated comparison so that NaN counts as outside too.
bool Outside(long double v) { return !(std::fabs(v) <= kLineReach); }

}  // namespace

ColorRef PenLineColour(Value turtle) {
  if (GetU8(turtle, turtle::kPen) == kPenErase) return ColourForDevice(DrawingSettings.BackgroundColour);
  uint8_t colour = GetU8(turtle, turtle::kPenColour);
  // 255 marks a colour kept as three separate bytes in the record; other values are basic colour
  // numbers.
  if (colour == 255) {
    return Rgb(GetU8(turtle, turtle::kPenRgb), GetU8(turtle, turtle::kPenRgb + 1), GetU8(turtle, turtle::kPenRgb + 2));
  }
  return BasicColourRgb(colour);
}

// The rounding comes before the centre is added, so halves go to the even turtle coordinate
// whatever the centre is. With the centre at 101, 2.5 gives 103; rounding the sum 103.5 would give
// 104.
long double AreaPixelX(long double x) { return Area.AreaCentreX + RoundToEven(x); }
long double AreaPixelY(long double y) { return Area.AreaCentreY - RoundToEven(y); }

void ComputeAreaExtents() {
  int width = GraphWindow != nullptr ? GraphWindow->AreaWidth() : 1;
  int height = GraphWindow != nullptr ? GraphWindow->AreaHeight() : 1;
  Area.AreaLeft = 0;
  Area.AreaTop = 0;
  // Right and bottom are the last pixels inside the area: a width of 800 gives 799, and the centre
  // is then 399 by integer division.
  Area.AreaRight = static_cast<int16_t>(width - 1);
  Area.AreaBottom = static_cast<int16_t>(height - 1);
  Area.AreaCentreX = static_cast<int16_t>((Area.AreaLeft + Area.AreaRight) / 2);
  Area.AreaCentreY = static_cast<int16_t>((Area.AreaTop + Area.AreaBottom) / 2);
}

void ComputeWrapBounds() {
  // For an area 800 by 600 the centre is (399, 299), x runs from -399 to 400 and y from -300 to
  // 299. The bounds are not symmetric when a side is even.
  Area.XMin = Area.AreaLeft - Area.AreaCentreX;
  Area.XMax = Area.AreaRight - Area.AreaCentreX;
  Area.YMin = Area.AreaCentreY - Area.AreaBottom;
  Area.YMax = Area.AreaCentreY - Area.AreaTop;
  Area.XSpan = Area.XMax - Area.XMin;
  Area.YSpan = Area.YMax - Area.YMin;
  // The regions are in area pixels, which depend on the centre. Their rectangles stay in the
  // records, and OwnClipRegion builds new regions from them when next asked.
  for (Value t = gTurtleRoots.turtleList; t; t = NextTurtle(t)) DropOwnClipRegion(t);
}

const Region* OwnClipRegion(Value turtle) {
  uint8_t state = GetU8(turtle, turtle::kOwnRectState);
  if (state == kOwnRectNone) return nullptr;
  HandleTable& table = HandleTable::Instance();
  // A handle that no longer yields a Region is not an error: control falls through and a new
  // region is made from the rectangle.
  if (state == kOwnRectRegion) {
    if (const Region* r = table.GetAs<Region>(GetU16(turtle, turtle::kOwnClipRegion))) return r;
  }
  AreaRect own = OwnRect(turtle);
  // Right and bottom are moved one pixel past the inclusive edges. With the centre at 399, left
  // -50 and right 49 become 349 and 449, 100 apart.
  RasterRect pixels{Area.AreaCentreX + own.left, Area.AreaCentreY - own.top, Area.AreaCentreX + own.right + 1,
                    Area.AreaCentreY - own.bottom + 1};
  uint16_t handle = table.Add(std::make_unique<Region>(pixels));
  SetU16(turtle, turtle::kOwnClipRegion, handle);
  // A handle of 0 leaves the state at kOwnRectSet, so the next call tries again.
  SetU8(turtle, turtle::kOwnRectState, handle ? kOwnRectRegion : kOwnRectSet);
  return table.GetAs<Region>(handle);
}

void DropOwnClipRegion(Value turtle) {
  // Just the state kOwnRectRegion means that the handle field owns a region. A repeated call finds
  // kOwnRectSet and returns, so one handle is not deleted twice.
  if (GetU8(turtle, turtle::kOwnRectState) != kOwnRectRegion) return;
  HandleTable::Instance().Delete(GetU16(turtle, turtle::kOwnClipRegion));
  SetU16(turtle, turtle::kOwnClipRegion, 0);
  SetU8(turtle, turtle::kOwnRectState, kOwnRectSet);
}

void WrapPosition(Value turtle) {
  if (!IsWrapping(turtle)) return;
  WrapBounds b = BoundsOf(turtle);
  StorePosition(turtle, WrapCoordinate(TurtleX(turtle), b.xmin, b.xmax, b.xspan),
                WrapCoordinate(TurtleY(turtle), b.ymin, b.ymax, b.yspan));
}

void MoveWithPen(Value t, long double X, long double Y) {
  Root turtle(t);
  if (GetU8(turtle, turtle::kOwnRectState) == kOwnRectNone) SetU16(turtle, turtle::kOwnClipRegion, 0);
  else (void)OwnClipRegion(turtle);  // made now, whether the pen draws or not
  if (!IsWrapping(turtle)) {
    DrawPiece(turtle, TurtleX(turtle), TurtleY(turtle), X, Y);
    StorePosition(turtle, X, Y);
    return;
  }
  const WrapBounds b = BoundsOf(turtle);
  // Each pass draws from the stored position to the target or to the first edge on the way. After
  // an edge, position and target shift by the same span, so the rest of the path keeps its
  // direction. With x bounds -50..50, a turtle at 40 going to 70 draws 40 to 50, shifts to -50
  // with the target at -30, and draws the rest.
  for (;;) {
    const long double x0 = TurtleX(turtle), y0 = TurtleY(turtle);
    const long double dx = X - x0, dy = Y - y0;
    int ex = EdgeOf(X, b.xmin, b.xmax);
    int ey = EdgeOf(Y, b.ymin, b.ymax);
    long double xcut = X, ycut = Y;
    // The cut at the top or bottom edge is tried first. If its x falls outside the bounds, the
    // path met the side edge earlier, so that cut is used instead. The edge not used is set to 0
    // here and is found again in a later pass. dy is not 0 as long as the stored position lies
    // within the bounds.
    if (ey != 0) {
      ycut = ey == 1 ? b.ymin : b.ymax;
      xcut = x0 + (ycut - y0) * dx / dy;
      if (ex != 0 && (xcut < b.xmin || xcut > b.xmax)) {
        xcut = ex == 1 ? b.xmin : b.xmax;
        ycut = y0 + (xcut - x0) * dy / dx;
        ey = 0;
      } else {
        ex = 0;
      }
    } else if (ex != 0) {
      xcut = ex == 1 ? b.xmin : b.xmax;
      ycut = y0 + (xcut - x0) * dy / dx;
    }
    DrawPiece(turtle, x0, y0, xcut, ycut);
    StorePosition(turtle, xcut, ycut);
    if (ex == 0 && ey == 0) return;
    // Read back from the record, so the shift starts from the 6-byte real stored there and not
    // from the longer cut value.
    long double x = TurtleX(turtle), y = TurtleY(turtle);
    if (ex != 0) {
      long double shift = ex == 1 ? b.xspan : -b.xspan;
      x += shift;
      X += shift;
    }
    if (ey != 0) {
      long double shift = ey == 1 ? b.yspan : -b.yspan;
      y += shift;
      Y += shift;
    }
    // Stored before the poll, so that a move ended there leaves the turtle on the opposite edge,
    // where the next piece would have begun.
    StorePosition(turtle, x, y);
    TextKeyPressed();
    if (PollKeyboard()) return;
  }
}

void DrawPenLine(long double x1, long double y1, long double x2, long double y2, ColorRef colour, int width,
                 int pattern, bool reverse, const Region* clip) {
  if (GraphWindow == nullptr) return;
  Paper& paper = GraphWindow->paper();
  paper.SetPenColour(colour);
  paper.SetPenWidth(width);
  paper.SetPenStyle(pattern);
  if (reverse) paper.SetInvertPen();
  else paper.SetCopyPen();
  // Decided before any cutting, which can bring two different points together.
  bool endPixel = width == 1 || (x1 == x2 && y1 == y2);
  if (Outside(x1) || Outside(y1) || Outside(x2) || Outside(y2)) {
    const bool endInside = !Outside(x2) && !Outside(y2);
    if (!CutToReach(x1, y1, x2, y2)) return;
    // Once the far end is cut off, the new end is not the line's own end, so its pixel is left
    // out.
    endPixel = endPixel && endInside;
  }
  // Both points now lie within kLineReach, so they fit an int.
  const int ix1 = static_cast<int>(x1), iy1 = static_cast<int>(y1);
  const int ix2 = static_cast<int>(x2), iy2 = static_cast<int>(y2);
  if (clip) paper.DrawLineClipped(ix1, iy1, ix2, iy2, endPixel, *clip);
  else paper.DrawLine(ix1, iy1, ix2, iy2, endPixel);
}

// ---- The rectangle of `window` and `wrap` --------------------------------------------

namespace {

// An error already set is kept, since it is more precise. The result is false in both cases, so
// callers can return it directly.
bool RectFails(Value list) {
  if (!ErrorState.ErrorCode) SetError(kErrorBadListItem, list);
  return false;
}

// The two numbers of a point list, or false with the error set.
bool PointOf(Value point, Value whole, int32_t& x, int32_t& y) {
  if (CountOf(point) != 2) return RectFails(whole);
  x = GetIntegerInput(ListFirst(point), -kRectLimit, kRectLimit);
  // ErrorState is checked after each number, because the returned integer itself does not show a
  // failure.
  if (ErrorState.ErrorCode) return false;
  y = GetIntegerInput(ListFirst(ListNext(point)), -kRectLimit, kRectLimit);
  return !ErrorState.ErrorCode;
}

}  // namespace

bool ParseAreaRect(int& left, int& top, int& right, int& bottom, Value value) {
  if (CheckList(value)) return false;
  Root list(value);
  if (IsEmptyList(list)) {
    left = Area.AreaLeft;
    top = Area.AreaTop;
    right = Area.AreaRight;
    bottom = Area.AreaBottom;
    return true;
  }
  // Corners are clamped to the area, so a rectangle reaching beyond it is cut and not refused.
  auto clampX = [](long v) { return static_cast<int>(std::clamp<long>(v, Area.AreaLeft, Area.AreaRight)); };
  auto clampY = [](long v) { return static_cast<int>(std::clamp<long>(v, Area.AreaTop, Area.AreaBottom)); };
  Root rest(list.get());
  int32_t x = 0, y = 0;
  // The list starts with a corner, as a point list or as two numbers. Then comes nothing, which
  // means down to the area's last pixel, or a second point, or a width and a height.
  if (IsList(ListFirst(rest))) {
    if (!PointOf(ListFirst(rest), list, x, y)) return false;
    rest = ListNext(rest);
  } else {
    x = GetIntegerInput(ListFirst(rest), -kRectLimit, kRectLimit);
    if (ErrorState.ErrorCode) return false;
    rest = ListNext(rest);
    if (IsEmptyList(rest)) return RectFails(list);
    y = GetIntegerInput(ListFirst(rest), -kRectLimit, kRectLimit);
    if (ErrorState.ErrorCode) return false;
    rest = ListNext(rest);
  }
  left = clampX(Area.AreaCentreX + static_cast<long>(x));
  top = clampY(Area.AreaCentreY - static_cast<long>(y));
  if (IsEmptyList(rest)) {
    right = Area.AreaRight;
    bottom = Area.AreaBottom;
  } else if (IsList(ListFirst(rest))) {
    if (!IsEmptyList(ListNext(rest))) return RectFails(list);
    if (!PointOf(ListFirst(rest), list, x, y)) return false;
    right = clampX(Area.AreaCentreX + static_cast<long>(x));
    bottom = clampY(Area.AreaCentreY - static_cast<long>(y));
  } else {
    int32_t w = GetIntegerInput(ListFirst(rest), -kRectLimit, kRectLimit);
    if (ErrorState.ErrorCode) return false;
    rest = ListNext(rest);
    if (IsEmptyList(rest) || IsList(ListFirst(rest))) return RectFails(list);
    int32_t h = GetIntegerInput(ListFirst(rest), -kRectLimit, kRectLimit);
    if (ErrorState.ErrorCode) return false;
    if (!IsEmptyList(ListNext(rest)) || w == 0 || h == 0) return RectFails(list);
    // Sizes count the corner pixel and start from the clamped corner. With left at 349, a width of
    // 100 gives 448, and -100 gives 250, which the swap below turns into 250..349.
    right = clampX(w > 0 ? left + w - 1L : left + w + 1L);
    bottom = clampY(h > 0 ? top + h - 1L : top + h + 1L);
  }
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return true;
}

}  // namespace tav
