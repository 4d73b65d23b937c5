/*
 * Turns a picture into the two one-bit planes of a cursor. MarkColour picks out the white, light
 * grey and black pixels into a plane each, and MakeCursorFromBitmaps then combines these planes
 * with raster operations into the AND and XOR planes. The order of those operations counts, since
 * each works on what the one before it left.
 */
#include "graphics/image_cursor.h"

#include <algorithm>

#include "core/heap/graphic_objects.h"
#include "graphics/logo_colour.h"
#include "platform/metrics.h"
#include "platform/raster/raster_device.h"

namespace tav {
namespace {

constexpr int kLightGrey = 7;

// plane := 1 where the picture (shrunk to the plane when larger) has the colour.
void MarkColour(Bitmap& plane, const Bitmap& picture, ColorRef colour, int width, int height) {
  DeviceContext target(&plane), source(const_cast<Bitmap*>(&picture));
  // A copy from colour to one bit gives 1 for pixels equal to the source's background colour and 0
  // for the others, so this line chooses the colour that is tested for.
  source.SetBkColor(colour);
  target.StretchBlt(0, 0, width, height, source, 0, 0, picture.width(), picture.height(), kSrcCopy);
}

// With a cursor 32 wide, spot 40 of a picture 64 wide becomes 40 * 32 / 64 = 20.
int Scaled(int value, int size, int picture) { return picture > size ? value * size / picture : value; }

}  // namespace

CursorPlanes MakeCursorFromBitmaps(int hotX, int hotY, const Bitmap& colour, const Bitmap* mask) {
  CursorPlanes out;
  const int cw = platform::metrics::kCursorWidth, ch = platform::metrics::kCursorHeight;
  std::unique_ptr<Bitmap> white = CreateBitmapRetry(cw, ch, 1);
  std::unique_ptr<Bitmap> andPlane = CreateBitmapRetry(cw, ch, 1);
  std::unique_ptr<Bitmap> xorPlane = CreateBitmapRetry(cw, ch, 1);
  if (!white || !andPlane || !xorPlane) return out;
  const int width = std::min(colour.width(), cw), height = std::min(colour.height(), ch);
  MarkColour(*white, colour, Rgb(255, 255, 255), width, height);
  MarkColour(*xorPlane, colour, BasicColourRgb(kLightGrey), width, height);
  MarkColour(*andPlane, colour, Rgb(0, 0, 0), width, height);
  {
    DeviceContext a(andPlane.get()), x(xorPlane.get()), w(white.get());
    x.BitBlt(0, 0, cw, ch, w, 0, 0, kSrcPaint);
    // White joins black before the inversion below, so that both end as 0 in the AND plane; white
    // then differs from black only by its 1 in the XOR plane.
    a.BitBlt(0, 0, cw, ch, w, 0, 0, kSrcPaint);
    a.PatBlt(0, 0, cw, ch, kDstInvert);
    if (mask != nullptr) {
      DeviceContext m(const_cast<Bitmap*>(mask));
      const int mw = std::min(mask->width(), cw), mh = std::min(mask->height(), ch);
      a.StretchBlt(0, 0, mw, mh, m, 0, 0, mask->width(), mask->height(), kSrcInvert);
    }
  }
  out.andPlane = std::move(andPlane);
  out.xorPlane = std::move(xorPlane);
  out.hotX = Scaled(hotX, cw, colour.width());
  out.hotY = Scaled(hotY, ch, colour.height());
  return out;
}

}  // namespace tav
