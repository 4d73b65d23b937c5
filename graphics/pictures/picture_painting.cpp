/*
 * Carries out the paint operations on pictures: recolouring, filling, shapes, lines, text and
 * laying one picture on another. Most copy the view with DuplicatePicture, paint the copy and hand
 * it to `out` only when nothing can fail any more, so the source stays as it was. Colours and mask
 * are painted in step, and a missing mask is added only when the paint needs one. In the settings,
 * `left` is the colour that paints and `right` the background, except in ReplaceColour, which
 * turns `left` into `right`.
 */
#include "graphics/pictures/picture_painting.h"

#include <algorithm>
#include <vector>

#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr int kMaxTextSide = 300;
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

ColorRef MaskColour(bool transparent) { return transparent ? kWhite : kBlack; }

// Draws on a picture's colour bitmap and, when it has one, its mask, with the same
// geometry: `draw` gets the context and the colours to use on it (`outline` for pens,
// `inside` for brushes).
template <class Draw>
void PaintBoth(Picture& p, const PaintColour& outline, const PaintColour& inside, Draw draw) {
  {
    // `draw` runs once per bitmap, so it must not change anything it captures, or the mask would
    // get another geometry than the colours.
    DeviceContext dc(p.colour.get());
    draw(dc, outline.rgb, inside.rgb);
  }
  if (p.mask) {
    DeviceContext dc(p.mask.get());
    draw(dc, MaskColour(outline.transparent), MaskColour(inside.transparent));
  }
}

// Where the upper picture lies on the target (its top left in target pixels), the upper
// picture is put on it as PutPicture says.
void PutOnto(Picture& target, const PictureReader& upper, int ox, int oy, bool transparently) {
  // Clips to the target: with ox = -3, an upper picture 10 wide and a target 5 wide, columns 0 to
  // 4 take upper columns 3 to 7.
  const int left = std::max(0, ox), right = std::min(target.width, ox + upper.width());
  const int top = std::max(0, oy), bottom = std::min(target.height, oy + upper.height());
  const bool combine = transparently && upper.HasMask();
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = target.colour->ColourRow(y);
    for (int x = left; x < right; ++x) {
      const int ux = x - ox, uy = y - oy;
      const bool clear = upper.Transparent(ux, uy);
      if (combine) {
        // Under an opaque upper pixel the target counts as black, so the XOR yields the upper
        // pixel itself. Under a transparent one, black leaves the target as it is and white
        // inverts it. The XOR of two alpha bytes of 0xFF gives 0, hence the OR.
        const uint32_t kept = clear ? row[x] : kOpaqueAlpha;
        row[x] = kOpaqueAlpha | (kept ^ upper.Pixel(ux, uy));
        if (target.mask && !clear) SetMaskBit(*target.mask, x, y, false);
      } else {
        row[x] = upper.Pixel(ux, uy);
        if (target.mask) SetMaskBit(*target.mask, x, y, clear);
      }
    }
  }
}

// The corners are inclusive, so a box of no width has x2 < x1 and does not overlap.
bool Overlaps(int x1, int y1, int x2, int y2, int width, int height) {
  return x1 <= x2 && y1 <= y2 && x2 >= 0 && y2 >= 0 && x1 < width && y1 < height;
}

}  // namespace

PictureOutcome ReplaceColour(const PictureView& view, const PaintSettings& s, const PictureMakers& makers,
                             Picture* out) {
  if (s.left == s.right) return PictureOutcome::kUnchanged;
  Picture p;
  if (!DuplicatePicture(view, makers, &p)) return PictureOutcome::kFailed;
  // Taken before EnsureMask can add a mask: a picture that came without one is matched by colour
  // alone, whatever s.left.transparent says.
  const bool hadMask = p.mask != nullptr;
  if (s.right.transparent && !EnsureMask(p, makers)) return PictureOutcome::kFailed;
  const uint32_t from = PixelWord(s.left.rgb), to = PixelWord(s.right.rgb);
  for (int y = 0; y < p.height; ++y) {
    uint32_t* row = p.colour->ColourRow(y);
    for (int x = 0; x < p.width; ++x) {
      if (row[x] != from || (hadMask && MaskBit(*p.mask, x, y) != s.left.transparent)) continue;
      row[x] = to;
      if (p.mask) SetMaskBit(*p.mask, x, y, s.right.transparent);
    }
  }
  *out = std::move(p);
  return PictureOutcome::kChanged;
}

bool ClearToBackground(const PictureView& view, const PaintSettings& s, const PictureMakers& makers, Picture* out) {
  Picture p;
  if (!DuplicatePicture(view, makers, &p) || !ClearPicture(p, s.right, false, makers)) return false;
  *out = std::move(p);
  return true;
}

