#pragma once
// The system's warning sound. The program's own beeps go through the interpreter's
// option (a beep only when it is on); this is the sound itself. The count lets tests see
// that a beep happened on a machine without a speaker.

namespace tav::platform {

void SystemBeep();
int SystemBeepCount();

}  // namespace tav::platform
