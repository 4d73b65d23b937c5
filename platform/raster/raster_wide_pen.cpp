/*
 * Turns each pen segment into at most one run of pixels per row and gathers the runs for merging.
 * AddSegment may be called repeatedly and clips to the box as it goes; Spans then sorts and joins
 * the result. Spans also hands the gathered runs over, so call it once, after the last segment.
 */
#include "platform/raster/raster_wide_pen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav {
namespace {

// How far a pixel's sampling point lies up and to the left of its centre.
constexpr double kHair = 1e-7;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Starts inverted, so an untouched run fails lo < hi.
struct Run {
  double lo = kInfinity, hi = -kInfinity;
  void Take(double a, double b) {
    lo = std::min(lo, a);
    hi = std::max(hi, b);
  }
};

}  // namespace

void WidePenSpans::AddSegment(QPointF a, QPointF b, double radius) {
  if (box_.IsEmpty() || !(radius > 0)) return;
  ++segments_;
  const double r2 = radius * radius;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double length2 = dx * dx + dy * dy, length = std::sqrt(length2);
  // Rounding outwards may admit a row too many; its run stays empty and is skipped.
  const int top = std::max(box_.top, static_cast<int>(std::floor(std::min(a.y(), b.y()) - radius - 0.5)));
  const int bottom = std::min(box_.bottom - 1, static_cast<int>(std::ceil(std::max(a.y(), b.y()) + radius - 0.5)));
  for (int y = top; y <= bottom; ++y) {
    const double cy = y + 0.5 - kHair;
    Run run;
    // The round ends.
    for (QPointF end : {a, b}) {
      const double h = r2 - (cy - end.y()) * (cy - end.y());
      if (h > 0) {
        const double half = std::sqrt(h);
        run.Take(end.x() - half, end.x() + half);
      }
    }
    // The band along the segment: near enough to its line, and beside the segment.
    if (length2 > 0) {
      const double oy = cy - a.y();
      double lo = -kInfinity, hi = kInfinity;
      if (dy != 0) {
        // Distance to the line below radius, |x * dy - oy * dx| < radius * length, solved for x
        // measured from a. A negative dy swaps the bounds, hence min and max.
        const double c1 = (oy * dx - radius * length) / dy, c2 = (oy * dx + radius * length) / dy;
        lo = std::max(lo, a.x() + std::min(c1, c2));
        hi = std::min(hi, a.x() + std::max(c1, c2));
      } else if (!(std::fabs(oy) < radius)) {
        hi = -kInfinity;
      }
      if (dx != 0) {
        const double t1 = -oy * dy / dx, t2 = (length2 - oy * dy) / dx;
        lo = std::max(lo, a.x() + std::min(t1, t2));
        hi = std::min(hi, a.x() + std::max(t1, t2));
      } else {
        const double t = oy * dy / length2;
        if (t < 0 || t > 1) hi = -kInfinity;
      }
      if (lo < hi) run.Take(lo, hi);
    }
    if (!(run.lo < run.hi)) continue;
    // The pixels whose sampling point x + 0.5 - hair lies strictly inside the run.
    const double first = std::floor(run.lo - 0.5 + kHair) + 1, end = std::ceil(run.hi - 0.5 + kHair);
    const int x0 = static_cast<int>(std::max<double>(first, box_.left));
    const int x1 = static_cast<int>(std::min<double>(end, box_.right));
    if (x0 < x1) spans_.push_back({y, x0, x1});
  }
}

std::vector<PenSpan> WidePenSpans::Spans() {
  // One segment adds at most one run per row, top down, so nothing needs sorting.
  if (segments_ < 2) return std::move(spans_);
  std::sort(spans_.begin(), spans_.end(),
            [](const PenSpan& p, const PenSpan& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; });
  std::vector<PenSpan> merged;
  for (const PenSpan& s : spans_) {
    // Touching runs join too: [2, 5) and [5, 8) become [2, 8).
    if (!merged.empty() && merged.back().y == s.y && s.x0 <= merged.back().x1) {
      merged.back().x1 = std::max(merged.back().x1, s.x1);
      continue;
    }
    merged.push_back(s);
  }
  spans_.clear();
  return merged;
}

}  // namespace tav
