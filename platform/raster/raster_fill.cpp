/*
 * Collects the pixels a flood fill reaches as one-row spans, painting nothing. FloodArea pops
 * seeds from a stack, widens each into a run along its row, then seeds the rows above and below.
 * AreaTest decides which pixels are open and remembers those taken, so spans never overlap.
 */
#include "platform/raster/raster_fill.h"

#include <utility>

namespace tav {
namespace {

class AreaTest {
 public:
  AreaTest(const RasterTarget& target, uint32_t value, int type)
      : target_(target), bitmap_(target.bitmap()), box_(target.ClipBox()), surface_(type == kFloodFillSurface),
        visited_(static_cast<size_t>(box_.Width()) * static_cast<size_t>(box_.Height()), 0) {
    // Alpha is masked off here and in Open, so only the colour bits decide a match.
    value_ = bitmap_.IsMono() ? (value & 1) : (value & 0x00FFFFFF);
  }

  bool Open(int x, int y) const {
    // The box test must come first: Index is valid only inside the box.
    if (!box_.Contains(x, y) || visited_[Index(x, y)] || !target_.InClip(x, y)) return false;
    uint32_t pixel = bitmap_.IsMono() ? static_cast<uint32_t>(bitmap_.PixelIndex(x, y)) : (bitmap_.ColourRow(y)[x] & 0x00FFFFFF);
    return (pixel == value_) == surface_;
  }
  void Visit(int x, int y) { visited_[Index(x, y)] = 1; }
  const RasterRect& box() const { return box_; }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - box_.top) * static_cast<size_t>(box_.Width()) + static_cast<size_t>(x - box_.left);
  }

  const RasterTarget& target_;
  const Bitmap& bitmap_;
  RasterRect box_;
  bool surface_;
  uint32_t value_;
  std::vector<uint8_t> visited_;
};

}  // namespace

std::vector<FillSpan> FloodArea(const RasterTarget& target, int x, int y, uint32_t value, int type) {
  std::vector<FillSpan> spans;
  if (!target.Drawable() || (type != kFloodFillBorder && type != kFloodFillSurface)) return spans;
  AreaTest area(target, value, type);
  if (!area.Open(x, y)) return spans;
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    // A run taken since this seed was pushed may already cover it.
    if (!area.Open(sx, sy)) continue;
    int left = sx, right = sx + 1;
    while (area.Open(left - 1, sy)) --left;
    while (area.Open(right, sy)) ++right;
    for (int px = left; px < right; ++px) area.Visit(px, sy);
    spans.push_back({sy, left, right});
    for (int ny : {sy - 1, sy + 1}) {
      bool inRun = false;
      for (int px = left; px < right; ++px) {
        bool open = area.Open(px, ny);
        // Only the first pixel of each open stretch is seeded: with left 2, right 7 and 4 closed,
        // that is 2 and 5.
        if (open && !inRun) seeds.emplace_back(px, ny);
        inRun = open;
      }
    }
  }
  return spans;
}

}  // namespace tav
