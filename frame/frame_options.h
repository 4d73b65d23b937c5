#pragma once
// The options of the interpreter that the frame reads, and the program's warning beep.
// FIXME: these belong to the interpreter's options (setlogo and logo); until those
// exist the frame keeps the defaults here.

#include <cstdint>

namespace tav {

struct FrameOptionValues {
  bool beep = true;          // the warning beeps of Beep sound
  bool sound = true;         // the text window beeps on character 7
  uint8_t functionKeys = 1;  // option fkeys: 0, 1 or 12
};

FrameOptionValues& FrameOptions();

// The warning beep: a sound only when option beep is on.
void Beep();

}  // namespace tav
