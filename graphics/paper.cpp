/*
 * Draws lines, polygons, bitmaps and text onto two bitmaps: the paper in area pixels, and the
 * window surface at the same place less the scroll position. Either may be missing, and drawing
 * then skips it; FloodArea and FillPaper touch the paper alone. Pen, raster operation and font are
 * set in both device contexts together, so the two pictures stay alike. Changes to the surface
 * gather in one damage rectangle until TakeWindowDamage collects it. SelectTurtleFont must run
 * before DrawTurtleText, as it sets the start point and the clip.
 */
#include "graphics/paper.h"

#include <algorithm>

#include "core/heap/graphic_objects.h"
#include "core/texts/program_fonts.h"
#include "graphics/logo_colour.h"
#include "platform/font_table.h"
#include "platform/handle_table.h"

namespace tav {

namespace {

// The brush of a fill pattern: hatches for 1..6, solid otherwise.
Brush PatternBrush(int pattern, ColorRef colour) {
  static constexpr int kHatch[7] = {-1, kHsBDiagonal, kHsCross, kHsDiagCross, kHsFDiagonal, kHsHorizontal, kHsVertical};
  if (pattern >= 1 && pattern <= 6) return Brush::Hatch(kHatch[pattern], colour);
  return Brush::Solid(colour);
}

RasterFont FontOf(uint16_t handle) {
  const FontObject* font = FontOfHandle(handle);
  return font ? font->raster() : RasterFont();
}

}  // namespace

// MakePen comes before PrepareDC, which selects pen_. The count is then set back, so PensMade
// leaves out the pen made here. The first font is a stock one, so ownFont_ stays false.
Paper::Paper() : penColour_(RgbToLogoColour(Rgb(0, 0, 0))), background_(Rgb(255, 255, 255)) {
  MakePen();
  pensMade_ = 0;
  PrepareDC(paperDC_);
  PrepareDC(windowDC_);
  textFont_ = StockFont(StockFontKind::kSystemFixed);
  paperDC_.SelectFont(FontOf(textFont_));
  windowDC_.SelectFont(FontOf(textFont_));
}

// The contexts let go of the bitmaps before their owners free them. Only a font made by
// SelectTurtleFont is deleted, since a stock font is not this object's to delete.
Paper::~Paper() {
  paperDC_.SelectBitmap(nullptr);
  windowDC_.SelectBitmap(nullptr);
  if (ownFont_) HandleTable::Instance().Delete(textFont_);
}

void Paper::PrepareDC(DeviceContext& dc) {
  dc.SelectPen(pen_);
  dc.SetROP2(rop2_);
  dc.SetBkMode(kTransparent);
  dc.SetBkColor(background_);
  dc.SetTextColor(penColour_);
  dc.SetTextAlign(kTaUpdateCp);
}

bool Paper::MakePaper(int width, int height) {
  // The context must let go of the bitmap before reset frees it. Freeing it first means the old
  // and new papers are never held together.
  paperDC_.SelectBitmap(nullptr);
  paper_.reset();
  paper_ = CreateWithRetry([&] { return Bitmap::MakeColour(width, height, background_); });
  if (!paper_) return false;
  paperDC_.SelectBitmap(paper_.get());
  return true;
}

void Paper::SetPaperBitmap(std::unique_ptr<Bitmap> bitmap) {
  paperDC_.SelectBitmap(nullptr);
  paper_ = std::move(bitmap);
  if (paper_) paperDC_.SelectBitmap(paper_.get());
}

bool Paper::SizeWindowSurface(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (surface_ && surface_->width() == width && surface_->height() == height) return true;
  std::unique_ptr<Bitmap> fresh = CreateWithRetry([&] { return Bitmap::MakeColour(width, height, Rgb(255, 255, 255)); });
  // The old surface has not been touched yet, so after a failure it stays selected at its old
  // size.
  if (!fresh) return false;
  if (surface_) {
    DeviceContext copier(fresh.get());
    DeviceContext source;
    // GDI lets a bitmap be in one context at a time, so windowDC_ gives it up before source takes
    // it. Only the common top left part is copied: going from 300 by 200 to 400 by 150 that is 300
    // by 150, and the rest stays white.
    windowDC_.SelectBitmap(nullptr);
    source.SelectBitmap(surface_.get());
    copier.BitBlt(0, 0, std::min(width, surface_->width()), std::min(height, surface_->height()), source, 0, 0,
                  kSrcCopy);
    source.SelectBitmap(nullptr);
  }
  windowDC_.SelectBitmap(nullptr);
  surface_ = std::move(fresh);
  windowDC_.SelectBitmap(surface_.get());
  return true;
}

// Only the numbers change; the surface keeps its old picture until CopyPaperToWindow is called.
void Paper::SetScroll(int x, int y) {
  scrollX_ = x;
  scrollY_ = y;
}

// ---- The pen ------------------------------------------------------------------------

void Paper::MakePen() {
  // GDI's dashed styles work only for thin pens, so a width of 2 or more is drawn inside-frame.
  // penStyle_ is kept: a style 2 pen widened to 3 and set back to 1 is style 2 again.
  int style = penWidth_ < 2 ? penStyle_ : kInsideFrame;
  pen_ = Pen(style, penWidth_, penColour_);
  paperDC_.SelectPen(pen_);
  windowDC_.SelectPen(pen_);
  ++pensMade_;
}

void Paper::SetPenColour(uint32_t rgb) {
  // The matched colour is compared, so two RGB values that match the same colour need only one
  // pen.
  uint32_t matched = RgbToLogoColour(rgb);
  if (matched == penColour_) return;
  penColour_ = matched;
  MakePen();
  paperDC_.SetTextColor(penColour_);
  windowDC_.SetTextColor(penColour_);
}

void Paper::SetPenStyle(int pattern) {
  if (pattern < 0 || pattern > 4) return;
  int style = pattern == 0 ? kInsideFrame : pattern;
  if (style == penStyle_) return;
  penStyle_ = style;
  MakePen();
}

void Paper::SetPenWidth(int width) {
  if (width == penWidth_) return;
  penWidth_ = width;
  MakePen();
}

// The reverse pen inverts what lies under it, whatever the pen's colour: black over
// white, white over black, and a second stroke gives the first picture back.
void Paper::SetInvertPen() {
  if (rop2_ == kR2Not) return;
  rop2_ = kR2Not;
  paperDC_.SetROP2(rop2_);
  windowDC_.SetROP2(rop2_);
}

void Paper::SetCopyPen() {
  if (rop2_ == kR2CopyPen) return;
  rop2_ = kR2CopyPen;
  paperDC_.SetROP2(rop2_);
  windowDC_.SetROP2(rop2_);
}

// SetBackground only stores the colour. FillPaper uses it at once, but the contexts keep the
// former one until this or DrawTurtleText passes it on.
void Paper::ApplyBackground() {
  paperDC_.SetBkColor(background_);
  windowDC_.SetBkColor(background_);
}

// ---- Drawing ------------------------------------------------------------------------

void Paper::LineOn(DeviceContext& dc, int x1, int y1, int x2, int y2, bool endPixel) {
  // From (0, 0) to (5, 0) this draws pixels 0 to 4, and the extra step draws 5. A one-pixel pen
  // thus draws the end once, which matters when it inverts, and a line of no length still gives a
  // dot.
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
  // A line leaves its last pixel out; one more step to the left draws just that pixel.
  if (endPixel) dc.LineTo(x2 - 1, y2);
}

// The margin is half the pen width plus 2: a pen of width 5 reaches 4, so a line from (10, 7) to
// (20, 7) damages x 6 to 24 and y 3 to 11.
void Paper::DamageLine(int x1, int y1, int x2, int y2) {
  int reach = penWidth_ / 2 + 2;
  QRect r(QPoint(std::min(x1, x2) - reach, std::min(y1, y2) - reach),
          QPoint(std::max(x1, x2) + reach, std::max(y1, y2) + reach));
  AddWindowDamage(r);
}

void Paper::DrawLine(int x1, int y1, int x2, int y2, bool endPixel) {
  if (surface_) {
    LineOn(windowDC_, x1 - scrollX_, y1 - scrollY_, x2 - scrollX_, y2 - scrollY_, endPixel);
    DamageLine(x1 - scrollX_, y1 - scrollY_, x2 - scrollX_, y2 - scrollY_);
  }
  if (paper_) LineOn(paperDC_, x1, y1, x2, y2, endPixel);
}

void Paper::DrawLineClipped(int x1, int y1, int x2, int y2, bool endPixel, const Region& region) {
  if (surface_) {
    // The region is in area pixels, so the window needs a shifted copy. Each clip is removed right
    // after its line, which also drops one that ClipToRegion had set.
    Region moved = region;
    moved.Offset(-scrollX_, -scrollY_);
    windowDC_.SelectClipRgn(&moved);
    LineOn(windowDC_, x1 - scrollX_, y1 - scrollY_, x2 - scrollX_, y2 - scrollY_, endPixel);
    windowDC_.SelectClipRgn(nullptr);
    DamageLine(x1 - scrollX_, y1 - scrollY_, x2 - scrollX_, y2 - scrollY_);
  }
  if (paper_) {
    paperDC_.SelectClipRgn(&region);
    LineOn(paperDC_, x1, y1, x2, y2, endPixel);
    paperDC_.SelectClipRgn(nullptr);
  }
}

void Paper::FillPaper() {
  if (paper_) paperDC_.FillRect(RasterRect{0, 0, paper_->width(), paper_->height()}, Brush::Solid(background_));
}

uint32_t Paper::PixelColour(int x, int y) const {
  if (!paper_ || !paper_->Contains(x, y)) return kInvalidColour;
  return ColourValueOfRgb(paper_->Pixel(x, y));
}

void Paper::CopyPaperToWindow() {
  if (surface_) CopyPaperToWindow(QRect(0, 0, surface_->width(), surface_->height()));
}

void Paper::CopyPaperToWindow(const QRect& client) {
  if (!surface_ || !paper_ || client.isEmpty()) return;
  windowDC_.BitBlt(client.x(), client.y(), client.width(), client.height(), paperDC_, client.x() + scrollX_,
                   client.y() + scrollY_, kSrcCopy);
  AddWindowDamage(client);
}

void Paper::ClipToRegion(const Region* region, bool on) {
  // A null region counts as off. The clip lasts until it is removed, so a region given to
  // SelectTurtleFont must be given to DrawTurtleText too.
  if (on && region) {
    Region moved = *region;
    moved.Offset(-scrollX_, -scrollY_);
    windowDC_.SelectClipRgn(&moved);
    paperDC_.SelectClipRgn(region);
  } else {
    windowDC_.SelectClipRgn(nullptr);
    paperDC_.SelectClipRgn(nullptr);
  }
}

bool Paper::FloodArea(int x, int y, uint32_t colour, uint32_t border, int pattern, int mode, const Region* region) {
  if (!paper_) return false;
  Brush old = paperDC_.SelectBrush(PatternBrush(pattern, RgbToLogoColour(colour)));
  if (region) paperDC_.SelectClipRgn(region);
  // Mode 1 spreads until it meets the border colour; any other mode spreads over pixels of the
  // colour found at (x, y) just before the fill.
  bool done = mode == 1 ? paperDC_.ExtFloodFill(x, y, border, kFloodFillBorder)
                        : paperDC_.ExtFloodFill(x, y, paperDC_.GetPixel(x, y), kFloodFillSurface);
  if (region) paperDC_.SelectClipRgn(nullptr);
  paperDC_.SelectBrush(old);
  return done;
}

void Paper::DrawPolygonPoints(const std::vector<RasterPoint>& points, uint32_t colour, int pattern, bool outlineOnly,
                              const Region* region, bool paperOnly) {
  // Polyline uses the pen alone and does not join the last point to the first; Polygon closes the
  // figure and fills it with the brush.
  auto draw = [&](DeviceContext& dc, const std::vector<RasterPoint>& at) {
    if (outlineOnly) {
      dc.Polyline(at);
      return;
    }
    Brush old = dc.SelectBrush(PatternBrush(pattern, RgbToLogoColour(colour)));
    dc.Polygon(at);
    dc.SelectBrush(old);
  };
  if (region) paperDC_.SelectClipRgn(region);
  if (paper_) draw(paperDC_, points);
  if (region) paperDC_.SelectClipRgn(nullptr);
  // The empty test has to come before shifted[0] is read.
  if (paperOnly || !surface_ || points.empty()) return;
  std::vector<RasterPoint> shifted = points;
  int left = shifted[0].x, top = shifted[0].y, right = left, bottom = top;
  for (RasterPoint& p : shifted) {
    p.x -= scrollX_;
    p.y -= scrollY_;
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  if (region) ClipToRegion(region, true);
  draw(windowDC_, shifted);
  if (region) ClipToRegion(region, false);
  const int reach = penWidth_ / 2 + 2;
  AddWindowDamage(QRect(QPoint(left - reach, top - reach), QPoint(right + reach, bottom + reach)));
}

void Paper::DrawMonoBitmap(int x, int y, int sourceX, int sourceY, int width, int height, uint32_t colourValue,
                           const Bitmap& mono) {
  Bitmap* source = const_cast<Bitmap*>(&mono);
  DeviceContext sourceDC;
  if (!sourceDC.SelectBitmap(source)) return;
  const ColorRef colour = RgbToLogoColour(ColourForDevice(colourValue));
  for (DeviceContext* dc : {&windowDC_, &paperDC_}) {
    const bool window = dc == &windowDC_;
    if (window ? !surface_ : !paper_) continue;
    const int dx = window ? x - scrollX_ : x, dy = window ? y - scrollY_ : y;
    // When GDI copies a monochrome bitmap to a colour one, black pixels take the target's text
    // colour and white ones its background colour. The text colour is therefore changed for the
    // copy and then put back.
    ColorRef text = dc->SetTextColor(colour);
    dc->BitBlt(dx, dy, width, height, sourceDC, sourceX, sourceY, kSrcCopy);
    dc->SetTextColor(text);
    if (window) AddWindowDamage(QRect(dx, dy, width, height));
  }
  sourceDC.SelectBitmap(nullptr);
}

void Paper::DrawColourBitmap(int x, int y, int sourceX, int sourceY, int width, int height, const Bitmap& colour) {
  DeviceContext sourceDC;
  if (!sourceDC.SelectBitmap(const_cast<Bitmap*>(&colour))) return;
  if (surface_) {
    windowDC_.BitBlt(x - scrollX_, y - scrollY_, width, height, sourceDC, sourceX, sourceY, kSrcCopy);
    AddWindowDamage(QRect(x - scrollX_, y - scrollY_, width, height));
  }
  if (paper_) paperDC_.BitBlt(x, y, width, height, sourceDC, sourceX, sourceY, kSrcCopy);
  sourceDC.SelectBitmap(nullptr);
}

void Paper::SelectTurtleFont(int x, int y, const ByteString& face, int size, int angle, int weight, uint8_t charSet,
                             bool italic, bool opaque, bool baseline, const Region* region) {
  while (angle < 0) angle += 360;
  while (angle > 360) angle -= 360;
  uint16_t font = StockFont(StockFontKind::kSystem);
  if (!face.empty()) {
    LogFont request;
    // A negative height asks for that character height, not cell height. Angles go in tenths of a
    // degree, so 90 becomes 900.
    request.height = static_cast<int16_t>(-PointsToPixels(size));
    request.escapement = request.orientation = static_cast<int16_t>(angle * 10);
    request.weight = static_cast<int16_t>(weight);
    request.italic = italic ? 1 : 0;
    request.charSet = charSet;
    request.faceName = face;
    font = CreateFontIndirect(request);
  }
  // If the new handle equals the old one, deleting it would destroy the font about to be selected.
  // ownFont_ is false after a stock font or a failed creation, so neither is deleted later.
  if (ownFont_ && textFont_ != font) HandleTable::Instance().Delete(textFont_);
  textFont_ = font;
  ownFont_ = !face.empty() && font != 0;
  RasterFont raster = FontOf(textFont_);
  // The system font is turned too, so that text at any heading runs along it: at 90
  // downwards, at 270 upwards.
  if (face.empty() && angle % 360 != 0) raster = RasterFont(raster.face(), raster.height(), angle * 10);
  const int align = (baseline ? kTaBaseline : kTaTop | kTaLeft) | kTaUpdateCp;
  for (DeviceContext* dc : {&paperDC_, &windowDC_}) {
    dc->SelectFont(raster);
    dc->SetTextAlign(align);
    dc->SetBkMode(opaque ? kOpaque : kTransparent);
  }
  if (region) ClipToRegion(region, true);
  // DrawTurtleText starts at this position, so a line drawn in between would move the text.
  windowDC_.MoveTo(x - scrollX_, y - scrollY_);
  paperDC_.MoveTo(x, y);
}

void Paper::DrawTurtleText(const ByteString& text, const Region* region) {
  if (!text.empty()) {
    if (surface_) {
      RasterPoint start = windowDC_.CurrentPosition();
      windowDC_.SetBkColor(background_);
      // With kTaUpdateCp the 0, 0 is ignored: text starts at the current position and moves it on,
      // so a second call continues the first. That is why start is read beforehand.
      windowDC_.TextOut(0, 0, text);
      // Turned text can reach any way from its start; the damage covers that reach.
      TextMetrics metrics = windowDC_.GetTextMetrics();
      TextExtent extent = windowDC_.GetTextExtent(text);
      // Text 60 wide in a font 16 high reaches 78, giving a square of 156 pixels around the start.
      const int reach = extent.width + metrics.height + 2;
      AddWindowDamage(QRect(start.x - reach, start.y - reach, 2 * reach, 2 * reach));
    }
    if (paper_) {
      paperDC_.SetBkColor(background_);
      paperDC_.TextOut(0, 0, text);
    }
  }
  // This runs for empty text too, so the clip from SelectTurtleFont does not stay behind.
  if (region) ClipToRegion(region, false);
}

void Paper::MeasureTurtleText(const ByteString& face, int size, int weight, uint8_t charSet, bool italic,
                              const ByteString& text, int& width, int& height, int& ascent, int& externalLeading) {
  // Selecting a font moves both current positions, so they are saved and put back. The font is
  // not: the measured one stays selected at angle 0, and turned text needs SelectTurtleFont again.
  const RasterPoint window = windowDC_.CurrentPosition(), paper = paperDC_.CurrentPosition();
  // The opaque and baseline settings in force are passed back in so that they survive. GDI's
  // baseline flag shares a bit with the bottom flag, hence the comparison with the whole value.
  SelectTurtleFont(0, 0, face, size, 0, weight, charSet, italic, paperDC_.BkMode() == kOpaque,
                   (paperDC_.GetTextAlign() & kTaBaseline) == kTaBaseline, nullptr);
  windowDC_.MoveTo(window.x, window.y);
  paperDC_.MoveTo(paper.x, paper.y);
  TextExtent extent = windowDC_.GetTextExtent(text);
  TextMetrics metrics = windowDC_.GetTextMetrics();
  width = extent.width;
  height = extent.height;
  ascent = metrics.ascent;
  externalLeading = metrics.externalLeading;
}

QRect Paper::TakeWindowDamage() {
  QRect r = damage_;
  damage_ = QRect();
  return r;
}

void Paper::AddWindowDamage(const QRect& client) {
  if (!surface_) return;
  // Damage wholly off the surface adds nothing. The union is a bounding box: x 0 to 9 and x 90 to
  // 99 give 0 to 99.
  QRect r = client & QRect(0, 0, surface_->width(), surface_->height());
  if (!r.isEmpty()) damage_ |= r;
}

}  // namespace tav
