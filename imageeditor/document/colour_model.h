#pragma once
// The editor's colours: the 16 base colours with the two transparent pseudo-colours in
// front of them, the logical palette that images extend, the page of it the colour bar
// shows, the two colour slots the mouse buttons draw with, and the palette stack.
//
// A colour-cell index is what the colour bar deals in: -2 and -1 the transparent colours
// (shown black and white), 0..15 the base colours, 16..31 the extended cells of the
// current page; any other value counts as 0.
//
// Invariants: entries 0..15 of the logical palette are the base colours; its count lies
// in 16..256. Our display is a direct-colour one, so no palette is ever realised: the
// palette only grows where a caller adds colours itself, and colours draw as their RGB.
// The palette stack records every drawing surface that has the palette pushed (in debug
// builds; with no palette to select, release builds record nothing); it is empty
// whenever no drawing is under way, and a check at a quiet place reports a push without
// its pop (a fault of the program, not of its input).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/raster/raster_bitmap.h"
#include "platform/raster/raster_colour.h"

namespace tav::paint {

struct PaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

inline constexpr int kBaseColours = 16;
inline constexpr int kMaxPaletteEntries = 256;
inline constexpr int kPaletteStackSize = 100;

// The base colour of index -2..15 (-2 black, -1 white).
PaletteEntry BaseColour(int index);
ColorRef BaseColourRef(int index);
// The base colours as the picture files' table of basic colours.
std::array<ColorRef, 16> BaseColourTable();

struct DisplayCaps {
  bool paletteDisplay = false;
  bool fewColours = false;
  bool directColour = true;
  bool highColour = false;
  int bits = 24;
};
// The display's capabilities: a direct-colour display of 24 bits, the same all the run.
inline constexpr DisplayCaps kDisplay{};
inline const DisplayCaps& Display() { return kDisplay; }

struct LogicalPalette {
  uint16_t version = 0x300;
  uint16_t count = kBaseColours;
  std::array<PaletteEntry, kMaxPaletteEntries> entries{};
};

ColorRef ToPaletteColor(ColorRef colour);
bool SameColor(ColorRef a, ColorRef b);

struct ColorSlot {
  ColorRef colour = 0;
  bool transparent = false;
  int index = 0;
  // The slot's 8 x 8 pattern, for the drawing tools (null before the window exists).
  std::unique_ptr<Bitmap> pattern;
};
bool SameSlotColor(const ColorSlot& a, const ColorSlot& b);

// The palette stack. A surface is any object the drawing code works on.
class PaletteStack {
 public:
  PaletteStack();
  void Push(const void* surface);
  void Pop(const void* surface);
  // Reports a push without its pop; `place` names where the stack should be empty.
  void Check(const std::string& place) const;
  int Count() const { return count_; }
  void Clear() { count_ = 0; }
  // Where the stack's faults are reported (the editor's message box); by default stderr.
  void SetReport(std::function<void(const std::string& text, bool closeWindow)> report);

 private:
  const void* surfaces_[kPaletteStackSize] = {};
  int count_ = 0;
  std::function<void(const std::string& text, bool closeWindow)> report_;
};

// The colours of a session: the logical palette, the page of it the colour bar shows,
// the two colour slots the mouse buttons draw with, and the palette stack.
class ColourModel {
 public:
  ColourModel();
  ColourModel(const ColourModel&) = delete;
  ColourModel& operator=(const ColourModel&) = delete;

  LogicalPalette palette;
  // Page of the palette the extended cells show (a multiple of 8).
  int palettePage = 0;
  // The settings' RasterPalette, mirrored here: extended colours draw as dithered patterns.
  bool rasterPalette = false;
  // The left and right slots.
  ColorSlot left, right;
  PaletteStack stack;

  // Start-up: page 0, an empty stack, the raster palette on a display of few colours, and a
  // palette of the 16 base colours.
  void Reset();
  // Back to the 16 base colours (a new image, or before a file replaces the image).
  void ResetPalette();

  int CellPaletteIndex(int cell) const;
  ColorRef PaletteColor(int index) const;
  void SelectColor(ColorSlot& slot, int cell);
  // A bitmap of the cell's colour, with the transparency mark over transparent cells.
  std::unique_ptr<Bitmap> MakeColorBitmap(int width, int height, int cell) const;
};

}  // namespace tav::paint
