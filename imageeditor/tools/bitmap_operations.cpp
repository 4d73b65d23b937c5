/*
 * Turns, shears, mirrors, stretches, crops and recolours a picture made of a colour bitmap and an
 * optional mask, in which 1 means transparent. Operations that change the size or move pixels to
 * new rows and columns mostly build a second picture and put it in place at the end; the mirrors,
 * the frame and the recolouring write into the existing one. The phase functions at the end run an
 * operation through OnPhase, which takes the undo copy first and refreshes the stored size
 * afterwards. Where pixels move by a known offset, they then move the hot spot too.
 */
#include "imageeditor/tools/bitmap_operations.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "imageeditor/document/colour_model.h"
#include "platform/raster/raster_palette.h"

#include "platform/raster/raster_device.h"

namespace tav::paint {
namespace {

constexpr uint32_t kBlackPixel = kOpaqueAlpha;
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;

// Halves round up (with room for the error of the sine and cosine), so that a turn by a
// multiple of 90 degrees loses no column or row of the picture.
int Nearest(double v) { return static_cast<int>(std::floor(v + 0.5 + 1e-9)); }

// Progress is reported in thousandths, so step 3 of 8 gives 375. The product is formed in 64 bits
// so that large step counts do not overflow.
void Report(const Progress& progress, int step, int steps) {
  if (progress && steps > 0) progress(static_cast<int>(1000LL * step / steps));
}

// A new picture of the size: the colour black, the mask (when the picture has one) all 0.
struct NewPicture {
  std::unique_ptr<Bitmap> colour, mask;
  NewPicture(int width, int height, bool withMask)
      : colour(Bitmap::MakeColour(width, height)), mask(withMask ? Bitmap::MakeMono(width, height) : nullptr) {}
  bool Valid(bool withMask) const { return colour && (!withMask || mask); }
  void Fill(const DrawSlot& background) {
    colour->Fill(ColourOfPixel(background.pixel));
    // White sets the mask bits to 1, which marks the background as transparent.
    if (mask) mask->Fill(background.transparent ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
  }
  // Picture is passed by value, but its members refer to the owner's pointers. Assigning here
  // therefore replaces the owner's bitmaps and frees the old ones.
  void Into(Picture picture) {
    picture.colour = std::move(colour);
    picture.mask = std::move(mask);
  }
};

// Whether the pixel is the slot's colour with the slot's transparency; without a mask a
// transparent slot matches nothing.
bool IsSlotPixel(const Picture& p, int x, int y, const DrawSlot& slot) {
  if (p.colour->ColourRow(y)[x] != slot.pixel) return false;
  if (!p.mask) return !slot.transparent;
  return MaskBitAt(p.mask.get(), x, y) == slot.transparent;
}

void DropEmpty(std::unique_ptr<Bitmap>& mask) {
  if (mask && MaskIsEmpty(*mask)) mask.reset();
}

}  // namespace

// A left turn sends the top right pixel to the top left, a right turn sends the top left pixel to
// the top right. In a picture 3 wide and 2 high, turning right moves pixel 0, 0 to 1, 0. If the
// new bitmaps cannot be made, the picture stays unchanged.
void Rotate90(Picture p, bool left, const Progress& progress) {
  const int w = p.width(), h = p.height();
  if (w == 0) return;
  NewPicture out(h, w, p.mask != nullptr);
  if (!out.Valid(p.mask != nullptr)) return;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = p.colour->ColourRow(y);
    for (int x = 0; x < w; ++x) {
      const int dx = left ? y : h - 1 - y;
      const int dy = left ? w - 1 - x : x;
      out.colour->ColourRow(dy)[dx] = row[x];
      if (out.mask) SetMaskBitAt(*out.mask, dx, dy, MaskBitAt(p.mask.get(), x, y));
    }
    Report(progress, y + 1, h);
  }
  out.Into(p);
}

// Turns clockwise for positive angles and returns the new side length, 0 without a picture, or the
// old width when the new bitmaps cannot be made. The result is square whatever the angle. Each
// target pixel is traced back to its source pixel, so no holes appear as they could when pushing
// source pixels forward.
int RotateByAngle(Picture p, double angle, const DrawSlot& background, const Progress& progress) {
  const int w = p.width(), h = p.height();
  if (w == 0) return 0;
  // The side is the diagonal, rounded up by adding 0.99 before the cut: 10 x 10 has a diagonal of
  // 14.14 and gets 15, while 3 x 4 gets exactly 5.
  const int side = static_cast<int>(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h) + 0.99);
  const bool withMask = p.mask != nullptr || background.transparent;
  NewPicture out(side, side, withMask);
  if (!out.Valid(withMask)) return w;
  // Both centres are taken between pixel centres, so that turning by a multiple of 90
  // degrees keeps every row and column of the picture.
  const double c = (side - 1) / 2.0;
  const double theta = angle * std::numbers::pi / 180.0;
  const double cs = std::cos(theta), sn = std::sin(theta);
  const double hw = (w - 1) / 2.0, hh = (h - 1) / 2.0;
  for (int i = 0; i < side; ++i) {
    const double dx = i - c;
    for (int j = 0; j < side; ++j) {
      // Here y counts upwards from the centre, unlike the bitmap's rows; sy turns it back by
      // subtracting from hh.
      const double dy = c - j;
      const int sx = Nearest(cs * dx - sn * dy + hw);
      const int sy = Nearest(hh - (cs * dy + sn * dx));
      const bool inside = sx >= 0 && sy >= 0 && sx < w && sy < h;
      out.colour->ColourRow(j)[i] = inside ? p.colour->ColourRow(sy)[sx] : background.pixel;
      if (out.mask) SetMaskBitAt(*out.mask, i, j, inside ? MaskBitAt(p.mask.get(), sx, sy) : background.transparent);
    }
    Report(progress, i + 1, side);
  }
  out.Into(p);
  return side;
}