bool DrawButtonFrame(const PictureView& view, int frameWidth, ColorRef light, ColorRef dark,
                     const PictureMakers& makers, Picture* out) {
  Picture p;
  if (!DuplicatePicture(view, makers, &p)) return false;
  const int w = p.width, h = p.height;
  auto frames = [&](DeviceContext& dc, ColorRef first, ColorRef second) {
    // LineTo leaves its end pixel out, so the ends lie one step further. With w = 10, h = 8 and k
    // = 0, the first colour covers row 0 and column 0 down to row 7; the second covers column 9
    // from row 1 and row 7 back to column 0, taking over the corner at (0, 7).
    for (int k = 0; k < frameWidth; ++k) {
      dc.SelectPen(Pen(kPsSolid, 1, first));
      dc.MoveTo(w - k - 1, k);
      dc.LineTo(k, k);
      dc.LineTo(k, h - k);
      dc.SelectPen(Pen(kPsSolid, 1, second));
      dc.MoveTo(w - k - 1, k + 1);
      dc.LineTo(w - k - 1, h - k - 1);
      dc.LineTo(k - 1, h - k - 1);
    }
  };
  {
    DeviceContext dc(p.colour.get());
    frames(dc, light, dark);
  }
  if (p.mask) {
    DeviceContext dc(p.mask.get());
    frames(dc, kBlack, kBlack);
  }
  *out = std::move(p);
  return true;
}

PictureOutcome DrawShape(const PictureView& view, int x, int y, int width, int height, bool ellipse,
                         const PaintSettings& s, const PictureMakers& makers, Picture* out) {
  // A negative size runs back from the start pixel, which stays in: x = 10 with width = -3 becomes
  // x = 8 with width = 3, columns 8 to 10.
  if (width < 0) x += width + 1, width = -width;
  if (height < 0) y += height + 1, height = -height;
  const int x1 = x, y1 = y, x2 = x + width - 1, y2 = y + height - 1;
  if (width + height == 0 || !Overlaps(x1, y1, x2, y2, view.width, view.height)) return PictureOutcome::kUnchanged;
  int pen = s.penWidth;
  // When putting transparently, a black or transparent background colour leaves the inside
  // unpainted.
  bool filled = !s.putTransparently || (!s.right.transparent && s.right.rgb != kBlack);
  PaintColour inside = s.right;
  const bool line = ellipse && (width == 1 || height == 1);
  // A pen this wide leaves no inside: with pen 3, a width of 6 gives a solid ellipse in the
  // outline colour, while 7 by 7 still keeps its inside.
  if (ellipse && !line && (2 * pen >= width || 2 * pen >= height)) {
    pen = 1;
    filled = true;
    inside = s.left;
  }
  Picture p;
  if (!DuplicatePicture(view, makers, &p)) return PictureOutcome::kFailed;
  if ((s.left.transparent || (filled && !line && inside.transparent)) && !EnsureMask(p, makers))
    return PictureOutcome::kFailed;
  if (line) {
    PaintBoth(p, s.left, s.left, [&](DeviceContext& dc, ColorRef outline, ColorRef) {
      dc.SelectPen(Pen(kPsSolid, 1, outline));
      dc.MoveTo(x1, y1);
      dc.LineTo(x2, y2);
      // Puts in the end pixel that LineTo leaves out; for a box of 1 x 1 it is the only one drawn.
      dc.SetPixel(x2, y2, outline);
    });
  } else if (!ellipse) {
    PaintBoth(p, s.left, inside, [&](DeviceContext& dc, ColorRef outline, ColorRef fill) {
      if (filled) dc.FillRect(RasterRect{x1, y1, x2 + 1, y2 + 1}, Brush::Solid(fill));
      const Brush band = Brush::Solid(outline);
      // The bands go over the fill and are held inside the box: on rows 2 to 4, pen 5 gives a top
      // band of rows 2 to 4, not 2 to 6.
      dc.FillRect(RasterRect{x1, y1, x2 + 1, std::min(y1 + pen, y2 + 1)}, band);
      dc.FillRect(RasterRect{x1, std::max(y2 + 1 - pen, y1), x2 + 1, y2 + 1}, band);
      dc.FillRect(RasterRect{x1, y1, std::min(x1 + pen, x2 + 1), y2 + 1}, band);
      dc.FillRect(RasterRect{std::max(x2 + 1 - pen, x1), y1, x2 + 1, y2 + 1}, band);
    });
  } else {
    // The box keeps the outline of a wide pen, which is centred on the box's edge, inside.
    static constexpr int kInset[6][4] = {{0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 0}, {2, 2, 0, 0},
                                         {2, 2, -1, -1}};
    // The row is picked by the pen width, and pens wider than 5 share the last one. Pen 3 on
    // columns 10 to 19 passes 11 and 19 to Ellipse.
    const int* inset = kInset[std::clamp(pen, 1, 5)];
    PaintBoth(p, s.left, inside, [&](DeviceContext& dc, ColorRef outline, ColorRef fill) {
      dc.SelectPen(Pen(kPsSolid, pen, outline));
      dc.SelectBrush(filled ? Brush::Solid(fill) : Brush::Null());
      dc.Ellipse(x1 + inset[0], y1 + inset[1], x2 + inset[2], y2 + inset[3]);
    });
  }
  *out = std::move(p);
  return PictureOutcome::kChanged;
}

