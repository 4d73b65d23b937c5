#pragma once
// The editor's colour chooser: the user mixes the colour of one palette entry with three
// bars for red, green and blue (the scroll-bar control both programs share), types it as
// three numbers ("191 0 0"), or starts from one of the 16 base colours; a sample shows the
// result. It works on a copy of the palette, which the caller hands to ChangePalette. A
// colour the palette holds already (a base colour, another entry, or the entry's own
// unchanged colour) is refused with a beep. A second, smaller dialog picks one of the
// 16 base colours.

#include <cstdint>

#include "imageeditor/document/colour_model.h"
#include "platform/byte_string.h"

namespace tav::paint {

// Edits entry `index` (16 .. the count; the count adds an entry) of `copy`, a copy of the
// palette of `colours`. True after OK: the copy holds the new colour (and one more entry
// when the index was the count). False without opening for a base colour, an index past
// the count, or 256.
bool ColorChooser(int index, LogicalPalette* copy, const ColourModel& colours);
// True unless cancelled: `index` then holds the chosen base colour 0..15.
bool RunBaseColorDialog(int* index, const ColourModel& colours);

// The field's text: three decimal numbers 0..255 separated by blanks, a blank allowed at
// either end; false for anything else (a fourth number, a number above 255).
bool ParseColourText(const ByteString& text, PaletteEntry* colour);
ByteString ColourText(const PaletteEntry& colour);

}  // namespace tav::paint
