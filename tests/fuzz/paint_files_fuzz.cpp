// Fuzz target of the image editor's own readers: the icons of icon files, programs and
// libraries (NE and PE), and the palette files. What the icon reader accepts must be
// whole 32 x 32 icons with monochrome masks, never more than asked for; a palette never
// holds more than 256 entries. Refusals are fine; the sanitizers catch the rest.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "imageeditor/files/icon_resources.h"
#include "imageeditor/files/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tav::paint;
  const std::vector<uint8_t> bytes(data, data + size);
  const int limit = size > 0 ? 1 + data[0] % 8 : 1;
  const std::vector<IconPicture> icons = ReadIcons(bytes, limit);
  if (static_cast<int>(icons.size()) > limit) std::abort();
  for (const IconPicture& icon : icons) {
    if (!icon.colour || !icon.mask || !icon.mask->IsMono()) std::abort();
    if (icon.colour->width() != 32 || icon.colour->height() != 32 || icon.mask->width() != 32) std::abort();
  }
  LogicalPalette palette;
  ReadPaletteText(std::string_view(reinterpret_cast<const char*>(data), size), &palette);
  if (palette.count > kMaxPaletteEntries) std::abort();
  return 0;
}