// Shifts each row sideways in proportion to its distance from the bottom row and returns the
// resulting width. That is the old width when the slant is less than half a pixel in all or the
// new bitmaps cannot be made, and 0 without a picture.
int ShearByAngle(Picture p, double angle, const DrawSlot& background, const Progress& progress) {
  const int w = p.width(), h = p.height();
  if (w == 0) return 0;
  // Angles between 0 and 360 are limited to a slant of 45 degrees either way. This keeps the
  // tangent within -1 to 1 and the added width within the height, and avoids the huge tangents
  // near 90 and 270.
  if (angle > 45 && angle < 180) angle = 45;
  else if (angle >= 180 && angle < 315) angle = 315;
  const double theta = angle * std::numbers::pi / 180.0;
  const double t = std::sin(theta) / std::cos(theta);
  const int extra = std::abs(Nearest(h * t));
  if (extra == 0) return w;
  const int width = w + extra;
  const bool withMask = p.mask != nullptr || background.transparent;
  NewPicture out(width, h, withMask);
  if (!out.Valid(withMask)) return w;
  out.Fill(background);
  for (int y = 0; y < h; ++y) {
    // With a height of 10 at 45 degrees, extra is 10 and the offsets run from 9 at the top to 0 at
    // the bottom. At 315 degrees the shifts are negative, so extra is added and they run from 1 to
    // 10.
    const int offset = Nearest((h - 1 - y) * t) + (t < 0 ? extra : 0);
    const uint32_t* row = p.colour->ColourRow(y);
    uint32_t* to = out.colour->ColourRow(y);
    for (int x = 0; x < w; ++x) {
      const int nx = x + offset;
      if (nx < 0 || nx >= width) continue;
      to[nx] = row[x];
      if (out.mask) SetMaskBitAt(*out.mask, nx, y, MaskBitAt(p.mask.get(), x, y));
    }
    Report(progress, y + 1, h);
  }
  out.Into(p);
  return width;
}

void MirrorLeftRight(Picture p) {
  const int w = p.width(), h = p.height();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = p.colour->ColourRow(y);
    std::reverse(row, row + w);
    // Mask pixels are packed as bits, so they are exchanged pair by pair. Going only to w / 2
    // keeps a pair from being swapped back and leaves an odd middle column alone.
    if (p.mask)
      for (int x = 0; x < w / 2; ++x) {
        const bool a = MaskBitAt(p.mask.get(), x, y), b = MaskBitAt(p.mask.get(), w - 1 - x, y);
        SetMaskBitAt(*p.mask, x, y, b);
        SetMaskBitAt(*p.mask, w - 1 - x, y, a);
      }
  }
}

