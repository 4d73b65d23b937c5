/*
 * Draws lines, shapes, blits, pixels and text onto the bitmap selected into a device context.
 * Logical coordinates pass through the mapping to device pixels, shapes become runs of pixels, and
 * a RasterTarget paints these with the row kernel of the raster operation. The cached clipRects_
 * joins the clip region with the bitmap's bounds and is worked out again when either changes; when
 * it is empty Target() gives nothing, and a call that needs a target answers false. The dash phase
 * styleOffset_ runs on from one LineTo to the next, so calls that draw a whole outline put it back
 * afterwards.
 */
#include "platform/raster/raster_device.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "platform/raster/raster_coverage.h"
#include "platform/raster/raster_line.h"
#include "platform/raster/raster_target.h"
#include "platform/raster/raster_wide_pen.h"
#include "platform/text_codec.h"

namespace tav {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::atomic<size_t> liveContexts{0};

// a + b without overflow, for a corner given by a point and a size.
int Sum(int a, int b) {
  // The sum is taken in 64 bits and held at the ends of the int range, so INT32_MAX + 1 stays
  // INT32_MAX.
  int64_t s = int64_t{a} + b;
  return static_cast<int>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

QPointF Centre(RasterPoint p) { return QPointF(p.x + 0.5, p.y + 0.5); }

RasterRect BoundsOf(const std::vector<RasterPoint>& points, int margin) {
  // The list must not be empty. Right and bottom are exclusive, so the single point (5, 5) with
  // margin 1 gives {4, 4, 7, 7}.
  RasterRect r{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
  for (const RasterPoint& p : points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x + 1);
    r.bottom = std::max(r.bottom, p.y + 1);
  }
  return {r.left - margin, r.top - margin, r.right + margin, r.bottom + margin};
}

// Cuts the segment to the box (Liang-Barsky); false when it misses the box.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box) {
  // t0 and t1 are the part of the segment still inside, as fractions of its length. From (0, 0) to
  // (10, 0) with box edges at x = 2 and x = 6, the left edge raises t0 to 0.2 and the right edge
  // lowers t1 to 0.6, leaving x from 2 to 6.
  double t0 = 0, t1 = 1, dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge: it lies wholly outside it, or the edge sets no
    // limit. This also keeps the division below from dividing by zero.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  // Both new ends are measured from the old start, which the next line overwrites.
  QPointF start = a;
  a = start + QPointF(dx, dy) * t0;
  b = start + QPointF(dx, dy) * t1;
  return true;
}

// Collects single pixels into runs along a row or a column, so that a flat or a steep line
// is painted a run at a time.
class RunPainter {
 public:
  RunPainter(RasterTarget& target, Rop3Row kernel) : target_(target), kernel_(kernel) {}
  // The last run is still waiting when the walk ends, so it is painted here. The target and the
  // patterns handed in must therefore outlive the painter.
  ~RunPainter() { Flush(); }
  void Pixel(int x, int y, const PatternSource* pattern) {
    // Patterns are compared by address, and a null one stands for no run. Pixels (3, 5), (4, 5),
    // (5, 5) grow one span [3, 6); a following (6, 6) touches neither of its ends, so the span is
    // painted and a new run begins.
    if (pattern_ == pattern) {
      if (!column_ && y == y0_ && (x == x1_ || x == x0_ - 1)) {
        if (x == x1_) ++x1_;
        else --x0_;
        return;
      }
      // Only a run of a single pixel can still turn into a column; a longer row run has settled
      // its direction.
      if (x1_ - x0_ == 1 && x == x0_ && (y == y1_ || y == y0_ - 1)) {
        column_ = true;
        if (y == y1_) ++y1_;
        else --y0_;
        return;
      }
    }
    Flush();
    pattern_ = pattern;
    column_ = false;
    x0_ = x;
    x1_ = x + 1;
    y0_ = y;
    y1_ = y + 1;
  }
  void Flush() {
    if (pattern_) {
      if (column_) target_.PaintColumn(x0_, y0_, y1_, *pattern_, kernel_);
      else target_.PaintSpan(y0_, x0_, x1_, *pattern_, kernel_);
    }
    // With no run left, a second Flush, such as the destructor's, paints nothing.
    pattern_ = nullptr;
  }

 private:
  RasterTarget& target_;
  Rop3Row kernel_;
  const PatternSource* pattern_ = nullptr;
  // The run: pixels [x0_, x1_) of row y0_, or (column_) rows [y0_, y1_) of column x0_.
  bool column_ = false;
  int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
};

}  // namespace

DeviceContext::DeviceContext() {
  UpdateClipRects();
  liveContexts.fetch_add(1, std::memory_order_relaxed);
}

DeviceContext::DeviceContext(Bitmap* bitmap) {
  // If the bitmap is already selected into another context, the selection is refused and this
  // context starts without one.
  SelectBitmap(bitmap);
  liveContexts.fetch_add(1, std::memory_order_relaxed);
}

DeviceContext::~DeviceContext() {
  // Clearing the bitmap's back-pointer lets another context select it later and leaves it no
  // pointer to this one.
  if (bitmap_) bitmap_->selectedInto_ = nullptr;
  liveContexts.fetch_sub(1, std::memory_order_relaxed);
}

size_t DeviceContext::LiveCount() { return liveContexts.load(std::memory_order_relaxed); }

