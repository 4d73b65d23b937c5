#pragma once
// Palette: a logical palette as data, an ordered list of entries, for files, the clipboard
// and the palette-index colour form. Our display is a direct-colour device, so no palette is
// ever realized: DisplayPaletteDevice() is false, and drawing resolves a palette index
// through the palette selected in the device context.

#include <cstdint>
#include <vector>

#include "platform/handle_table.h"
#include "platform/raster/raster_colour.h"

namespace tav {

struct PaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// The display has no hardware palette.
constexpr bool DisplayPaletteDevice() { return false; }

class Palette : public HandleObject {
 public:
  Palette() = default;
  explicit Palette(std::vector<PaletteEntry> entries) : entries_(std::move(entries)) {}

  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<PaletteEntry>& entries() const { return entries_; }
  std::vector<PaletteEntry>& entries() { return entries_; }
  // The entry's RGB; black for an index outside the palette.
  ColorRef ColourAt(int index) const;
  // The entry nearest to the colour's RGB by squared distance, the lowest index among equals;
  // -1 for an empty palette.
  int NearestIndex(ColorRef colour) const;

 private:
  std::vector<PaletteEntry> entries_;
};

}  // namespace tav
