#pragma once
// Blits from one bitmap onto a raster target, stretched or not. Source pixels are first put
// into the target's form:
// - colour onto colour as they are; indexed through their table;
// - monochrome onto colour: bit 0 becomes the target context's text colour, 1 its background;
// - colour onto monochrome: pixels of the source context's background colour become 1 (white),
//   all others 0;
// - monochrome onto monochrome as they are.
// A stretch maps each target pixel to source pixels by their centres; when it shrinks, the
// AND and OR modes combine all the source pixels that fall on one target pixel (keeping black,
// respectively white), colour-on-colour and halftone keep one of them. A negative width or
// height mirrors. Target pixels whose source lies outside the source bitmap stay as they are.

#include <cstdint>
#include <memory>

#include "platform/raster/raster_bitmap.h"
#include "platform/raster/raster_rect.h"
#include "platform/raster/raster_target.h"

namespace tav {

enum StretchMode : int { kBlackOnWhite = 1, kWhiteOnBlack = 2, kColorOnColor = 3, kHalftone = 4 };

struct BlitRequest {
  int x = 0, y = 0, width = 0, height = 0;                    // target device rectangle
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;  // source device rectangle
  uint8_t rop = 0xCC;                                          // ternary table
  int stretchMode = kBlackOnWhite;
  ColorRef sourceBackground = Rgb(255, 255, 255);             // of the source context
  ResolveColours targetColours;                               // of the target context
  const PatternSource* pattern = nullptr;                     // needed when the table uses it
};

// The source must not be the target's bitmap (copy it first: CopyOfRect).
void Blit(RasterTarget& target, const Bitmap& source, const BlitRequest& request);
// Blit(target, first, firstRequest) and then Blit(target, second, secondRequest), in one
// pass over the rows when both are blits of their sources' size onto the same target pixels
// and neither uses a pattern (a picture through its mask). Neither source may be the
// target's bitmap.
void BlitTwice(RasterTarget& target, const Bitmap& first, const BlitRequest& firstRequest, const Bitmap& second,
               const BlitRequest& secondRequest);
// A new bitmap of the source's kind holding the part of it under the rectangle (cut to it).
std::unique_ptr<Bitmap> CopyOfRect(const Bitmap& source, const RasterRect& rect, int* offsetX, int* offsetY);

}  // namespace tav
