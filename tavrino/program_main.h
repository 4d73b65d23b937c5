#pragma once
// The main block of tavrino: the units' start-up, the command line, the application and
// its windows, the interpreter, the start-up file and the top-level loop. `main` and the
// test runner both run it, so that the program tested is the program shipped.

namespace tav {

// Runs the program; answers its exit code.
int RunProgram(int argc, char** argv);

}  // namespace tav
