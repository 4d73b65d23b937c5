/*
 * Reads a palette entry's colour by index and searches the entries one by one for the closest to a
 * colour.
 */
#include "platform/raster/raster_palette.h"

namespace tav {

ColorRef Palette::ColourAt(int index) const {
  if (index < 0 || index >= Count()) return Rgb(0, 0, 0);
  const PaletteEntry& e = entries_[static_cast<size_t>(index)];
  return Rgb(e.red, e.green, e.blue);
}

int Palette::NearestIndex(ColorRef colour) const {
  int best = -1;
  long bestDistance = 0;
  for (int i = 0; i < Count(); ++i) {
    const PaletteEntry& e = entries_[static_cast<size_t>(i)];
    long dr = e.red - RedOf(colour), dg = e.green - GreenOf(colour), db = e.blue - BlueOf(colour);
    long distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the earlier entry on a tie; best < 0 admits the first entry at
    // any distance.
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace tav
