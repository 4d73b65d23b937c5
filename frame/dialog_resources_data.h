#pragma once
// The dialog templates and bitmaps of the program, coded into it at build time from
// resources/dialogs/*.dlg and resources/bitmaps/*.xpm (tools/dialog_resource_generator.cpp).
// frame/dialog_resources.h serves them.

#include <span>
#include <string_view>

namespace tav::resources {

struct BitmapResource {
  const char* name;       // the file name without ".xpm"
  std::string_view data;  // the XPM image
};

// Every template file, one after the other, as the template reader takes them.
std::string_view DialogTemplateSource();
std::span<const BitmapResource> Bitmaps();

}  // namespace tav::resources
