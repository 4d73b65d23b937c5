#pragma once
// The program's quit request: once a quit message was handled, every modal wait of the
// editor ends and the run winds down with the code it carried. The first request holds;
// later ones change nothing.

namespace tav::paint {

bool QuitRequested();
int QuitExitCode();
void RequestQuit(int code);

}  // namespace tav::paint