void MirrorTopBottom(Picture p) {
  const int w = p.width(), h = p.height();
  for (int y = 0; y < h / 2; ++y) {
    std::swap_ranges(p.colour->ColourRow(y), p.colour->ColourRow(y) + w, p.colour->ColourRow(h - 1 - y));
    if (p.mask) {
      // Mask rows can be swapped as whole bytes because no bit changes its column; a width of 10
      // needs 2 bytes.
      const int bytes = (w + 7) / 8;
      std::swap_ranges(p.mask->Row(y), p.mask->Row(y) + bytes, p.mask->Row(h - 1 - y));
    }
  }
}

// Does nothing for a size below 1. An empty mask is dropped first, so that it is not stretched for
// nothing.
void Stretch(Picture p, int width, int height) {
  if (p.width() == 0 || width < 1 || height < 1) return;
  DropEmpty(p.mask);
  NewPicture out(width, height, p.mask != nullptr);
  if (!out.Valid(p.mask != nullptr)) return;
  {
    DeviceContext from(p.colour.get()), to(out.colour.get());
    // This mode drops or repeats pixels instead of mixing them, so the result holds no colour that
    // the picture lacked.
    to.SetStretchBltMode(kColorOnColor);
    to.StretchBlt(0, 0, width, height, from, 0, 0, p.width(), p.height(), kSrcCopy);
  }
  if (out.mask) {
    {
      DeviceContext from(p.mask.get()), to(out.mask.get());
      to.SetStretchBltMode(kColorOnColor);
      to.StretchBlt(0, 0, width, height, from, 0, 0, p.width(), p.height(), kSrcCopy);
    }
    // A stretched pixel stays transparent only where its colour is black or white, as
    // every transparent pixel's working colour is.
    for (int y = 0; y < height; ++y) {
      const uint32_t* row = out.colour->ColourRow(y);
      for (int x = 0; x < width; ++x)
        if (row[x] != kBlackPixel && row[x] != kWhitePixel) SetMaskBitAt(*out.mask, x, y, false);
    }
  }
  out.Into(p);
}

// Draws n nested rings, ring k lying k pixels in from the edge. The order of the loops settles the
// corners: the bottom line comes last and makes the lower left corner dark, while the right line
// starts one row down and leaves the upper right corner light.
void DrawButtonFrameLines(Picture p, const DrawSlot& light, const DrawSlot& dark, int n) {
  const int w = p.width(), h = p.height();
  auto put = [&](int x, int y, const DrawSlot& s) {
    // Needed when n is large for the picture: in one 2 pixels wide, ring 2 would draw its left
    // line at column 2.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    p.colour->ColourRow(y)[x] = s.pixel;
    if (p.mask) SetMaskBitAt(*p.mask, x, y, s.transparent);
  };
  for (int k = 0; k < n; ++k) {
    for (int x = k + 1; x <= w - 1 - k; ++x) put(x, k, light);
    for (int y = k; y <= h - k - 1; ++y) put(k, y, light);
    for (int y = k + 1; y <= h - k - 2; ++y) put(w - 1 - k, y, dark);
    for (int x = k; x <= w - 1 - k; ++x) put(x, h - k - 1, dark);
  }
}

void ReplaceColour(Picture p, const DrawSlot& from, const DrawSlot& to) {
  const int w = p.width(), h = p.height();
  if (w == 0 || (!p.mask && from.transparent)) return;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!IsSlotPixel(p, x, y, from)) continue;
      p.colour->ColourRow(y)[x] = to.pixel;
      // The mask is made only when a first pixel matches, so a replacement that finds nothing adds
      // none. Its bits start at 0, which keeps the other pixels opaque and lets the scan go on
      // matching an opaque `from`.
      if (to.transparent && !p.mask) {
        p.mask = Bitmap::MakeMono(w, h);
      }
      if (p.mask) SetMaskBitAt(*p.mask, x, y, to.transparent);
    }
}

