#include "media/video_device.h"

#include <QtGlobal>
#include <memory>

#include "media/media_control.h"
#include "media/program_module.h"
#include "platform/shared_library.h"

namespace tav {
namespace {

using VideoDeviceMaker = MediaDevice* (*)();

// The module's maker, from the first call on; null when the module cannot be loaded.
VideoDeviceMaker ModuleMaker() {
  // The module is kept for the run: its code runs in the devices and in Qt's own objects.
  static SharedLibrary* const module = LoadProgramModule("video.so", "video");
  static const VideoDeviceMaker maker =
      module != nullptr ? reinterpret_cast<VideoDeviceMaker>(module->Symbol("TavrinoMakeVideoDevice")) : nullptr;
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
