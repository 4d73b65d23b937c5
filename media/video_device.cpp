#include "media/video_device.h"

#include <QtGlobal>
#include <memory>

#include "media/media_control.h"
#include "media/program_module.h"

namespace tav {
namespace {

using VideoDeviceMaker = MediaDevice* (*)();

// The module's maker, from the first call on; null when the module cannot be loaded.
VideoDeviceMaker ModuleMaker() {
  static const VideoDeviceMaker maker =
      reinterpret_cast<VideoDeviceMaker>(ProgramModuleSymbol("video.so", "video", "TavrinoMakeVideoDevice"));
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
