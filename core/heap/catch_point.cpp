#include "core/heap/catch_point.h"

#include "core/codes/error_numbers.h"
#include "core/heap/error_state.h"
#include "core/heap/internal_error.h"

namespace tav {
namespace {
bool gCatchPointExists = false;
}

bool CatchPointExists() { return gCatchPointExists; }
void SetCatchPointExists(bool exists) { gCatchPointExists = exists; }
[[noreturn]] void JumpToCatchPoint() {
  // Before the first catch point (early start-up) no program runs that could be told.
  if (!gCatchPointExists) InternalError(ErrorState.ErrorCode == kErrorOutOfMemory ? kInternalOutOfMemoryAtStart : kInternalJumpAtStart);
  throw LogoJump{};
}

}  // namespace tav
