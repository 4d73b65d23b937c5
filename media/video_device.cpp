#include "media/video_device.h"

#include <QtGlobal>
#include <cstdio>
#include <memory>
#include <string>

#include "media/media_control.h"
#include "platform/program_folders.h"
#include "platform/shared_library.h"

namespace tav {
namespace {

using VideoDeviceMaker = MediaDevice* (*)();

// The module, loaded at the first call and never unloaded: its code runs in the devices
// and in Qt's own objects until the end.
SharedLibrary* gVideoModule = nullptr;

// The module's maker, from the first call on; null when the module cannot be loaded.
VideoDeviceMaker ModuleMaker() {
  static VideoDeviceMaker maker = [] {
    std::string error;
    std::unique_ptr<SharedLibrary> module =
        SharedLibrary::Open(ProgramFolderPath() + "/modules", "video.so", &error);
    if (!module) {
      std::fprintf(stderr, "tavrino: the video module cannot be loaded: %s\n", error.c_str());
      return VideoDeviceMaker{};
    }
    gVideoModule = module.release();
    return reinterpret_cast<VideoDeviceMaker>(gVideoModule->Symbol("TavrinoMakeVideoDevice"));
  }();
  return maker;
}

std::unique_ptr<MediaDevice> MakeVideoDevice() {
  VideoDeviceMaker maker = ModuleMaker();
  return maker != nullptr ? std::unique_ptr<MediaDevice>(maker()) : nullptr;
}

}  // namespace

void InstallVideoDevice() {
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
  RegisterMediaDeviceType("digitalvideo", MakeVideoDevice);
}

}  // namespace tav
