#pragma once
// Halting: the program ends with an exit code (the quit message after the main window
// closed, a refused second copy, `bye`). RequestHalt unwinds every loop and wait by
// throwing LogoHalt, which no catch point catches (they catch LogoJump only); `main`
// catches it, destroys the application object and returns the code. Only internal and
// fatal errors end at once (internal_error.h).

namespace tav {

struct LogoHalt {
  int code;
};

[[noreturn]] void RequestHalt(int code);
bool HaltRequested();
int HaltCode();

}  // namespace tav