bool DeviceContext::SelectBitmap(Bitmap* bitmap) {
  // A bitmap belongs to at most one context at a time. A refusal leaves the present selection as
  // it was. Null deselects, and selecting the present bitmap again is allowed: its back-pointer is
  // cleared and then set once more.
  if (bitmap && bitmap->selectedInto_ && bitmap->selectedInto_ != this) return false;
  if (bitmap_) bitmap_->selectedInto_ = nullptr;
  bitmap_ = bitmap;
  if (bitmap_) bitmap_->selectedInto_ = this;
  UpdateClipRects();
  return true;
}

void DeviceContext::ForgetBitmap(Bitmap* bitmap) {
  // Only this context's side is dropped; the bitmap itself is not touched. A bitmap that is not
  // the selected one is ignored.
  if (bitmap_ != bitmap) return;
  bitmap_ = nullptr;
  UpdateClipRects();
}

Pen DeviceContext::SelectPen(const Pen& pen) {
  Pen old = pen_;
  pen_ = pen;
  return old;
}

Brush DeviceContext::SelectBrush(const Brush& brush) {
  Brush old = brush_;
  brush_ = brush;
  return old;
}

RasterFont DeviceContext::SelectFont(const RasterFont& font) {
  RasterFont old = font_;
  font_ = font;
  return old;
}

void DeviceContext::SelectPalette(const Palette* palette) {
  // The palette is held by value, so the caller's object is not needed after the call.
  if (palette) palette_ = *palette;
  else palette_.reset();
}

ColorRef DeviceContext::SetTextColor(ColorRef colour) { return std::exchange(textColour_, colour); }
ColorRef DeviceContext::SetBkColor(ColorRef colour) { return std::exchange(bkColour_, colour); }

int DeviceContext::SetBkMode(int mode) {
  // As in the setters below that check their mode, 0 means the value was refused and the old one
  // stays; otherwise the answer is the previous value.
  if (mode != kTransparent && mode != kOpaque) return 0;
  return std::exchange(bkMode_, mode);
}

int DeviceContext::SetROP2(int rop2) {
  if (rop2 < kR2Black || rop2 > kR2White) return 0;
  return std::exchange(rop2_, rop2);
}

int DeviceContext::SetStretchBltMode(int mode) {
  if (mode < kBlackOnWhite || mode > kHalftone) return 0;
  return std::exchange(stretchMode_, mode);
}

int DeviceContext::SetPolyFillMode(int mode) {
  if (mode != kAlternate && mode != kWinding) return 0;
  return std::exchange(polyFillMode_, mode);
}

int DeviceContext::SetTextAlign(int align) { return std::exchange(textAlign_, align); }

RasterPoint DeviceContext::SetBrushOrg(int x, int y) { return std::exchange(brushOrg_, RasterPoint{x, y}); }

ColorRef DeviceContext::ResolveColour(ColorRef colour) const {
  // A palette index is black when no palette is selected. For other colours the flag byte is
  // dropped, so 0x02332211 becomes 0x00332211.
  if (IsPaletteIndex(colour)) return palette_ ? palette_->ColourAt(static_cast<int>(colour & 0xFFFF)) : Rgb(0, 0, 0);
  return colour & 0x00FFFFFF;
}

void DeviceContext::OffsetViewportOrg(int dx, int dy) {
  RasterPoint o = mapping_.viewportOrg();
  mapping_.SetViewportOrg(o.x + dx, o.y + dy);
}

// Clipping --------------------------------------------------------------------------------

void DeviceContext::UpdateClipRects() {
  // Must run after each change of the bitmap or of clip_. The region itself is kept uncut, so a
  // newly selected bitmap is clipped from the whole of it. Without a bitmap the list stays empty
  // and nothing is visible.
  clipRects_.clear();
  if (!bitmap_) return;
  RasterRect bounds{0, 0, bitmap_->width(), bitmap_->height()};
  if (!clip_) {
    clipRects_.push_back(bounds);
    return;
  }
  if (clip_->Complexity() == kSimpleRegion) {
    // One rectangle (a composition's, a window's part): no list of them is made.
    RasterRect c = clip_->Box().Intersected(bounds);
    if (!c.IsEmpty()) clipRects_.push_back(c);
    return;
  }
  for (const RasterRect& r : clip_->Rects()) {
    RasterRect c = r.Intersected(bounds);
    if (!c.IsEmpty()) clipRects_.push_back(c);
  }
}

int DeviceContext::SelectClipRgn(const Region* region) {
  if (region) clip_ = *region;
  else clip_.reset();
  UpdateClipRects();
  // The answer describes the region as selected, before it is cut to the bitmap.
  return clip_ ? clip_->Complexity() : kSimpleRegion;
}

RasterRect DeviceContext::DeviceRect(int left, int top, int right, int bottom) const {
  RasterPoint a = LPtoDP({left, top}), b = LPtoDP({right, bottom});
  // A mirroring mapping or corners given in reverse can swap the edges, so they are put in order
  // again.
  return RasterRect{a.x, a.y, b.x, b.y}.Normalized();
}

int DeviceContext::IntersectClipRect(int left, int top, int right, int bottom) {
  Region rect(DeviceRect(left, top, right, bottom));
  // With no region yet, the rectangle becomes the region; its overhang is cut off in
  // UpdateClipRects.
  if (!clip_) clip_ = rect;
  else clip_->Combine(*clip_, rect, kRgnAnd);
  UpdateClipRects();
  return clip_->Complexity();
}

int DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom) {
  Region rect(DeviceRect(left, top, right, bottom));
  // Taking something away needs a region to start from: the whole bitmap, or an empty one when
  // none is selected.
  if (!clip_) clip_ = Region(RasterRect{0, 0, bitmap_ ? bitmap_->width() : 0, bitmap_ ? bitmap_->height() : 0});
  clip_->Combine(*clip_, rect, kRgnDiff);
  UpdateClipRects();
  return clip_->Complexity();
}

RasterRect DeviceContext::GetClipBox() const {
  // The box encloses the visible rectangles, so it may hold pixels that are clipped away between
  // them. It is turned back into logical units, and the edges are ordered again because the
  // mapping may mirror.
  if (clipRects_.empty()) return {};
  RasterRect box = clipRects_[0];
  for (const RasterRect& r : clipRects_)
    box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
  RasterPoint a = DPtoLP({box.left, box.top}), b = DPtoLP({box.right, box.bottom});
  return RasterRect{a.x, a.y, b.x, b.y}.Normalized();
}

bool DeviceContext::PtVisible(int x, int y) const { return PtVisibleDevice(LPtoDP({x, y})); }

bool DeviceContext::PtVisibleDevice(RasterPoint d) const {
  for (const RasterRect& r : clipRects_)
    if (r.Contains(d.x, d.y)) return true;
  return false;
}

// Resolution of colours and brushes -------------------------------------------------------

std::optional<RasterTarget> DeviceContext::Target() const {
  // Callers treat the empty answer as nothing to draw on. A value here also proves bitmap_ is set,
  // which PenPattern and BrushPattern rely on when they read *bitmap_.
  if (!bitmap_ || bitmap_->kind() == BitmapKind::Indexed || clipRects_.empty()) return std::nullopt;
  return std::optional<RasterTarget>(std::in_place, *bitmap_, clipRects_);
}

ResolveColours DeviceContext::Colours() const {
  return {ResolveColour(textColour_), ResolveColour(bkColour_), bkMode_ == kOpaque};
}

PatternSource DeviceContext::BrushPattern(const Brush& brush) const {
  // Colours are resolved when painting and not when the brush is selected, so a palette index
  // follows the palette selected at that moment. Bitmap patterns pass through as they are.
  Brush resolved = brush;
  if (brush.kind() == BrushKind::Solid) resolved = Brush::Solid(ResolveColour(brush.colour()));
  if (brush.kind() == BrushKind::Hatch) resolved = Brush::Hatch(brush.hatch(), ResolveColour(brush.colour()));
  return PatternSource::FromBrush(resolved, *bitmap_, Colours(), brushOrg_.x, brushOrg_.y);
}

PatternSource DeviceContext::PenPattern() const {
  return PatternSource::Solid(TargetValue(*bitmap_, ResolveColour(pen_.colour())));
}

Rop3Row DeviceContext::Rop2Kernel() const { return Rop3Kernel(Rop3IndexOfRop2(rop2_)); }

int DeviceContext::DevicePenWidth() const {
  constexpr int kWidest = 32767;
  // A pen of width 1 stays one pixel wide at any scale. A wider one is scaled, but never below 1,
  // and its upper limit bounds the margins worked out from it.
  if (pen_.width() <= 1) return 1;
  return std::clamp(mapping_.DeviceLengthX(pen_.width()), 1, kWidest);
}

void DeviceContext::PaintCoverage(RasterTarget& target, const Coverage& coverage, const PatternSource& pattern,
                                  Rop3Row kernel) {
  // The runs do not overlap, so each covered pixel meets the kernel once; a mode that inverts
  // would otherwise undo itself.
  coverage.ForEachSpan([&](int y, int x0, int x1) { target.PaintSpan(y, x0, x1, pattern, kernel); });
}

// Lines -----------------------------------------------------------------------------------

void DeviceContext::CosmeticLine(RasterTarget& target, RasterPoint from, RasterPoint to) {
  LineWalk walk(from.x, from.y, to.x, to.y);
  const std::vector<int>& dashes = Pen::DashPattern(pen_.style());
  // The sum of the on and off lengths, for example 18 + 6 = 24 for dashes and 3 + 3 = 6 for dots.
  // It is 0 for an unstyled pen, which takes the quicker path through SolidLine.
  int64_t period = 0;
  for (int d : dashes) period += d;
  // Just the steps that may touch the clip box are walked. They keep their numbers from the line's
  // true start, so clipping does not shift the dashes.
  auto [first, end] = walk.StepsInside(target.ClipBox());
  PatternSource ink = PenPattern();
  if (period == 0) {
    SolidLine(target, walk, first, end, ink);
    return;
  }
  PatternSource gap = PatternSource::Solid(TargetValue(*bitmap_, ResolveColour(bkColour_)));
  bool opaque = bkMode_ == kOpaque;
  {
    RunPainter runs(target, Rop2Kernel());
    LineWalk::Cursor pixel = walk.From(first < end ? first : 0);
    for (int64_t i = first; i < end; ++i, pixel.Next()) {
      const int x = pixel.X(), y = pixel.Y();
      const PatternSource* pattern = &ink;
      if (period > 0) {
        // Finds the place in the pattern by taking off one length after another. With dashes {18,
        // 6}, an offset of 10 and step 10, at is 20; past the 18 it leaves 2, which is under 6 at
        // k = 1, so the pixel lies in a gap.
        int64_t at = (styleOffset_ + i) % period;
        bool on = true;
        for (size_t k = 0; k < dashes.size(); ++k) {
          if (at < dashes[k]) {
            on = k % 2 == 0;
            break;
          }
          at -= dashes[k];
        }
        // A gap is painted in the background colour in opaque mode; in transparent mode its pixels
        // are skipped.
        if (!on) pattern = opaque ? &gap : nullptr;
      }
      if (pattern) runs.Pixel(x, y, pattern);
    }
  }
  // The phase moves on by the whole line, clipped steps included, so a following LineTo continues
  // the pattern where this one left it.
  if (period > 0) styleOffset_ = (styleOffset_ + walk.Steps()) % period;
}

