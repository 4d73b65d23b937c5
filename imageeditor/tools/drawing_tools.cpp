/*
 * Changes the pixels of a phase, keeping colour and mask in step, by two routes. The pen, its
 * lines and the flood fill work out each pixel and write it themselves, while rectangles and
 * ellipses are drawn through a device context, first into the colour and then into the mask. On
 * both routes a missing mask is made before anything transparent is written. Changed areas gather
 * in the caller's Damage, which grows as one bounding box. Picking runs the other way, from a
 * pixel to a slot and the palette.
 */
#include "imageeditor/tools/drawing_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/raster/raster_device.h"

namespace tav::paint {

void Damage::Add(int l, int t, int r, int b) {
  if (r <= l || b <= t) return;
  // An empty box is replaced, not joined: its zero corner would stretch the union to the origin,
  // so a first pixel at (40, 30) would report everything from (0, 0).
  if (Empty()) {
    left = l, top = t, right = r, bottom = b;
    return;
  }
  left = std::min(left, l);
  top = std::min(top, t);
  right = std::max(right, r);
  bottom = std::max(bottom, b);
}

DrawSlot SlotOf(const ColorSlot& slot) {
  DrawSlot s;
  s.pixel = PixelOfColour(slot.colour);
  s.transparent = slot.transparent;
  s.index = slot.index;
  // The ColorSlot keeps owning the pattern; this bare pointer holds only as long as that pattern
  // exists.
  s.pattern = slot.pattern.get();
  return s;
}

DrawSlot BaseSlot(int index) {
  DrawSlot s;
  s.pixel = PixelOfColour(BaseColourRef(index));
  // A negative index stands for a transparent slot, as PickColour also sets it (-1 with white, -2
  // with black). The pattern stays null, so these slots are never dithered.
  s.transparent = index < 0;
  s.index = index;
  return s;
}

void EnsureMask(WorkingPhase& phase) {
  // The size comes from the colour bitmap, so a phase without one stays without a mask.
  if (!phase.mask && phase.colour) phase.mask = Bitmap::MakeMono(phase.colour->width(), phase.colour->height());
}

bool MaskIsEmpty(const Bitmap& mask) {
  const int w = mask.width();
  for (int y = 0; y < mask.height(); ++y) {
    const uint8_t* row = mask.Row(y);
    // Only bits below the width are tested, so padding bits in a row's last byte cannot keep a
    // mask alive. The leftmost pixel is the high bit: x = 10 is bit 0x20 of byte 1.
    for (int x = 0; x < w; ++x)
      if (row[x >> 3] & (0x80 >> (x & 7))) return false;
  }
  return true;
}

void DropEmptyMask(WorkingPhase& phase) {
  // MaskBitAt reads a null mask as opaque everywhere, so dropping an empty one changes no pixel.
  if (phase.mask && MaskIsEmpty(*phase.mask)) phase.mask.reset();
}

namespace {

// Writes one pixel inside the phase; the mask is there when the slot needs it.
inline void WritePixel(WorkingPhase& phase, int x, int y, uint32_t pixel, bool transparent) {
  phase.colour->ColourRow(y)[x] = pixel;
  // Without a mask the transparency is lost silently, so callers run EnsureMask first for a
  // transparent slot. An opaque write still has to clear the bit where a mask exists.
  if (phase.mask) SetMaskBitAt(*phase.mask, x, y, transparent);
}

inline uint32_t SlotPixelAt(const DrawSlot& slot, int x, int y, bool dither) {
  // The pattern is read at indexes up to 7, so a smaller one falls back to the plain colour.
  if (dither && slot.index > 15 && slot.pattern != nullptr && slot.pattern->width() >= 8 &&
      slot.pattern->height() >= 8)
    return slot.pattern->ColourRow(y & 7)[x & 7] | kOpaqueAlpha;
  return slot.pixel;
}

int Nearest(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Unlike the pen and the fill, this does not set phaseModified; a caller that needs the mark sets
// it.
void SetPhasePixel(WorkingPhase& phase, int x, int y, const DrawSlot& slot) {
  if (!phase.colour || !phase.colour->Contains(x, y)) return;
  if (slot.transparent) EnsureMask(phase);
  WritePixel(phase, x, y, slot.pixel, slot.transparent);
}

void PenStamp(WorkingPhase& phase, int x, int y, int width, const DrawSlot& slot, bool dither, Damage* damage) {
  if (!phase.colour) return;
  phase.phaseModified = true;
  width = std::clamp(width, 1, 5);
  // Even widths reach one pixel further right and down: width 4 gives o = 1 and offsets -1..2,
  // width 5 gives o = 2 and offsets -2..2.
  const int o = (width - 1) / 2;
  if (slot.transparent) EnsureMask(phase);
  Bitmap& colour = *phase.colour;
  for (int dx = -o; dx < width - o; ++dx)
    for (int dy = -o; dy < width - o; ++dy) {
      const int px = x + dx, py = y + dy;
      if (!colour.Contains(px, py)) continue;
      const uint32_t pixel = SlotPixelAt(slot, px, py, dither);
      // A pixel that already looks as the slot draws it is left alone.
      if (colour.ColourRow(py)[px] == pixel && MaskBitAt(phase.mask.get(), px, py) == slot.transparent) continue;
      WritePixel(phase, px, py, pixel, slot.transparent);
      // Only pixels really written count, so going over an area already in the slot's look asks
      // for no repaint.
      if (damage) damage->Add(px, py);
    }
}

void PenLine(WorkingPhase& phase, int x0, int y0, int x1, int y1, int width, const DrawSlot& slot, bool dither,
             Damage* damage) {
  // A single point must leave here, because the second branch below would divide by y1 - y0 = 0.
  if (x0 == x1 && y0 == y1) return PenStamp(phase, x1, y1, width, slot, dither, damage);
  if (std::abs(y1 - y0) < std::abs(x1 - x0)) {
    // Walking from the smaller x makes a line and its reverse cover the same pixels, also where
    // rounding meets a half.
    if (x1 < x0) std::swap(x0, x1), std::swap(y0, y1);
    // From (0, 0) to (4, 2) the step is 0.5 and the rows are 0, 1, 1, 2, 2, as lround takes halves
    // away from zero.
    const double step = static_cast<double>(y1 - y0) / (x1 - x0);
    for (int x = x0; x <= x1; ++x) PenStamp(phase, x, Nearest(y0 + step * (x - x0)), width, slot, dither, damage);
  } else {
    // Steep lines and exact diagonals come here and step by y, so no row between the ends is
    // skipped.
    if (y1 < y0) std::swap(x0, x1), std::swap(y0, y1);
    const double step = static_cast<double>(x1 - x0) / (y1 - y0);
    for (int y = y0; y <= y1; ++y) PenStamp(phase, Nearest(x0 + step * (y - y0)), y, width, slot, dither, damage);
  }
}

bool FloodFill(WorkingPhase& phase, int x, int y, const DrawSlot& fill, const DrawSlot& second, bool checker,
               bool diagonal, Damage* damage) {
  if (!phase.colour || !phase.colour->Contains(x, y)) return false;
  Bitmap& colour = *phase.colour;
  const int w = colour.width(), h = colour.height();
  const uint32_t target = colour.ColourRow(y)[x];
  const bool targetTransparent = MaskBitAt(phase.mask.get(), x, y);
  if (target == fill.pixel && targetTransparent == fill.transparent) return false;
  // Spreading only reads; pixels are written after the whole region is known, so inRegion compares
  // with the original ones throughout. This pointer may therefore stay null although EnsureMask
  // adds a mask later.
  const Bitmap* mask = phase.mask.get();
  auto inRegion = [&](int px, int py) {
    return colour.ColourRow(py)[px] == target && MaskBitAt(mask, px, py) == targetTransparent;
  };
  // Scanline spreading: each run of the region is filled whole, and the runs of the rows
  // above and below that touch it (one pixel further each side with diagonal spreading)
  // are queued by one of their pixels.
  std::vector<uint8_t> marked(static_cast<size_t>(w) * h, 0);
  // An explicit stack replaces recursion, so a large region cannot exhaust the call stack.
  std::vector<std::pair<int, int>> stack;
  stack.reserve(256);
  stack.emplace_back(x, y);
  const int reach = diagonal ? 1 : 0;
  std::vector<int> runRows, runLefts, runRights;
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    uint8_t* markRow = &marked[static_cast<size_t>(sy) * w];
    // A run can be queued several times before its turn comes; the first visit marks all of it and
    // the others end here.
    if (markRow[sx]) continue;
    int l = sx, r = sx;
    while (l > 0 && !markRow[l - 1] && inRegion(l - 1, sy)) --l;
    while (r < w - 1 && !markRow[r + 1] && inRegion(r + 1, sy)) ++r;
    std::fill(markRow + l, markRow + r + 1, uint8_t{1});
    runRows.push_back(sy);
    runLefts.push_back(l);
    runRights.push_back(r);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint8_t* next = &marked[static_cast<size_t>(ny) * w];
      bool inRun = false;
      // For a run 3..5 with reach 1 the columns 2..6 are searched. If 2, 3 and 5 are open, only 2
      // and 5 are queued, one for each touching run, and their visits widen them to the full runs.
      for (int nx = std::max(0, l - reach); nx <= std::min(w - 1, r + reach); ++nx) {
        const bool open = !next[nx] && inRegion(nx, ny);
        if (open && !inRun) stack.emplace_back(nx, ny);
        inRun = open;
      }
    }
  }
  const bool needMask = fill.transparent || (checker && second.transparent);
  if (needMask) EnsureMask(phase);
  for (size_t i = 0; i < runRows.size(); ++i) {
    const int ry = runRows[i];
    uint32_t* row = colour.ColourRow(ry);
    for (int rx = runLefts[i]; rx <= runRights[i]; ++rx) {
      // The parity comes from phase coordinates, so separate checker fills line up: (4, 4) takes
      // the second slot and (4, 3) the first.
      const DrawSlot& s = (checker && ((rx + ry) & 1) == 0) ? second : fill;
      row[rx] = s.pixel;
      // An opaque fill writes the mask too, or a transparent region would stay transparent under
      // its new colour.
      if (phase.mask) SetMaskBitAt(*phase.mask, rx, ry, s.transparent);
    }
    if (damage) damage->Add(runLefts[i], ry, runRights[i] + 1, ry + 1);
  }
  phase.phaseModified = true;
  return true;
}

void PickColour(const WorkingPhase& phase, int x, int y, ColorSlot& slot, ColourModel& colours) {
  if (!phase.colour || !phase.colour->Contains(x, y)) return;
  const ColorRef colour = ColourOfPixel(phase.colour->ColourRow(y)[x]);
  slot.transparent = MaskBitAt(phase.mask.get(), x, y);
  LogicalPalette& palette = colours.palette;
  int index = -1;
  // The search runs downwards, so among equal entries the one with the highest index is found.
  for (int i = palette.count - 1; i >= 0; --i) {
    const PaletteEntry& e = palette.entries[static_cast<size_t>(i)];
    if (Rgb(e.red, e.green, e.blue) == colour) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    // With room left, a palette of 40 entries puts the colour at index 40 and then counts 41.
    index = palette.count < kMaxPaletteEntries ? palette.count++ : palette.count - 1;
    PaletteEntry& e = palette.entries[static_cast<size_t>(index)];
    e.red = static_cast<uint8_t>(RedOf(colour));
    e.green = static_cast<uint8_t>(GreenOf(colour));
    e.blue = static_cast<uint8_t>(BlueOf(colour));
    e.flags = 0;
  }
  slot.colour = colour;
  // A transparent pixel keeps no colour of its own in the slot: index 0 gives black, any other
  // white. The return also leaves the colour bar's page alone.
  if (slot.transparent) {
    slot.index = index == 0 ? -2 : -1;
    slot.colour = index == 0 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
    return;
  }
  slot.index = index;
  if (index > 15) {
    // Index 50 gives (6 - 2) * 8 = 32. With 60 entries that stays, since 55 is below 60; with 52
    // it steps back to 24. Indexes 16..23 give page 0.
    int page = (index / 8 - 2) * 8;
    if (page + 23 >= palette.count && page != 0) page -= 8;
    colours.palettePage = std::max(0, page);
  }
  // SlotPixelAt draws indexes above 15 from this pattern when dithering, so it must follow the new
  // colour.
  if (colours.rasterPalette && index > 15 && slot.pattern) slot.pattern->Fill(colour);
}

void ConstrainEnd(int x0, int y0, int* x1, int* y1) {
  // The longer distance m is kept, and each axis then snaps either to its start or to m away from
  // it, depending on whether it got at least half way. From (10, 10), the end (30, 13) becomes
  // (30, 10), a horizontal line, and (30, 22) becomes (30, 30). The end can thereby leave the
  // phase.
  const int m = std::max(std::abs(*x1 - x0), std::abs(*y1 - y0));
  auto axis = [m](int start, int* end) {
    if (*end >= start) *end = start + m / 2 <= *end ? start + m : start;
    else *end = start - m / 2 >= *end ? start - m : start;
  };
  axis(x0, x1);
  axis(y0, y1);
}

namespace {

ColorRef RefOfPixel(uint32_t pixel) { return ColourOfPixel(pixel); }
// White sets a bit of the mask and black clears it, so ordinary pens and brushes can paint
// transparency.
ColorRef MaskColour(bool transparent) { return transparent ? Rgb(255, 255, 255) : Rgb(0, 0, 0); }

// Draws a GDI figure into the colour and then the mask, as the window system would.
template <typename Draw>
void DrawFigure(WorkingPhase& phase, int penStyle, int width, const DrawSlot& outline, const DrawSlot& fill,
                bool filled, Draw draw) {
  // The fill slot counts only when the inside is painted; an unfilled figure gets no mask on its
  // account.
  if (outline.transparent || (filled && fill.transparent)) EnsureMask(phase);
  {
    DeviceContext dc(phase.colour.get());
    dc.SelectPen(Pen(penStyle, width, RefOfPixel(outline.pixel)));
    dc.SelectBrush(filled ? Brush::Solid(RefOfPixel(fill.pixel)) : Brush::Null());
    draw(dc);
  }
  // The same geometry is repeated in the mask, for opaque figures too, so that old transparent
  // bits are cleared. As draw may run twice, it must do nothing but draw.
  if (phase.mask) {
    DeviceContext dc(phase.mask.get());
    dc.SelectPen(Pen(penStyle, width, MaskColour(outline.transparent)));
    dc.SelectBrush(filled ? Brush::Solid(MaskColour(fill.transparent)) : Brush::Null());
    draw(dc);
  }
  phase.phaseModified = true;
}

}  // namespace

void DrawRectangleShape(WorkingPhase& phase, int left, int top, int right, int bottom, int width,
                        const DrawSlot& outline, const DrawSlot& fill, bool filled, Damage* damage) {
  if (!phase.colour) return;
  // Rectangle leaves out its right and bottom edges, hence the + 1: pixels 2..5 are passed as 2
  // and 6.
  DrawFigure(phase, kPsInsideFrame, width, outline, fill, filled,
             [&](DeviceContext& dc) { dc.Rectangle(left, top, right + 1, bottom + 1); });
  if (damage) damage->Add(left, top, right + 1, bottom + 1);
}

void DrawEllipseShape(WorkingPhase& phase, int left, int top, int right, int bottom, int width,
                      const DrawSlot& outline, const DrawSlot& fill, bool filled, Damage* damage) {
  if (!phase.colour) return;
  if (damage) damage->Add(left, top, right + 1, bottom + 1);
  // A box one pixel wide or high has no ellipse in it and becomes a one-pixel line.
  if (right <= left || bottom <= top) {
    PenLine(phase, left, top, right, bottom, 1, outline, false, damage);
    return;
  }
  const DrawSlot* inside = &fill;
  // Here the two sides of the outline meet and leave no inside, as with width 4 in a box of 7. The
  // figure is then filled with the outline's slot and drawn with a thin pen.
  if (2 * width >= right - left + 1 || 2 * width >= bottom - top + 1) {
    width = 1;
    filled = true;
    inside = &outline;
  }
  // The box the centred pen is drawn on, so that its outline stays inside the dragged one
  // and touches its four sides. Our wide pens cover an even width inside the path's
  // outer pixels, so an even width takes the box of the odd width below it.
  static constexpr int kBox[6][4] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1},
                                     {1, 1, 0, 0}, {1, 1, 0, 0}, {2, 2, -1, -1}};
  // For a box 10..20 on both axes, widths 1 and 2 pass 10 and 21, widths 3 and 4 pass 11 and 20,
  // and width 5 passes 12 and 19.
  const int* b = kBox[std::clamp(width, 1, 5)];
  DrawFigure(phase, kPsSolid, width, outline, *inside, filled, [&](DeviceContext& dc) {
    // The box clips too: wide pens round a pixel outward here and there.
    dc.IntersectClipRect(left, top, right + 1, bottom + 1);
    dc.Ellipse(left + b[0], top + b[1], right + b[2], bottom + b[3]);
  });
}

ByteString ShapeSizeText(int width, int height) {
  if (width == 0 && height == 0) return ByteString();
  std::string w = std::to_string(width);
  while (w.size() < 3) w.insert(w.begin(), ' ');
  // 7 by 12 gives "  7 x 12", while 120 by 40 gives "120x40", the spaces giving way to the longer
  // numbers.
  const bool wide = width > 98 || height > 98;
  return ByteString::Ascii(w + (wide ? "x" : " x ") + std::to_string(height));
}

ByteString PositionText(int x, int y) {
  std::string s = std::to_string(x + 1);
  while (s.size() < 3) s.insert(s.begin(), ' ');
  return ByteString::Ascii(" x " + s + ", y " + std::to_string(y + 1));
}

}  // namespace tav::paint