bool DrawPictureLine(const PictureView& view, int x, int y, int dx, int dy, const PaintSettings& s,
                     const PictureMakers& makers, Picture* out) {
  Picture p;
  if (!DuplicatePicture(view, makers, &p)) return false;
  if (s.left.transparent && !EnsureMask(p, makers)) return false;
  // With dx and dy both 0 the first LineTo has no length, and the extra step draws the point.
  const int x2 = x + dx, y2 = y + dy;
  PaintBoth(p, s.left, s.left, [&](DeviceContext& dc, ColorRef colour, ColorRef) {
    dc.SelectPen(Pen(kPsSolid, s.penWidth, colour));
    dc.MoveTo(x, y);
    dc.LineTo(x2, y2);
    // A line leaves its last pixel out; one step on from there puts it in.
    dc.LineTo(x2 - 1, y2);
  });
  *out = std::move(p);
  return true;
}

PictureOutcome FloodFillPicture(const PictureView& view, int x, int y, const PaintSettings& s,
                                const PictureMakers& makers, Picture* out) {
  PictureReader in(view);
  if (!in.Inside(x, y)) return PictureOutcome::kUnchanged;
  const uint32_t seed = in.Pixel(x, y);
  const bool seedClear = in.Transparent(x, y);
  const uint32_t fill = PixelWord(s.left.rgb);
  if (seed == fill && seedClear == s.left.transparent) return PictureOutcome::kUnchanged;
  Picture p;
  if (!DuplicatePicture(view, makers, &p)) return PictureOutcome::kFailed;
  const bool hadMask = p.mask != nullptr;
  const int w = p.width, h = p.height;
  auto fillable = [&](int px, int py) {
    // Nothing is painted until the search ends, so each pixel is compared as it was in the view.
    return p.colour->ColourRow(py)[px] == seed && (!hadMask || MaskBit(*p.mask, px, py) == seedClear);
  };
  std::vector<uint8_t> marked(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::vector<std::pair<int, int>> stack;
  stack.reserve(kFillStackPoints);
  auto visit = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= w || py >= h) return;
    uint8_t& m = marked[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)];
    if (m || !fillable(px, py)) return;
    // Marked before it goes on the stack, so no pixel goes on twice. One found while the stack is
    // full is still painted, but its neighbours are not searched from it.
    m = 1;
    if (stack.size() < static_cast<size_t>(kFillStackPoints)) stack.emplace_back(px, py);
  };
  visit(x, y);
  while (!stack.empty()) {
    // A copy, because pop_back would leave a reference dangling.
    auto [px, py] = stack.back();
    stack.pop_back();
    visit(px - 1, py);
    visit(px + 1, py);
    visit(px, py - 1);
    visit(px, py + 1);
    if (s.fillDiagonally) {
      visit(px - 1, py - 1);
      visit(px + 1, py - 1);
      visit(px - 1, py + 1);
      visit(px + 1, py + 1);
    }
  }
  if (s.left.transparent && !EnsureMask(p, makers)) return PictureOutcome::kFailed;
  for (int py = 0; py < h; ++py) {
    uint32_t* row = p.colour->ColourRow(py);
    for (int px = 0; px < w; ++px) {
      if (!marked[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)]) continue;
      row[px] = fill;
      if (p.mask) SetMaskBit(*p.mask, px, py, s.left.transparent);
    }
  }
  *out = std::move(p);
  return PictureOutcome::kChanged;
}

bool PictureColourAt(const PictureView& view, int x, int y, ColorRef* rgb, bool* transparent) {
  PictureReader in(view);
  if (!view.HasBitmaps() || !in.Inside(x, y)) return false;
  *rgb = ColourOfPixel(in.Pixel(x, y));
  *transparent = in.Transparent(x, y);
  return true;
}

