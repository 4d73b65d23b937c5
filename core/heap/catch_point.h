#pragma once
// The jump to the current catch point. Out of memory, floating-point faults, `throw` and
// stop requests leave the code that found them by throwing LogoJump; only catch points
// catch it, and each restores the stack depths it saved. Everything else reports errors
// through the error state and returns.

#include <cstdint>

namespace tav {

struct LogoJump {};

// Whether any catch point exists yet (none during the first part of start-up).
bool CatchPointExists();
void SetCatchPointExists(bool exists);

// Sets nothing: the caller has put the error into the error state.
[[noreturn]] void JumpToCatchPoint();

}  // namespace tav
