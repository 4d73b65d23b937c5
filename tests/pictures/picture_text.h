#pragma once
// Pictures written as text for the tests of the image operations: rows separated by '|',
// one character a pixel: '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'd' dark grey
// (0x808080), 'y' light grey (0xC0C0C0), 'k' a colour that is no basic one (10, 20, 30)
// are opaque; 'o' is transparent with black under
// it, 'O' transparent with white under it, 'R' transparent with red under it. A picture
// that holds a transparent pixel, or is asked for one, has a mask.

#include <algorithm>
#include <string>

#include "graphics/pictures/picture_canvas.h"
#include "graphics/pictures/picture_painting.h"

namespace tav::picture_test {

inline ColorRef TextColour(char c) {
  switch (c) {
    case '#': case 'o': return Rgb(0, 0, 0);
    case 'r': case 'R': return Rgb(255, 0, 0);
    case 'g': return Rgb(0, 255, 0);
    case 'b': return Rgb(0, 0, 255);
    case 'd': return Rgb(0x80, 0x80, 0x80);
    case 'y': return Rgb(0xC0, 0xC0, 0xC0);
    case 'k': return Rgb(10, 20, 30);
    default: return Rgb(255, 255, 255);
  }
}

inline bool TextTransparent(char c) { return c == 'o' || c == 'O' || c == 'R'; }

inline char CharOf(ColorRef rgb, bool transparent) {
  for (char c : std::string(transparent ? "oOR" : ".#rgbdyk"))
    if (TextColour(c) == rgb) return c;
  return '?';
}

inline Picture Pic(const std::string& text, bool mask = false, int hotX = 0, int hotY = 0) {
  Picture p;
  p.width = static_cast<int>(text.find('|') == std::string::npos ? text.size() : text.find('|'));
  p.height = static_cast<int>(std::count(text.begin(), text.end(), '|')) + 1;
  p.hotX = hotX;
  p.hotY = hotY;
  p.colour = Bitmap::MakeColour(p.width, p.height);
  if (mask || text.find_first_of("oOR") != std::string::npos) p.mask = Bitmap::MakeMono(p.width, p.height);
  int x = 0, y = 0;
  for (char c : text) {
    if (c == '|') {
      ++y, x = 0;
      continue;
    }
    p.colour->SetPixel(x, y, TextColour(c));
    if (p.mask) SetMaskBit(*p.mask, x, y, TextTransparent(c));
    ++x;
  }
  return p;
}

inline std::string Text(const PictureView& v) {
  PictureReader in(v);
  std::string out;
  for (int y = 0; y < in.height(); ++y) {
    if (y) out += '|';
    for (int x = 0; x < in.width(); ++x) out += CharOf(ColourOfPixel(in.Pixel(x, y)), in.Transparent(x, y));
  }
  return out;
}
inline std::string Text(const Picture& p) { return Text(p.View()); }

inline PaintColour Opaque(char c) { return {TextColour(c), false}; }
inline PaintColour Clear(char c) { return {TextColour(c), true}; }

}  // namespace tav::picture_test
