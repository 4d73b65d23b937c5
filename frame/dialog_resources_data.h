#pragma once
// The dialog templates and bitmaps of the program, coded into it at build time from
// resources/dialogs/*.dlg and resources/bitmaps/*.xpm (tools/dialog_resource_generator.cpp).
// frame/dialog_resources.h serves them.

#include <cstdint>
#include <span>
#include <string_view>

namespace tav::resources {

// A bitmap as the XPM reader decoded it: its format (a QImage format), its lines of
// bytesPerLine bytes each, one after the other, and the colour table of an indexed one.
struct BitmapResource {
  const char* name;  // the file name without ".xpm"
  int width, height;
  int format;
  int bytesPerLine;
  std::span<const uint32_t> colours;
  const unsigned char* pixels;
};

// Every template file, one after the other, as the template reader takes them.
std::string_view DialogTemplateSource();
std::span<const BitmapResource> Bitmaps();

}  // namespace tav::resources
