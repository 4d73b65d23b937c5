#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace tav::platform {
namespace {

bool NamesCacheFolder(FcConfig* config) {
  FcStrList* folders = FcConfigGetCacheDirs(config);
  if (folders == nullptr) return false;
  const bool any = FcStrListNext(folders) != nullptr;
  FcStrListDone(folders);
  return any;
}

}  // namespace

void LoadFontConfiguration() {
  // Once, before Qt's font database holds anything of the current configuration.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return;
  if (FcConfigParseAndLoad(config, nullptr, FcTrue) && NamesCacheFolder(config) && FcConfigBuildFonts(config))
    FcConfigSetCurrent(config);  // takes a reference of its own
  FcConfigDestroy(config);
}

}  // namespace tav::platform