void DeviceContext::SolidLine(RasterTarget& target, const LineWalk& walk, int64_t first, int64_t end,
                              const PatternSource& ink) {
  if (first >= end) return;
  // The runs a RunPainter would make of the pixels one by one: a flat line's pixels of one
  // row lie side by side, a steep line's pixels of one column one under the other, and a
  // run is the steps that keep the minor coordinate.
  const Rop3Row kernel = Rop2Kernel();
  LineWalk::Cursor pixel = walk.From(first);
  const bool flat = walk.XMajor();
  for (int64_t i = first; i < end;) {
    const int x = pixel.X(), y = pixel.Y();
    // Extra steps after the present one that stay in the same row or column, held to the last step
    // wanted. At i = 4 with end = 10 and 8 steps ahead, more is 5, the run covers steps 4 to 9,
    // and i becomes 10.
    const int64_t more = std::min(pixel.SameMinorAhead(), end - i - 1);
    pixel.Skip(more);
    const int a = flat ? x : y, b = flat ? pixel.X() : pixel.Y();
    // A line may be walked right to left or upwards, so the ends are ordered: x from 9 down to 5
    // gives [5, 10).
    const int low = std::min(a, b), high = std::max(a, b) + 1;
    if (flat) target.PaintSpan(y, low, high, ink, kernel);
    else target.PaintColumn(x, low, high, ink, kernel);
    i += more + 1;
    pixel.Next();
  }
}

void DeviceContext::WideStroke(RasterTarget& target, const std::vector<RasterPoint>& points, bool closed) {
  int width = DevicePenWidth();
  // The margin leaves room for half the pen's width on either side of the points, and the cut to
  // the clip box keeps the work to what can be seen.
  RasterRect box = BoundsOf(points, width + 1).Intersected(target.ClipBox());
  if (box.IsEmpty()) return;
  // Far-away points are cut to a margin around the box first, which changes nothing inside it.
  QRectF limit(box.left - 2.0 * width, box.top - 2.0 * width, box.Width() + 4.0 * width, box.Height() + 4.0 * width);
  // Each piece is stroked on its own: round ends make round joins, and the covered pixels
  // are their union, so no pixel is painted twice.
  WidePenSpans covered(box);
  const double radius = width / 2.0;
  size_t count = points.size();
  // Four points give four segments when closed and three when open. A single point has none and is
  // added below as a segment of no length.
  size_t segments = count == 1 ? 0 : closed ? count : count - 1;
  if (segments == 0) covered.AddSegment(Centre(points[0]), Centre(points[0]), radius);
  for (size_t i = 0; i < segments; ++i) {
    // The remainder leads the last point of a closed figure back to the first.
    QPointF a = Centre(points[i]), b = Centre(points[(i + 1) % count]);
    if (a == b) {
      if (limit.contains(a)) covered.AddSegment(a, a, radius);
      continue;
    }
    if (!ClipSegment(a, b, limit)) continue;
    covered.AddSegment(a, b, radius);
  }
  const PatternSource pattern = PenPattern();
  const Rop3Row kernel = Rop2Kernel();
  for (const PenSpan& s : covered.Spans()) target.PaintSpan(s.y, s.x0, s.x1, pattern, kernel);
}

void DeviceContext::DrawOutline(RasterTarget& target, const std::vector<RasterPoint>& points, bool closed) {
  if (pen_.style() == kPsNull || points.empty()) return;
  if (DevicePenWidth() > 1) {
    WideStroke(target, points, closed);
    return;
  }
  // The dashes start afresh with each outline and run on around its corners. This overwrites the
  // phase of the LineTo sequence, which is why the callers save and restore it.
  styleOffset_ = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) CosmeticLine(target, points[i], points[i + 1]);
  if (closed && points.size() > 1) CosmeticLine(target, points.back(), points.front());
}

RasterPoint DeviceContext::MoveTo(int x, int y) {
  // A new starting point also starts the dash pattern anew.
  styleOffset_ = 0;
  return std::exchange(position_, RasterPoint{x, y});
}

bool DeviceContext::LineTo(int x, int y) {
  RasterPoint from = LPtoDP(position_), to = LPtoDP({x, y});
  // The position moves before the target is asked for, so it follows the call even when nothing
  // can be drawn or the pen is null.
  position_ = {x, y};
  auto target = Target();
  if (!target) return false;
  if (pen_.style() == kPsNull) return true;
  if (DevicePenWidth() > 1) WideStroke(*target, {from, to}, false);
  else CosmeticLine(*target, from, to);
  return true;
}

