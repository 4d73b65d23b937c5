#include "imageeditor/boxes/quit_request.h"

namespace tav::paint {
namespace {

bool quitRequested = false;
int quitCode = 0;

}  // namespace

bool QuitRequested() { return quitRequested; }
int QuitExitCode() { return quitCode; }

void RequestQuit(int code) {
  if (quitRequested) return;
  quitRequested = true;
  quitCode = code;
}

}  // namespace tav::paint
