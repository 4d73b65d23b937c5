/*
 * Turns rows of characters into a working phase and bitmaps back into rows, so a test can state a
 * picture before and after drawing as text. SetPhase and Slot take their colours from PixelOfChar,
 * while transparency travels apart from the colour, as a mask bit or a flag. Rows joins the two
 * again into one character.
 */
#pragma once
// Small phases written as text for the drawing tests, one character a pixel:
// '.' white, '#' black, 'r' red, 'b' blue (opaque), 'o' transparent white, 'x'
// transparent black; a pixel of any other colour reads as '?'.

#include <string>
#include <vector>

#include "imageeditor/document/image_document.h"
#include "imageeditor/tools/drawing_tools.h"

namespace tav::paint::test_support {

inline uint32_t PixelOfChar(char c) {
  switch (c) {
    case '#': case 'x': return 0xFF000000;
    case 'r': return 0xFFFF0000;
    case 'b': return 0xFF0000FF;
    default: return 0xFFFFFFFF;
  }
}

// The first row sets the width, so there must be at least one row and none shorter than the first.
// The mask is made at the first 'o' or 'x'; an opaque picture leaves it null.
inline void SetPhase(WorkingPhase& phase, const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  phase.colour = Bitmap::MakeColour(w, h);
  phase.mask.reset();
  phase.width = w;
  phase.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      phase.colour->ColourRow(y)[x] = PixelOfChar(c);
      if (c == 'o' || c == 'x') {
        EnsureMask(phase);
        SetMaskBitAt(*phase.mask, x, y, true);
      }
    }
}

inline std::vector<std::string> Rows(const Bitmap* colour, const Bitmap* mask) {
  std::vector<std::string> rows;
  for (int y = 0; y < colour->height(); ++y) {
    std::string row;
    for (int x = 0; x < colour->width(); ++x) {
      const uint32_t p = colour->ColourRow(y)[x];
      const bool clear = MaskBitAt(mask, x, y);
      // Stays '?' for a transparent red or blue pixel too.
      char c = '?';
      if (p == 0xFF000000) c = clear ? 'x' : '#';
      else if (p == 0xFFFFFFFF) c = clear ? 'o' : '.';
      else if (p == 0xFFFF0000 && !clear) c = 'r';
      else if (p == 0xFF0000FF && !clear) c = 'b';
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

inline std::vector<std::string> Rows(const WorkingPhase& phase) { return Rows(phase.colour.get(), phase.mask.get()); }

inline DrawSlot Slot(char c) {
  DrawSlot s;
  s.pixel = PixelOfChar(c);
  s.transparent = c == 'o' || c == 'x';
  // Red and blue get 15 just as white does; only the pixel tells them apart.
  s.index = c == '#' ? 0 : c == 'x' ? -2 : c == 'o' ? -1 : 15;
  return s;
}

}  // namespace tav::paint::test_support