bool DeviceContext::Polyline(const std::vector<RasterPoint>& points) {
  if (points.size() < 2) return false;
  auto target = Target();
  if (!target) return false;
  std::vector<RasterPoint> device;
  for (const RasterPoint& p : points) device.push_back(LPtoDP(p));
  // The outline leaves both the current position and the dash phase of LineTo as they were.
  int64_t savedOffset = styleOffset_;
  DrawOutline(*target, device, false);
  styleOffset_ = savedOffset;
  return true;
}

// Shapes ----------------------------------------------------------------------------------

bool DeviceContext::Polygon(const std::vector<RasterPoint>& points) {
  if (points.size() < 2) return false;
  auto target = Target();
  if (!target) return false;
  std::vector<RasterPoint> device;
  for (const RasterPoint& p : points) device.push_back(LPtoDP(p));
  if (brush_.kind() != BrushKind::Null) {
    RasterRect box = BoundsOf(device, 1).Intersected(target->ClipBox());
    Coverage fill(box);
    QPainterPath path;
    path.setFillRule(polyFillMode_ == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    // The path runs through pixel corners, whereas the outline runs through the pixels themselves.
    // A square from (0, 0) to (10, 10) is filled over pixels 0 to 9, and the outline drawn
    // afterwards covers row and column 10 as well.
    path.moveTo(device[0].x, device[0].y);
    for (size_t i = 1; i < device.size(); ++i) path.lineTo(device[i].x, device[i].y);
    path.closeSubpath();
    fill.Fill(path);
    PaintCoverage(*target, fill, BrushPattern(brush_), Rop2Kernel());
  }
  int64_t savedOffset = styleOffset_;
  DrawOutline(*target, device, true);
  styleOffset_ = savedOffset;
  return true;
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  auto target = Target();
  if (!target) return false;
  RasterRect r = DeviceRect(left, top, right, bottom);
  Rop3Row kernel = Rop2Kernel();
  auto paint = [&](const RasterRect& area, const PatternSource& pattern) {
    RasterRect a = area.Intersected(target->ClipBox());
    for (int y = a.top; y < a.bottom; ++y) target->PaintSpan(y, a.left, a.right, pattern, kernel);
  };
  bool hasBrush = brush_.kind() != BrushKind::Null;
  if (pen_.style() == kPsNull) {
    // Without a pen the filled area is one pixel narrower and lower.
    if (hasBrush) paint({r.left, r.top, r.right - 1, r.bottom - 1}, BrushPattern(brush_));
    return true;
  }
  int w = DevicePenWidth();
  // The frame is what lies between outer and inner. For a one-pixel pen it is the edge pixels of
  // r.
  RasterRect outer = r, inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (w > 1 && pen_.style() == kPsInsideFrame) {
    // An inside-frame pen grows wholly inwards, so outer stays r.
    inner = {r.left + w, r.top + w, r.right - w, r.bottom - w};
  } else if (w > 1) {
    // The width is spread about the edge pixel, the odd one going after it. For width 4, before is
    // 1 and after is 2; r {10, 10, 30, 30} gives outer {9, 9, 32, 32} and inner {13, 13, 28, 28},
    // a frame of 4 pixels on each side.
    int before = (w - 1) / 2, after = w - 1 - before;
    outer = {r.left - before, r.top - before, r.right + after, r.bottom + after};
    inner = {r.left + after + 1, r.top + after + 1, r.right - 1 - before, r.bottom - 1 - before};
  }
  if (outer.IsEmpty()) return true;
  // The brush fills inner alone, so brush and pen do not both work on a pixel, which matters for
  // modes that combine with what is there.
  if (hasBrush && !inner.IsEmpty()) paint(inner, BrushPattern(brush_));
  if (w == 1 && !Pen::DashPattern(pen_.style()).empty() && r.Width() > 1 && r.Height() > 1) {
    // A styled frame runs its dashes around the corners as one closed line.
    int64_t savedOffset = styleOffset_;
    styleOffset_ = 0;
    // Right and bottom of r are exclusive, so the corner pixels lie one before them.
    DrawOutline(*target, {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}}, true);
    styleOffset_ = savedOffset;
    return true;
  }
  PatternSource ink = PenPattern();
  // The pen is so thick, or the rectangle so small, that the frame leaves no inside.
  if (inner.IsEmpty()) {
    paint(outer, ink);
    return true;
  }
  // The top and bottom strips take the full width and the side strips fit between them, so the
  // corners are painted once.
  paint({outer.left, outer.top, outer.right, inner.top}, ink);
  paint({outer.left, inner.bottom, outer.right, outer.bottom}, ink);
  paint({outer.left, inner.top, inner.left, inner.bottom}, ink);
  paint({inner.right, inner.top, outer.right, inner.bottom}, ink);
  return true;
}

