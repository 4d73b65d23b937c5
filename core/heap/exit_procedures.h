#pragma once
// Exit procedures: what each unit made and must release when the program ends, run
// newest first, each exactly once. Floating-point faults need no trap here: the
// arithmetic checks its results and jumps to the catch point with error 28.

#include <functional>

namespace tav {

void InstallExitProcedure(std::function<void()> procedure);
// Runs the installed procedures, newest first, and forgets them.
void RunExitProcedures();

}  // namespace tav
