#pragma once
// DeviceContext: drawing onto a bitmap as the system's device contexts draw, our stand-in
// for the display, memory and printer-band contexts. What it keeps invariant:
// - Coordinates handed in are logical; the mapping turns them into device pixels of the
//   selected bitmap. Regions and the brush origin are in device pixels.
// - Every pixel is written through one RasterTarget clipped to the bitmap and the clip
//   region; colour pixels keep alpha 0xFF.
// - Pens, brushes, fonts, palettes and clip regions are selected by value: the context keeps
//   a copy, so the caller may delete its handle at once.
// - One-pixel lines, rectangles, flood fills and blits are our own code; QPainter (without
//   antialiasing) only works out which pixels wide pens, ellipses, polygons and text cover.
// - Lines leave out their last pixel; rectangles and ellipses exclude their right and bottom
//   edges; pens, brushes and flood fills combine with the destination by the binary
//   operation (ROP2); text, SetPixel and FillRect do not.
// - Palette-index colours take the entry of the selected palette (black without one);
//   palette-relative colours are drawn as their RGB: the display is direct-colour.
// Calls that cannot draw (no bitmap, an indexed bitmap, nothing visible) draw nothing; the
// ones that report success then answer false. Text needs the QGuiApplication (fonts); all
// else works without one.

#include <optional>
#include <vector>

#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"
#include "platform/raster/raster_blit.h"
#include "platform/raster/raster_brush.h"
#include "platform/raster/raster_fill.h"
#include "platform/raster_font.h"
#include "platform/raster/raster_mapping.h"
#include "platform/raster/raster_palette.h"
#include "platform/raster/raster_region.h"
#include "platform/raster/raster_rop.h"

namespace tav {

class LineWalk;

class Coverage;
class RasterTarget;

enum BkMode : int { kTransparent = 1, kOpaque = 2 };
enum PolyFillMode : int { kAlternate = 1, kWinding = 2 };
enum TextAlign : int {
  kTaLeft = 0, kTaTop = 0, kTaNoUpdateCp = 0, kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6,
  kTaBottom = 8, kTaBaseline = 24
};

struct TextExtent {
  int width = 0, height = 0;
  friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

class DeviceContext final : public BitmapHolder {
 public:
  // The system's defaults: black one-pixel pen, white brush, system font, black text on an
  // opaque white background, copy-pen mode, black-on-white stretching, alternate filling,
  // top-left alignment, text mapping, no clip region.
  DeviceContext();
  explicit DeviceContext(Bitmap* bitmap);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  // The device contexts that exist now, for the programs' diagnostics.
  static size_t LiveCount();

  // Objects. A bitmap selected into another context is refused (false); nullptr deselects.
  bool SelectBitmap(Bitmap* bitmap);
  Bitmap* bitmap() const { return bitmap_; }
  Pen SelectPen(const Pen& pen);
  const Pen& pen() const { return pen_; }
  Brush SelectBrush(const Brush& brush);
  const Brush& brush() const { return brush_; }
  RasterFont SelectFont(const RasterFont& font);
  const RasterFont& font() const { return font_; }
  // nullptr selects none.
  void SelectPalette(const Palette* palette);
  const Palette* palette() const { return palette_ ? &*palette_ : nullptr; }

  // Attributes; each setter answers the previous value.
  ColorRef SetTextColor(ColorRef colour);
  ColorRef TextColor() const { return textColour_; }
  ColorRef SetBkColor(ColorRef colour);
  ColorRef BkColor() const { return bkColour_; }
  int SetBkMode(int mode);  // kTransparent or kOpaque; others change nothing and answer 0
  int BkMode() const { return bkMode_; }
  int SetROP2(int rop2);    // 1..16; others change nothing and answer 0
  int ROP2() const { return rop2_; }
  int SetStretchBltMode(int mode);
  int StretchBltMode() const { return stretchMode_; }
  int SetPolyFillMode(int mode);
  int PolyFillMode() const { return polyFillMode_; }
  int SetTextAlign(int align);
  int GetTextAlign() const { return textAlign_; }
  RasterPoint SetBrushOrg(int x, int y);
  RasterPoint BrushOrg() const { return brushOrg_; }
  void SetDeviceCaps(const DeviceCaps& caps) { caps_ = caps; }
  const DeviceCaps& caps() const { return caps_; }
  // The colour a value draws as here (palette forms resolved).
  ColorRef ResolveColour(ColorRef colour) const;

  // Mapping.
  int SetMapMode(int mode) { return mapping_.SetMode(mode, caps_); }
  int MapMode() const { return mapping_.mode(); }
  bool SetWindowExt(int x, int y) { return mapping_.SetWindowExt(x, y, caps_); }
  bool SetViewportExt(int x, int y) { return mapping_.SetViewportExt(x, y, caps_); }
  void SetWindowOrg(int x, int y) { mapping_.SetWindowOrg(x, y); }
  void SetViewportOrg(int x, int y) { mapping_.SetViewportOrg(x, y); }
  void OffsetViewportOrg(int dx, int dy);
  const Mapping& mapping() const { return mapping_; }
  RasterPoint LPtoDP(RasterPoint logical) const { return mapping_.ToDevice(logical); }
  RasterPoint DPtoLP(RasterPoint device) const { return mapping_.ToLogical(device); }