// Finds the part of the picture that is not background and returns true when there is something to
// cut. The edges in rect are inclusive, and each side is at most 255 long. Each scan runs inwards
// from one edge and stops at the first content; the top and bottom scans look only between the
// left and right edges already found.
bool FindContentRect(const Picture& p, const DrawSlot& background, ContentRect* rect) {
  const int w = p.width(), h = p.height();
  *rect = ContentRect{0, 0, w - 1, h - 1};
  if (w == 0) return false;
  auto content = [&](int x, int y) { return !IsSlotPixel(p, x, y, background); };
  int left = w, right = -1;
  for (int x = 0; x < w && left == w; ++x)
    for (int y = 0; y < h; ++y)
      if (content(x, y)) {
        left = x;
        break;
      }
  bool cut = false;
  if (left < w) {
    for (int x = w - 1; x >= left && right < 0; --x)
      for (int y = 0; y < h; ++y)
        if (content(x, y)) {
          right = x;
          break;
        }
    int top = h, bottom = -1;
    for (int y = 0; y < h && top == h; ++y)
      for (int x = left; x <= right; ++x)
        if (content(x, y)) {
          top = y;
          break;
        }
    for (int y = h - 1; y >= top && bottom < 0; --y)
      for (int x = left; x <= right; ++x)
        if (content(x, y)) {
          bottom = y;
          break;
        }
    cut = left > 0 || right < w - 1 || top > 0 || bottom < h - 1;
    // Content in columns 5 to 20 and rows 3 to 30 of a 40 x 40 picture gives 5, 3, 20, 30. Content
    // wider or higher than 255 keeps its left or top part.
    if (cut) {
      *rect = ContentRect{left, top, std::min(right, left + 254), std::min(bottom, top + 254)};
      return true;
    }
  }
  // No content, or content to the edges: only a picture too large is cut.
  if (w > 255 || h > 255) {
    if (w > 255) rect->left = 0, rect->right = 254;
    if (h > 255) rect->top = 0, rect->bottom = 254;
    return true;
  }
  return false;
}

// The edges are inclusive and count in the old picture's coordinates, so they may lie outside it
// to enlarge the picture. With left = -2 and right = w + 1 the new width is w + 4.
void ResizePicture(Picture p, int left, int top, int right, int bottom, const DrawSlot& background) {
  const int w = p.width(), h = p.height();
  const int nw = right - left + 1, nh = bottom - top + 1;
  if (w == 0 || nw < 1 || nh < 1) return;
  DropEmpty(p.mask);
  // When the new area lies wholly inside the old picture, every pixel gets copied: no background
  // fill is needed, and a transparent background is no reason to add a mask.
  const bool covered = left >= 0 && top >= 0 && right < w && bottom < h;
  const bool withMask = p.mask != nullptr || (!covered && background.transparent);
  NewPicture out(nw, nh, withMask);
  if (!out.Valid(withMask)) return;
  if (!covered) out.Fill(background);
  // The bounds visit only the target pixels that have a source. With top = -2 the copy starts at
  // target row 2, which reads old row 0.
  for (int y = std::max(0, -top); y < nh && y + top < h; ++y)
    for (int x = std::max(0, -left); x < nw && x + left < w; ++x) {
      out.colour->ColourRow(y)[x] = p.colour->ColourRow(y + top)[x + left];
      if (out.mask) SetMaskBitAt(*out.mask, x, y, MaskBitAt(p.mask.get(), x + left, y + top));
    }
  out.Into(p);
}

// A set flag means the entry has not been met yet; meeting it clears the flag and lowers
// remaining. On entry remaining should equal the number of set flags, since the scan stops once it
// reaches 0. Flags and count carry over, so several bitmaps can be passed one after another.
void MarkUsedPaletteEntries(const LogicalPalette& logical, const Bitmap& bitmap, uint8_t flags[256], int* remaining) {
  std::vector<tav::PaletteEntry> entries;
  for (int i = 0; i < logical.count; ++i) {
    const auto& e = logical.entries[static_cast<size_t>(i)];
    entries.push_back({e.red, e.green, e.blue, 0});
  }
  // The entries keep their order, so an index found here is also an index into the logical palette
  // and the flags.
  const tav::Palette palette(std::move(entries));
  // Pictures hold few colours: each is looked up once.
  std::unordered_map<ColorRef, int> nearest;
  for (int x = 0; x < bitmap.width() && *remaining > 0; ++x)
    for (int y = 0; y < bitmap.height() && *remaining > 0; ++y) {
      const ColorRef colour = bitmap.Pixel(x, y);
      auto it = nearest.find(colour);
      if (it == nearest.end()) it = nearest.emplace(colour, palette.NearestIndex(colour)).first;
      const int index = it->second;
      if (index >= 0 && index < 256 && flags[index]) {
        flags[index] = 0;
        --*remaining;
      }
    }
}