bool DeviceContext::Ellipse(int left, int top, int right, int bottom) {
  auto target = Target();
  if (!target) return false;
  RasterRect r = DeviceRect(left, top, right, bottom);
  if (r.IsEmpty()) return true;
  bool hasPen = pen_.style() != kPsNull;
  int w = hasPen ? DevicePenWidth() : 0;
  // The pen's centre line runs through the centres of the box's edge pixels; an inside-frame
  // pen is moved in so that its outer edge is the box.
  double l = r.left + 0.5, t = r.top + 0.5, rw = r.Width() - 1.0, rh = r.Height() - 1.0;
  // Distances from the pen's centre line to its outer and inner edges. Normally they are half the
  // width each; for an inside-frame pen of width 5 they are 0.5 and 4.5, which still add up to 5.
  double outerGrow = w / 2.0, innerShrink = w / 2.0;
  if (w > 1 && pen_.style() == kPsInsideFrame) {
    outerGrow = 0.5;
    innerShrink = w - 0.5;
  }
  RasterRect box = RasterRect{r.left - w, r.top - w, r.right + w, r.bottom + w}.Intersected(target->ClipBox());
  if (box.IsEmpty()) return true;
  Coverage inside(box);
  QPainterPath innerPath;
  if (!hasPen) innerPath.addEllipse(QRectF(l, t, rw, rh));
  else if (rw > 2 * innerShrink && rh > 2 * innerShrink)
    innerPath.addEllipse(QRectF(l + innerShrink, t + innerShrink, rw - 2 * innerShrink, rh - 2 * innerShrink));
  // When the pen leaves no inside, the path is empty and adds nothing, so the ring below becomes
  // the whole outer ellipse.
  inside.Fill(innerPath);
  if (hasPen) {
    Coverage ring(box);
    QPainterPath outerPath;
    outerPath.addEllipse(QRectF(l - outerGrow, t - outerGrow, rw + 2 * outerGrow, rh + 2 * outerGrow));
    ring.Fill(outerPath);
    // Taking the inside out of the ring makes the two areas disjoint, so no pixel is painted by
    // both brush and pen.
    ring.Subtract(inside);
    if (brush_.kind() != BrushKind::Null) PaintCoverage(*target, inside, BrushPattern(brush_), Rop2Kernel());
    PaintCoverage(*target, ring, PenPattern(), Rop2Kernel());
  } else if (brush_.kind() != BrushKind::Null) {
    PaintCoverage(*target, inside, BrushPattern(brush_), Rop2Kernel());
  }
  return true;
}

bool DeviceContext::FillRect(const RasterRect& rect, const Brush& brush) {
  auto target = Target();
  if (!target) return false;
  RasterRect r = DeviceRect(rect.left, rect.top, rect.right, rect.bottom).Intersected(target->ClipBox());
  PatternSource pattern = BrushPattern(brush);
  // The brush is copied whatever binary mode is set, and the brush passed in is used instead of
  // the selected one.
  Rop3Row copy = Rop3Kernel(Rop3Index(kPatCopy));
  for (int y = r.top; y < r.bottom; ++y) target->PaintSpan(y, r.left, r.right, pattern, copy);
  return true;
}

// Blits -----------------------------------------------------------------------------------

