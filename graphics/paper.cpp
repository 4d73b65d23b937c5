#include "graphics/paper.h"

#include <algorithm>

#include "core/graphic_objects.h"
#include "graphics/logo_colour.h"

namespace tav {

Paper::Paper() : penColour_(RgbToLogoColour(Rgb(0, 0, 0))), background_(Rgb(255, 255, 255)) {
  MakePen();
  pensMade_ = 0;
  PrepareDC(paperDC_);
  PrepareDC(windowDC_);
}

Paper::~Paper() {
  paperDC_.SelectBitmap(nullptr);
  windowDC_.SelectBitmap(nullptr);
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
  paperDC_.SelectBitmap(nullptr);
  paper_.reset();
  paper_ = CreateCompatibleBitmapRetry(width, height);
  if (!paper_) return false;
  paperDC_.SelectBitmap(paper_.get());
  return true;
}

bool Paper::SizeWindowSurface(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (surface_ && surface_->width() == width && surface_->height() == height) return true;
  std::unique_ptr<Bitmap> fresh = CreateCompatibleBitmapRetry(width, height);
  if (!fresh) return false;
  fresh->Fill(Rgb(255, 255, 255));
  if (surface_) {
    DeviceContext copier(fresh.get());
    DeviceContext source;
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

void Paper::SetScroll(int x, int y) {
  scrollX_ = x;
  scrollY_ = y;
}

// ---- The pen ------------------------------------------------------------------------

void Paper::MakePen() {
  int style = penWidth_ < 2 ? penStyle_ : kInsideFrame;
  pen_ = Pen(style, penWidth_, penColour_);
  paperDC_.SelectPen(pen_);
  windowDC_.SelectPen(pen_);
  ++pensMade_;
}

void Paper::SetPenColour(uint32_t rgb) {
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

void Paper::SetXorPen() {
  if (rop2_ == kR2XorPen) return;
  rop2_ = kR2XorPen;
  paperDC_.SetROP2(rop2_);
  windowDC_.SetROP2(rop2_);
}

void Paper::SetCopyPen() {
  if (rop2_ == kR2CopyPen) return;
  rop2_ = kR2CopyPen;
  paperDC_.SetROP2(rop2_);
  windowDC_.SetROP2(rop2_);
}

void Paper::ApplyBackground() {
  paperDC_.SetBkColor(background_);
  windowDC_.SetBkColor(background_);
}

// ---- Drawing ------------------------------------------------------------------------

void Paper::LineOn(DeviceContext& dc, int x1, int y1, int x2, int y2, bool endPixel) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
  // A line leaves its last pixel out; one more step to the left draws just that pixel.
  if (endPixel) dc.LineTo(x2 - 1, y2);
}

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

QRect Paper::TakeWindowDamage() {
  QRect r = damage_;
  damage_ = QRect();
  return r;
}

void Paper::AddWindowDamage(const QRect& client) {
  if (!surface_) return;
  QRect r = client & QRect(0, 0, surface_->width(), surface_->height());
  if (!r.isEmpty()) damage_ |= r;
}

}  // namespace tav
