#pragma once
// Drawing characters of the fixed font into character cells of an RGB32 image. Each of
// the 256 bytes of the code page has a one-bit glyph mask of one cell, rendered once per
// scale without antialiasing; a cell is drawn as its background colour with the glyph's
// pixels in the text colour. So every cell of a grid window looks the same wherever it
// stands, and nothing drifts with the font's own advances.

#include <QImage>
#include <cstdint>

namespace tav::platform {

// Draws `count` characters from `chars` in consecutive cells, the first with its top-left
// corner at device pixel (x, y); cells outside the image are clipped. Colours are
// 0x00RRGGBB.
void DrawFixedCells(QImage& target, int x, int y, const uint8_t* chars, int count, uint32_t text,
                    uint32_t back, int scale);

// Fills a rectangle of device pixels with a colour (0x00RRGGBB), clipped to the image.
void FillDeviceRect(QImage& target, const QRect& rect, uint32_t colour);

}  // namespace tav::platform
