/*
 * Records a halt and unwinds by exception.
 */
#include "core/services/halt_request.h"

namespace tav {
namespace {
bool gHaltRequested = false;
int gHaltCode = 0;
}  // namespace

void RequestHalt(int code) {
  // Both values are set before the throw, so code run during unwinding can already query them.
  gHaltRequested = true;
  gHaltCode = code;
  throw LogoHalt{code};
}

bool HaltRequested() { return gHaltRequested; }
int HaltCode() { return gHaltCode; }

}  // namespace tav