PictureOutcome PutPicture(const PictureView& lower, const PictureView& upper, const PaintSettings& s,
                          const PictureMakers& makers, Picture* out) {
  if (!lower.HasBitmaps() || !upper.HasBitmaps()) return PictureOutcome::kUnchanged;
  PictureReader up(upper);
  // The hot spots are laid on each other: 10 in the lower and 4 in the upper picture put the
  // upper's left edge at column 6.
  const int ox = lower.hotX - upper.hotX, oy = lower.hotY - upper.hotY;
  if (!Overlaps(ox, oy, ox + up.width() - 1, oy + up.height() - 1, lower.width, lower.height))
    return PictureOutcome::kUnchanged;
  Picture p;
  if (!DuplicatePicture(lower, makers, &p)) return PictureOutcome::kFailed;
  // Only a plain put carries the upper picture's transparent pixels over; a transparent put adds
  // no transparency to the lower one.
  if (!s.putTransparently && up.HasMask() && !EnsureMask(p, makers)) return PictureOutcome::kFailed;
  PutOnto(p, up, ox, oy, s.putTransparently);
  *out = std::move(p);
  return PictureOutcome::kChanged;
}

bool PutPictureEnlarging(const PictureView& lower, const PictureView& upper, const PaintSettings& s,
                         const PictureMakers& makers, Picture* out) {
  PictureReader low(lower), up(upper);
  const int dx = lower.hotX - upper.hotX, dy = lower.hotY - upper.hotY;
  // Room for what sticks out to the left or above. Lower hot x 2 and upper hot x 5 give dx = -3
  // and shiftX = 3; a lower picture 10 wide and an upper one 8 wide then make max(13, 8) = 13
  // columns, with the hot spot at 5.
  const int shiftX = std::max(-dx, 0), shiftY = std::max(-dy, 0);
  const int width = std::min(std::max(low.width() + shiftX, dx + shiftX + up.width()), kMaxPictureSide);
  const int height = std::min(std::max(low.height() + shiftY, dy + shiftY + up.height()), kMaxPictureSide);
  Picture p;
  if (!MakeClearedPicture(width, height, s.right, low.HasMask(), makers, &p)) return false;
  p.hotX = lower.hotX + shiftX;
  p.hotY = lower.hotY + shiftY;
  const int right = std::min(width, shiftX + low.width()), bottom = std::min(height, shiftY + low.height());
  for (int y = shiftY; y < bottom; ++y) {
    uint32_t* row = p.colour->ColourRow(y);
    for (int x = shiftX; x < right; ++x) {
      row[x] = low.Pixel(x - shiftX, y - shiftY);
      if (p.mask) SetMaskBit(*p.mask, x, y, low.Transparent(x - shiftX, y - shiftY));
    }
  }
  if (!s.putTransparently && up.HasMask() && !EnsureMask(p, makers)) return false;
  PutOnto(p, up, dx + shiftX, dy + shiftY, s.putTransparently);
  *out = std::move(p);
  return true;
}

PictureOutcome TextPicture(const ByteString& text, const RasterFont& font, const PaintSettings& s,
                           const PictureMakers& makers, Picture* out) {
  if (text.empty() || s.left == s.right) return PictureOutcome::kEmpty;
  DeviceContext measure;
  measure.SelectFont(font);
  const TextExtent extent = measure.GetTextExtent(text);
  const int width = std::min(extent.width, kMaxTextSide);
  const int height = std::min(extent.height + extent.height / 8, kMaxTextSide);
  if (width <= 0 || height <= 0) return PictureOutcome::kEmpty;
  Picture p;
  if (!MakeClearedPicture(width, height, s.right, s.left.transparent, makers, &p)) return PictureOutcome::kFailed;
  auto write = [&](Bitmap* bitmap, ColorRef colour) {
    DeviceContext dc(bitmap);
    dc.SelectFont(font);
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(colour);
    dc.TextOut(0, 0, text);
  };
  write(p.colour.get(), s.left.rgb);
  // Where text and background share their transparency, the cleared mask is right already.
  if (p.mask && s.left.transparent != s.right.transparent) write(p.mask.get(), MaskColour(s.left.transparent));
  Picture trimmed;
  // Text that leaves no mark, such as blanks, is not cut to nothing but kept at up to 255 x 255.
  const PictureOutcome trim = TrimToContent(p.View(), s.right, makers, &trimmed);
  if (trim == PictureOutcome::kFailed) return trim;
  *out = trim == PictureOutcome::kChanged ? std::move(trimmed) : std::move(p);
  // Trimming moves the hot spot with the box, so it is set back to the corner.
  out->hotX = out->hotY = 0;
  return PictureOutcome::kChanged;
}

}  // namespace tav
