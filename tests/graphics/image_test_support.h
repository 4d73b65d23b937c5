#pragma once
// Phases with known pixels for the image tests: pictures written as rows of characters
// ('.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'y' light grey, '4' the basic red
// 0xBF0000), and masks whose 'o' pixels are transparent.

#include <algorithm>
#include <memory>
#include <string>

#include "core/data/image_phases.h"
#include "core/data/image_words.h"
#include "core/heap/roots.h"
#include "frame/basic_colors.h"
#include "platform/raster/raster_bitmap.h"

namespace tav::testing {

inline ColorRef ColourOfChar(char c) {
  switch (c) {
    case '#': return Rgb(0, 0, 0);
    case 'r': return Rgb(255, 0, 0);
    case 'g': return Rgb(0, 255, 0);
    case 'b': return Rgb(0, 0, 255);
    case 'y': return BasicColors[7];
    case '4': return BasicColors[4];
    default: return Rgb(255, 255, 255);
  }
}

inline char CharOfColour(ColorRef c) {
  for (char ch : std::string("#rgby4.")) if (ColourOfChar(ch) == (c & 0xFFFFFF)) return ch;
  return '?';
}

inline int PictureWidth(const std::string& p) { return static_cast<int>(p.find('|') == std::string::npos ? p.size() : p.find('|')); }
inline int PictureHeight(const std::string& p) { return static_cast<int>(std::count(p.begin(), p.end(), '|')) + 1; }

inline std::unique_ptr<Bitmap> PictureBitmap(const std::string& p) {
  auto b = Bitmap::MakeColour(PictureWidth(p), PictureHeight(p));
  int x = 0, y = 0;
  for (char c : p) {
    if (c == '|') { ++y; x = 0; continue; }
    b->SetPixel(x++, y, ColourOfChar(c));
  }
  return b;
}

inline std::unique_ptr<Bitmap> MaskBitmap(const std::string& p) {
  auto m = Bitmap::MakeMono(PictureWidth(p), PictureHeight(p));
  int x = 0, y = 0;
  for (char c : p) {
    if (c == '|') { ++y; x = 0; continue; }
    m->SetPixelIndex(x++, y, c == 'o');
  }
  return m;
}

inline std::string PictureOf(const Bitmap& b, int left = 0, int top = 0, int width = -1, int height = -1) {
  if (width < 0) width = b.width();
  if (height < 0) height = b.height();
  std::string out;
  for (int y = top; y < top + height; ++y) {
    if (y > top) out += '|';
    for (int x = left; x < left + width; ++x) out += CharOfColour(b.Pixel(x, y));
  }
  return out;
}

inline std::string MaskOf(const Bitmap& m) {
  std::string out;
  for (int y = 0; y < m.height(); ++y) {
    if (y) out += '|';
    for (int x = 0; x < m.width(); ++x) out += m.PixelIndex(x, y) ? 'o' : '.';
  }
  return out;
}

// A phase of the picture; the mask's 'o' pixels are transparent (and made black in the
// picture, as every phase keeps them); an empty mask text gives an opaque phase.
// Allocates.
inline Value TestPhase(const std::string& picture, const std::string& mask = "", int hotX = 0, int hotY = 0) {
  auto colour = PictureBitmap(picture);
  std::unique_ptr<Bitmap> m;
  if (!mask.empty()) {
    m = MaskBitmap(mask);
    for (int y = 0; y < colour->height(); ++y)
      for (int x = 0; x < colour->width(); ++x)
        if (m->PixelIndex(x, y)) colour->SetPixel(x, y, Rgb(0, 0, 0));
  }
  const int w = colour->width(), h = colour->height();
  return MakePhase(std::move(colour), std::move(m), hotX, hotY, w, h);
}

}  // namespace tav::testing
