/*
 * Keeps one shared set of option values, which Beep reads on each call.
 */
#include "frame/frame_options.h"

#include "platform/beep.h"

namespace tav {

FrameOptionValues& FrameOptions() {
  static FrameOptionValues options;
  return options;
}

void Beep() {
  if (FrameOptions().beep) platform::SystemBeep();
}

}  // namespace tav
