#pragma once
// Paper: the two surfaces a turtle draws on and the pen they share.
//
// - The paper is an off-screen bitmap of the whole drawing area; it holds the pen drawing
//   and never a turtle (turtles are composed over it on the way to the window).
// - The window surface holds what the graphics window shows: its client area, whose top
//   left is the area pixel at the scroll position. Drawing goes onto both at the same
//   place (less the scroll position on the window), so a line is seen at once without a
//   recomposition.
//
// Both device contexts draw in transparent mode with the same pen, raster operation,
// text colour and background colour. A setter asked for the value already in force
// changes nothing. The pixels changed on the window surface are gathered as one bounding
// rectangle that the window takes to show them.
//
// Coordinates are area pixels unless said otherwise. Nothing here touches the heap.

#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"
#include "platform/raster/raster_device.h"
#include "platform/raster/raster_region.h"

namespace tav {

// Pen styles kept in the cache: pattern 0 draws solid inside the frame.
inline constexpr int kInsideFrame = 6;

class Paper {
 public:
  Paper();
  ~Paper();
  Paper(const Paper&) = delete;
  Paper& operator=(const Paper&) = delete;

  // A new paper of the size, clean (in the background colour); the old paper goes first.
  // False when no bitmap of that size can be made even after a collection (the old one
  // is gone).
  bool MakePaper(int width, int height);
  // The bitmap (a colour one) becomes the paper; the old paper goes.
  void SetPaperBitmap(std::unique_ptr<Bitmap> bitmap);
  Bitmap* PaperBitmap() const { return paper_.get(); }
  DeviceContext& PaperDC() { return paperDC_; }
  int Width() const { return paper_ ? paper_->width() : 0; }
  int Height() const { return paper_ ? paper_->height() : 0; }

  // The window surface follows the client size; what it showed stays where it was.
  // False when no surface of that size can be made (nothing is then drawn on the window).
  bool SizeWindowSurface(int width, int height);
  Bitmap* WindowSurface() const { return surface_.get(); }
  DeviceContext& WindowDC() { return windowDC_; }
  void SetScroll(int x, int y);
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }

  // The pen. The colour is a colour value as RgbToLogoColour matches it.
  void SetPenColour(uint32_t rgb);
  void SetPenStyle(int pattern);  // patterns above 4 are ignored
  void SetPenWidth(int width);
  void SetInvertPen();
  void SetCopyPen();
  uint32_t PenColour() const { return penColour_; }
  int PenWidth() const { return penWidth_; }
  int PenStyle() const { return penStyle_; }
  int RasterOperation() const { return rop2_; }
  // How many pens were made, for tests of the cache.
  int PensMade() const { return pensMade_; }
  // Makes the next pen request make a new pen whatever its colour.
  void ForgetPenColour(uint32_t value) { penColour_ = value; }

  // The matched background colour that clearing fills with.
  void SetBackground(uint32_t colour) { background_ = colour; }
  uint32_t Background() const { return background_; }
  // Makes it the background colour of both device contexts (text is backed with it).
  void ApplyBackground();

  // A line from (x1, y1) to (x2, y2); the end pixel too when asked.
  void DrawLine(int x1, int y1, int x2, int y2, bool endPixel);
  // The same, clipped to the region (area pixels).
  void DrawLineClipped(int x1, int y1, int x2, int y2, bool endPixel, const Region& region);

  // Fills the whole paper with the background colour (the window is left alone).
  void FillPaper();
  // The paper's pixel as a colour value (0x01000000 + n for a basic colour).
  uint32_t PixelColour(int x, int y) const;
  // Copies the paper from the scroll position to the window's top left.
  void CopyPaperToWindow();
  // Copies the paper's part under the client rectangle (client coordinates).
  void CopyPaperToWindow(const QRect& client);

  // Clips the window (the region moved by minus the scroll position) and the paper to
  // the region; off removes both clips.
  void ClipToRegion(const Region* region, bool on);

  // On the paper only: a brush of the colour (a hatch for patterns 1..6, else solid)
  // fills outwards from the point up to the border colour (mode 1), or the connected
  // area of the colour the point has now (mode 0); clipped to the region when given.
  // The caller recomposes the window.
  bool FloodArea(int x, int y, uint32_t colour, uint32_t border, int pattern, int mode, const Region* region);
  // A polyline (outline only) or a polygon filled with the brush of the colour and
  // pattern and outlined with the pen, on the paper and, unless `paperOnly`, the window.
  void DrawPolygonPoints(const std::vector<RasterPoint>& points, uint32_t colour, int pattern, bool outlineOnly,
                         const Region* region, bool paperOnly);
  // A rectangle of a monochrome bitmap at (x, y): its black pixels in the colour, its
  // white ones in the background colour of the device contexts.
  void DrawMonoBitmap(int x, int y, int sourceX, int sourceY, int width, int height, uint32_t colourValue,
                      const Bitmap& mono);
  // A rectangle of a colour bitmap copied to (x, y) as it is.
  void DrawColourBitmap(int x, int y, int sourceX, int sourceY, int width, int height, const Bitmap& colour);

  // Turtle text. The angle is brought into 0..360; an empty face is the system font.
  void SelectTurtleFont(int x, int y, const ByteString& face, int size, int angle, int weight, uint8_t charSet,
                        bool italic, bool opaque, bool baseline, const Region* region);
  void DrawTurtleText(const ByteString& text, const Region* region);
  void MeasureTurtleText(const ByteString& face, int size, int weight, uint8_t charSet, bool italic,
                         const ByteString& text, int& width, int& height, int& ascent, int& externalLeading);
  // The font handle selected for turtle text, and whether it was made here.
  uint16_t TextFont() const { return textFont_; }
  bool OwnFont() const { return ownFont_; }

  // The window pixels changed since the last call (client coordinates), then empty.
  QRect TakeWindowDamage();
  void AddWindowDamage(const QRect& client);

 private:
  void MakePen();
  void PrepareDC(DeviceContext& dc);
  void LineOn(DeviceContext& dc, int x1, int y1, int x2, int y2, bool endPixel);
  void DamageLine(int x1, int y1, int x2, int y2);

  std::unique_ptr<Bitmap> paper_;
  std::unique_ptr<Bitmap> surface_;
  DeviceContext paperDC_;
  DeviceContext windowDC_;
  int scrollX_ = 0, scrollY_ = 0;
  uint32_t penColour_;
  int penWidth_ = 1;
  int penStyle_ = kInsideFrame;
  int rop2_ = kR2CopyPen;
  uint32_t background_;
  Pen pen_;
  int pensMade_ = 0;
  uint16_t textFont_ = 0;
  bool ownFont_ = false;
  QRect damage_;
};

}  // namespace tav
