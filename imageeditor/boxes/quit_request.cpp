#include "imageeditor/boxes/quit_request.h"

namespace tav::paint {
namespace {

// Whether a quit was asked for, and the exit code the first request gave.
struct QuitRequest {
  bool requested = false;
  int code = 0;
} quit;

}  // namespace

bool QuitRequested() { return quit.requested; }
int QuitExitCode() { return quit.code; }

void RequestQuit(int code) {
  if (quit.requested) return;
  quit = {true, code};
}

}  // namespace tav::paint