namespace {

// Takes the undo copy, runs the operation on the phase and marks it changed.
template <typename Operation>
void OnPhase(ImageDocument& doc, Operation operation) {
  WorkingPhase& work = doc.work;
  // Without a picture there is no undo copy and no modified mark.
  if (!work.colour) return;
  doc.SaveUndo();
  operation(Picture{work.colour, work.mask});
  // The operation may have replaced the bitmap with one of another size, so the size is read again
  // from it.
  work.width = work.colour->width();
  work.height = work.colour->height();
  work.phaseModified = true;
}

}  // namespace

void RotatePhase90(ImageDocument& doc, bool left, const Progress& progress) {
  WorkingPhase& work = doc.work;
  // Size and hot spot are read before the turn, because OnPhase overwrites the size. The hot spot
  // then follows the same formula as the pixels: in a 32 x 32 picture 5, 3 becomes 28, 5 to the
  // right and 3, 26 to the left.
  const int w = work.width, h = work.height, hx = work.hotX, hy = work.hotY;
  OnPhase(doc, [&](Picture p) { Rotate90(p, left, progress); });
  work.hotX = left ? hy : h - 1 - hy;
  work.hotY = left ? w - 1 - hx : hx;
  doc.ShowHotSpotText();
}

void MirrorPhaseLeftRight(ImageDocument& doc) {
  OnPhase(doc, [](Picture p) { MirrorLeftRight(p); });
  // Mirroring keeps the width, so it can be read afterwards: at width 32, column 5 becomes 26.
  doc.work.hotX = doc.work.width - doc.work.hotX - 1;
  doc.ShowHotSpotText();
}

void MirrorPhaseTopBottom(ImageDocument& doc) {
  OnPhase(doc, [](Picture p) { MirrorTopBottom(p); });
  doc.work.hotY = doc.work.height - doc.work.hotY - 1;
  doc.ShowHotSpotText();
}

void StretchPhase(ImageDocument& doc, int width, int height) {
  OnPhase(doc, [&](Picture p) { Stretch(p, width, height); });
}

void ResizePhase(ImageDocument& doc, int left, int top, int right, int bottom) {
  OnPhase(doc, [&](Picture p) { ResizePicture(p, left, top, right, bottom, SlotOf(doc.Colours().right)); });
  // The old column `left` is now column 0, so the hot spot moves back by as much; a negative left
  // moves it to the right.
  doc.work.hotX -= left;
  doc.work.hotY -= top;
  doc.ShowHotSpotText();
}

// Returns false, without an undo copy, when nothing is to be cut. The right colour serves as
// background both here and in ResizePhase.
bool CropToContent(ImageDocument& doc) {
  WorkingPhase& work = doc.work;
  if (!work.colour) return false;
  ContentRect r;
  if (!FindContentRect(Picture{work.colour, work.mask}, SlotOf(doc.Colours().right), &r)) return false;
  ResizePhase(doc, r.left, r.top, r.right, r.bottom);
  return true;
}

void ButtonFramePhase(ImageDocument& doc, const DrawSlot& light, const DrawSlot& dark, int n) {
  OnPhase(doc, [&](Picture p) {
    // DrawButtonFrameLines writes transparency only into an existing mask, so one is made first.
    // Doing it inside the operation places it after the undo copy, which thus keeps the picture
    // without a mask.
    if (!p.mask && (light.transparent || dark.transparent)) p.mask = Bitmap::MakeMono(p.width(), p.height());
    DrawButtonFrameLines(p, light, dark, n);
  });
}

void ReplaceColourInPhase(ImageDocument& doc, const DrawSlot& from, const DrawSlot& to) {
  OnPhase(doc, [&](Picture p) { ReplaceColour(p, from, to); });
}

}  // namespace tav::paint
