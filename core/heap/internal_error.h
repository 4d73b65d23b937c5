#pragma once
// Internal errors: faults of the program itself, never of the user's input. The report
// shows the internal-error message with the number, then the program ends with exit
// code 99. The frame installs a reporter that shows a message box; until then the
// message goes to standard error.

#include <string_view>

#include "core/codes/error_numbers.h"

namespace tav {

constexpr int kInternalErrorExitCode = 99;

using InternalErrorReporter = void (*)(int number);

[[noreturn]] void InternalError(int number);
// A fatal error at start-up (a window or the heap that cannot be made): the same ending.
[[noreturn]] void FatalError(std::string_view what);
void SetInternalErrorReporter(InternalErrorReporter reporter);

}  // namespace tav