  // Clipping. SelectClipRgn takes a copy of the region (nullptr removes clipping); the
  // rectangle forms take logical rectangles. Each answers the clip's complexity.
  int SelectClipRgn(const Region* region);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  const Region* ClipRegion() const { return clip_ ? &*clip_ : nullptr; }
  // The visible part's bounding box in logical units.
  RasterRect GetClipBox() const;
  bool PtVisible(int x, int y) const;

  // Lines and shapes.
  RasterPoint MoveTo(int x, int y);  // answers the previous position
  RasterPoint CurrentPosition() const { return position_; }
  bool LineTo(int x, int y);
  bool Polyline(const std::vector<RasterPoint>& points);
  bool Polygon(const std::vector<RasterPoint>& points);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Ellipse(int left, int top, int right, int bottom);
  bool FillRect(const RasterRect& rect, const Brush& brush);

  // Blits; the ternary operation is a full 32-bit code (kSrcCopy and so on).
  bool PatBlt(int x, int y, int width, int height, uint32_t rop);
  bool BitBlt(int x, int y, int width, int height, const DeviceContext& source, int sourceX, int sourceY,
              uint32_t rop);
  bool StretchBlt(int x, int y, int width, int height, const DeviceContext& source, int sourceX, int sourceY,
                  int sourceWidth, int sourceHeight, uint32_t rop);

  // Pixels. SetPixel answers the colour written, or kInvalidColour where nothing is visible.
  ColorRef SetPixel(int x, int y, ColorRef colour);
  ColorRef GetPixel(int x, int y) const;
  bool ExtFloodFill(int x, int y, ColorRef colour, int type);
  bool FloodFill(int x, int y, ColorRef border) { return ExtFloodFill(x, y, border, kFloodFillBorder); }

  // Text in the program's code page.
  bool TextOut(int x, int y, const ByteString& text);
  TextExtent GetTextExtent(const ByteString& text) const;
  TextMetrics GetTextMetrics() const;

 private:
  void ForgetBitmap(Bitmap* bitmap) override;
  void UpdateClipRects();
  bool PtVisibleDevice(RasterPoint device) const;
  std::optional<RasterTarget> Target() const;
  ResolveColours Colours() const;
  PatternSource BrushPattern(const Brush& brush) const;
  PatternSource PenPattern() const;
  Rop3Row Rop2Kernel() const;
  int DevicePenWidth() const;
  RasterRect DeviceRect(int left, int top, int right, int bottom) const;
  void CosmeticLine(RasterTarget& target, RasterPoint from, RasterPoint to);
  // The steps [first, end) of a line of one pen colour throughout, a run at a time.
  void SolidLine(RasterTarget& target, const LineWalk& walk, int64_t first, int64_t end, const PatternSource& ink);
  void WideStroke(RasterTarget& target, const std::vector<RasterPoint>& devicePoints, bool closed);
  void PaintCoverage(RasterTarget& target, const Coverage& coverage, const PatternSource& pattern, Rop3Row kernel);
  void DrawOutline(RasterTarget& target, const std::vector<RasterPoint>& devicePoints, bool closed);
  // The device form of a blit from the source with the ternary table index.
  BlitRequest RequestOf(int x, int y, int width, int height, const DeviceContext& source, int sourceX, int sourceY,
                        int sourceWidth, int sourceHeight, uint8_t index) const;
  friend void BlitThroughMask(DeviceContext& target, int x, int y, int width, int height,
                              const DeviceContext& colourDC, DeviceContext& maskDC, Bitmap* mask, uint32_t colourRop);

  Bitmap* bitmap_ = nullptr;
  Pen pen_;
  Brush brush_;
  RasterFont font_;
  std::optional<Palette> palette_;
  ColorRef textColour_ = Rgb(0, 0, 0);
  ColorRef bkColour_ = Rgb(255, 255, 255);
  int bkMode_ = kOpaque;
  int rop2_ = kR2CopyPen;
  int stretchMode_ = kBlackOnWhite;
  int polyFillMode_ = kAlternate;
  int textAlign_ = kTaLeft | kTaTop;
  RasterPoint brushOrg_;
  RasterPoint position_;
  int64_t styleOffset_ = 0;  // pixels of the pen's dash pattern used since the last move
  DeviceCaps caps_;
  Mapping mapping_;
  std::optional<Region> clip_;
  std::vector<RasterRect> clipRects_;
};

// A picture drawn through its mask: the monochrome mask in `maskDC` ANDed onto the target
// (its 0 bits black, its 1 bits white, whatever the target's colours), then the colour
// picture of `colourDC` by `colourRop` (kSrcPaint, kSrcInvert). Without a mask, or when
// `maskDC` cannot take it, the colour picture is copied. `maskDC` is left without a bitmap.
void BlitThroughMask(DeviceContext& target, int x, int y, int width, int height, const DeviceContext& colourDC,
                     DeviceContext& maskDC, Bitmap* mask, uint32_t colourRop);

}  // namespace tav
