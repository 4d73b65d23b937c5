/*
 * Jumps by throwing LogoJump; the flag is only stored here, not checked first.
 */
#include "core/catch_point.h"

namespace tav {
namespace {
bool gCatchPointExists = false;
}

bool CatchPointExists() { return gCatchPointExists; }
void SetCatchPointExists(bool exists) { gCatchPointExists = exists; }
[[noreturn]] void JumpToCatchPoint() { throw LogoJump{}; }

}  // namespace tav