bool DeviceContext::PatBlt(int x, int y, int width, int height, uint32_t rop) {
  uint8_t index = Rop3Index(rop);
  // There is no source here, so an operation that reads one is refused.
  if (Rop3UsesSource(index)) return false;
  auto target = Target();
  if (!target) return false;
  // Ordering the corners makes a negative width or height cover the area on the other side of the
  // point.
  RasterRect r = DeviceRect(x, y, Sum(x, width), Sum(y, height)).Intersected(target->ClipBox());
  PatternSource pattern = Rop3UsesPattern(index) ? BrushPattern(brush_) : PatternSource::Solid(0);
  Rop3Row kernel = Rop3Kernel(index);
  for (int row = r.top; row < r.bottom; ++row) target->PaintSpan(row, r.left, r.right, pattern, kernel);
  return true;
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext& source, int sourceX,
                           int sourceY, uint32_t rop) {
  // Equal logical sizes can still stretch, because each context maps them through its own scale.
  return StretchBlt(x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext& source, int sourceX,
                               int sourceY, int sourceWidth, int sourceHeight, uint32_t rop) {
  uint8_t index = Rop3Index(rop);
  // An operation that ignores the source is a plain pattern fill, so it works even when the source
  // context has no bitmap.
  if (!Rop3UsesSource(index)) return PatBlt(x, y, width, height, rop);
  if (!source.bitmap_) return false;
  auto target = Target();
  if (!target) return false;
  BlitRequest request = RequestOf(x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, index);
  RasterPoint s0 = source.LPtoDP({sourceX, sourceY});
  RasterPoint s1 = source.LPtoDP({Sum(sourceX, sourceWidth), Sum(sourceY, sourceHeight)});
  std::optional<PatternSource> pattern;
  if (Rop3UsesPattern(index)) {
    // The request holds only a pointer, so the pattern is kept in a local that lives until Blit
    // has returned.
    pattern = BrushPattern(brush_);
    request.pattern = &*pattern;
  }
  if (source.bitmap_ == bitmap_) {
    // Overlapping copies within one bitmap read from a copy of the source part.
    int ox = 0, oy = 0;
    std::unique_ptr<Bitmap> copy =
        CopyOfRect(*bitmap_, {s0.x, s0.y, s1.x, s1.y}, &ox, &oy);
    if (!copy) return true;
    // The copy starts at (ox, oy) of the bitmap, so the source position is made relative to it:
    // source x 40 becomes 0 in a copy that starts at 40.
    request.sourceX -= ox;
    request.sourceY -= oy;
    Blit(*target, *copy, request);
    return true;
  }
  Blit(*target, *source.bitmap_, request);
  return true;
}

BlitRequest DeviceContext::RequestOf(int x, int y, int width, int height, const DeviceContext& source, int sourceX,
                                     int sourceY, int sourceWidth, int sourceHeight, uint8_t index) const {
  RasterPoint d0 = LPtoDP({x, y}), d1 = LPtoDP({Sum(x, width), Sum(y, height)});
  RasterPoint s0 = source.LPtoDP({sourceX, sourceY});
  RasterPoint s1 = source.LPtoDP({Sum(sourceX, sourceWidth), Sum(sourceY, sourceHeight)});
  BlitRequest request;
  request.x = d0.x;
  request.y = d0.y;
  // Sizes are the differences of mapped corners and not mapped lengths, so blits that adjoin in
  // logical units also meet in pixels. A mirroring mapping yields a negative size, which Blit
  // takes as a mirrored copy.
  request.width = d1.x - d0.x;
  request.height = d1.y - d0.y;
  request.sourceX = s0.x;
  request.sourceY = s0.y;
  request.sourceWidth = s1.x - s0.x;
  request.sourceHeight = s1.y - s0.y;
  request.rop = index;
  request.stretchMode = stretchMode_;
  // The background is resolved with the source context's palette, while the next line takes the
  // target's colours as they stand at this moment. Later colour changes do not reach a finished
  // request.
  request.sourceBackground = source.ResolveColour(source.bkColour_);
  request.targetColours = Colours();
  return request;
}

// Pixels ----------------------------------------------------------------------------------

ColorRef DeviceContext::SetPixel(int x, int y, ColorRef colour) {
  // A single pixel is copied as it is, whatever the binary mode: no target is needed.
  RasterPoint d = LPtoDP({x, y});
  if (!bitmap_ || bitmap_->kind() == BitmapKind::Indexed || !PtVisibleDevice(d)) return kInvalidColour;
  bitmap_->SetPixel(d.x, d.y, ResolveColour(colour));
  // The pixel is read back, so the answer is the colour the bitmap holds now and not just the one
  // asked for.
  return bitmap_->Pixel(d.x, d.y);
}

ColorRef DeviceContext::GetPixel(int x, int y) const {
  RasterPoint d = LPtoDP({x, y});
  // Unlike SetPixel, this does not turn an indexed bitmap away.
  return bitmap_ && PtVisibleDevice(d) ? bitmap_->Pixel(d.x, d.y) : kInvalidColour;
}

bool DeviceContext::ExtFloodFill(int x, int y, ColorRef colour, int type) {
  auto target = Target();
  if (!target) return false;
  RasterPoint d = LPtoDP({x, y});
  // The whole area is found before anything is painted, so the new pixels cannot mislead the
  // search. The colour is first put into the bitmap's own form for comparing.
  std::vector<FillSpan> spans = FloodArea(*target, d.x, d.y, TargetValue(*bitmap_, ResolveColour(colour)), type);
  if (spans.empty()) return false;
  // An area was found, so the call succeeds although a null brush leaves it unpainted.
  if (brush_.kind() == BrushKind::Null) return true;
  PatternSource pattern = BrushPattern(brush_);
  Rop3Row kernel = Rop2Kernel();
  for (const FillSpan& s : spans) target->PaintSpan(s.y, s.x0, s.x1, pattern, kernel);
  return true;
}

// Text ------------------------------------------------------------------------------------

TextMetrics DeviceContext::GetTextMetrics() const {
  // The font is measured at device size, and the results are turned back into logical units unless
  // the mapping changes nothing.
  TextMetrics m = RasterFont::MetricsOf(font_.Realize(mapping_.ScaleY()));
  if (mapping_.IsIdentity()) return m;
  TextMetrics l;
  l.height = mapping_.LogicalLengthY(m.height);
  l.ascent = mapping_.LogicalLengthY(m.ascent);
  l.descent = mapping_.LogicalLengthY(m.descent);
  l.internalLeading = mapping_.LogicalLengthY(m.internalLeading);
  l.externalLeading = mapping_.LogicalLengthY(m.externalLeading);
  l.aveCharWidth = mapping_.LogicalLengthX(m.aveCharWidth);
  l.maxCharWidth = mapping_.LogicalLengthX(m.maxCharWidth);
  return l;
}

TextExtent DeviceContext::GetTextExtent(const ByteString& text) const {
  QFont realized = font_.Realize(mapping_.ScaleY());
  QFontMetrics metrics(realized);
  // The width is measured along the baseline, so a turned font gives the same extent as a level
  // one.
  int width = metrics.horizontalAdvance(ToQString(text));
  int height = metrics.ascent() + metrics.descent();
  return {mapping_.LogicalLengthX(width), mapping_.LogicalLengthY(height)};
}

bool DeviceContext::TextOut(int x, int y, const ByteString& text) {
  bool updateCp = (textAlign_ & kTaUpdateCp) != 0;
  RasterPoint reference = updateCp ? position_ : RasterPoint{x, y};
  QFont realized = font_.Realize(mapping_.ScaleY());
  QFontMetrics metrics(realized);
  QString unicode = ToQString(text);
  int width = metrics.horizontalAdvance(unicode);
  int ascent = metrics.ascent(), descent = metrics.descent();
  // kTaCenter and kTaBaseline also serve as masks, since they contain the bits of kTaRight and
  // kTaBottom.
  int horizontal = textAlign_ & kTaCenter, vertical = textAlign_ & kTaBaseline;
  int ox = horizontal == kTaRight ? -width : horizontal == kTaCenter ? -width / 2 : 0;
  // (ox, oy) leads from the reference point to the left end of the baseline. When the reference is
  // the top of the cell, the baseline lies one ascent below it.
  int oy = vertical == kTaBaseline ? 0 : vertical == kTaBottom ? -descent : ascent;
  // Escapement counts tenths of a degree, so 900 is 90 degrees. A point 10 along the baseline then
  // lands 10 pixels above the reference, and the text runs upwards.
  double angle = font_.escapement() / 10.0;
  double c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
  RasterPoint ref = LPtoDP(reference);
  // Text frame (u right along the baseline, v down) to device: turned counter-clockwise.
  auto toDevice = [&](double u, double v) { return QPointF(ref.x + u * c + v * s, ref.y - u * s + v * c); };

  if (updateCp) {
    // Right-aligned text moves the position back by its width and centred text does not advance
    // it. This comes before the target check, so the position moves even when nothing can be
    // drawn.
    int advance = horizontal == kTaRight ? -width : horizontal == kTaCenter ? 0 : width;
    QPointF end = toDevice(advance, 0);
    position_ = DPtoLP({static_cast<int>(std::lround(end.x())), static_cast<int>(std::lround(end.y()))});
  }
  auto target = Target();
  if (!target) return false;
  if (unicode.isEmpty()) return true;

  // The corners of the text cell, turned with the text. They give the area to search for glyph
  // pixels and the background drawn in opaque mode.
  QPolygonF cell;
  cell << toDevice(ox, oy - ascent) << toDevice(ox + width, oy - ascent) << toDevice(ox + width, oy + descent)
       << toDevice(ox, oy + descent);
  QRectF bounds = cell.boundingRect();
  int margin = ascent + descent + 2;  // room for italic overhang and glyphs beyond their advance
  RasterRect box = RasterRect{static_cast<int>(std::floor(bounds.left())) - margin, static_cast<int>(std::floor(bounds.top())) - margin,
                              static_cast<int>(std::ceil(bounds.right())) + margin, static_cast<int>(std::ceil(bounds.bottom())) + margin}
                       .Intersected(target->ClipBox());
  if (box.IsEmpty()) return true;
  // Background and glyphs are copied, whatever binary mode is set.
  Rop3Row copy = Rop3Kernel(Rop3Index(kPatCopy));
  if (bkMode_ == kOpaque) {
    Coverage back(box);
    QPainterPath path;
    path.addPolygon(cell);
    path.closeSubpath();
    // Filling the turned cell as a path lets the background follow the text's angle. It must be
    // painted before the glyphs, or it would cover them.
    back.Fill(path);
    PaintCoverage(*target, back, PatternSource::Solid(TargetValue(*bitmap_, ResolveColour(bkColour_))), copy);
  }
  Coverage glyphs(box);
  glyphs.Text(realized, unicode, toDevice(ox, oy), angle);
  PaintCoverage(*target, glyphs, PatternSource::Solid(TargetValue(*bitmap_, ResolveColour(textColour_))), copy);
  return true;
}

void BlitThroughMask(DeviceContext& target, int x, int y, int width, int height, const DeviceContext& colourDC,
                     DeviceContext& maskDC, Bitmap* mask, uint32_t colourRop) {
  // Without a mask, or when another context holds it, the picture is copied whole.
  if (mask == nullptr || !maskDC.SelectBitmap(mask)) {
    target.BitBlt(x, y, width, height, colourDC, 0, 0, kSrcCopy);
    return;
  }
  // With these colours a monochrome mask's 0 bits become black and its 1 bits white. The AND then
  // clears the target under the 0 bits and keeps it under the 1 bits, ready for the picture to be
  // combined by colourRop.
  const ColorRef text = target.SetTextColor(Rgb(0, 0, 0));
  const ColorRef back = target.SetBkColor(Rgb(255, 255, 255));
  const uint8_t maskIndex = Rop3Index(kSrcAnd), colourIndex = Rop3Index(colourRop);
  std::optional<RasterTarget> raster = target.Target();
  // BlitTwice must not read from the target's own bitmap and gets no pattern here, so those cases
  // take the two separate blits below.
  if (raster && colourDC.bitmap_ && colourDC.bitmap_ != target.bitmap_ && mask != target.bitmap_ &&
      Rop3UsesSource(colourIndex) && !Rop3UsesPattern(colourIndex)) {
    // Both in one pass over the rows where they meet the same pixels.
    const BlitRequest maskRequest = target.RequestOf(x, y, width, height, maskDC, 0, 0, width, height, maskIndex);
    // The mask's request already holds black and white. The caller's colours must be back before
    // the second request is made, because a monochrome picture is drawn in them.
    target.SetTextColor(text);
    target.SetBkColor(back);
    const BlitRequest colourRequest = target.RequestOf(x, y, width, height, colourDC, 0, 0, width, height, colourIndex);
    BlitTwice(*raster, *mask, maskRequest, *colourDC.bitmap_, colourRequest);
    // Releasing the mask lets it be selected elsewhere after the call.
    maskDC.SelectBitmap(nullptr);
    return;
  }
  // The same two steps one after the other, with the mask first and the caller's colours restored
  // in between. BitBlt takes care of a source that is the target's own bitmap.
  target.BitBlt(x, y, width, height, maskDC, 0, 0, kSrcAnd);
  target.SetTextColor(text);
  target.SetBkColor(back);
  target.BitBlt(x, y, width, height, colourDC, 0, 0, colourRop);
  maskDC.SelectBitmap(nullptr);
}

}  // namespace tav
