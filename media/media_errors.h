#pragma once
// The numbered errors of media commands: what the media control interpreter answers
// for a command it cannot carry out, and what reading a command's words can find wrong.

namespace tav {

enum MediaError : int {
  kMediaOk = 0,
  kMediaUnknownCommand = 257,
  kMediaUnknownKeyword,
  kMediaUnknownDevice,      // no open device has that alias
  kMediaMissingDevice,      // the command names no device
  kMediaMissingParameter,
  kMediaBadInteger,
  kMediaOutOfRange,
  kMediaNoClosingQuote,
  kMediaDuplicateAlias,
  kMediaDeviceTypeRequired,  // no type given and the extension says none
  kMediaDeviceNotInstalled,  // the type has no device here
  kMediaFileNotFound,
  kMediaInvalidFile,         // the file holds no media the device can play
  kMediaOpenTimeout,
  kMediaCannotUseAll,
  kMediaUnsupported,         // the device cannot do that
  kMediaBadTimeFormat,
  kMediaNoWindow,            // the window handle names no window
  kMediaWaitBroken,          // a wait was ended by a stop request
  kMediaHardware,            // the device failed while it played
  kMediaExtraWords,
};

}  // namespace tav
