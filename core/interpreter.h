#pragma once
// The interpreter's half of the program's start-up, and the top-level loop.
//
// The frame makes the application and its windows first (they need the command line);
// then InitInterpreter sets up the heap, the names, the primitives and the greeting,
// RunStartupFile runs the start-up file, and TopLevelLoop prompts, reads each line,
// defines or runs it and reports its errors, until a halt unwinds it.

#include "core/command_line.h"
#include "core/heap/value.h"

namespace tav {

// The top-level loop's state, one record that this unit keeps (the program's main block
// fills `Startup` from the command line) and a test sets back whole
// (`TopLevel = TopLevelState{}`).
struct TopLevelState {
  StartupSettings Startup;
  // The list read from the last line; a permanent root.
  Value CommandLine;
  // The root-stack depth after start-up; the loop goes back to it after every error.
  int SavedRootDepth = 0;
  // The switch N as the first line run finds it: after that line errors no longer keep
  // the program open (the speed bar's test of the switch reads Startup.noClose, which
  // stays).
  bool NoCloseForLine = false;
};
extern TopLevelState TopLevel;

// Every unit's start-up that needs no window, the heap and the primitive names, the
// dispatchers of the primitive groups and the greeting. False when the heap or the text
// buffers cannot be made (the caller ends with the fatal error). Allocates.
bool InitInterpreter();
// Runs the start-up file as Logo source when it exists; its errors are reported as the
// loop reports them. Allocates.
void RunStartupFile();
// The last steps before the first prompt.
void FinishStartup();
// One line as the loop runs a typed one, and `load` each line of a file (installed into
// the loader, core/primitives/source_files.h, by InitInterpreter): `to` reads the
// definition that follows, `end` is error 1040, anything else runs. Allocates.
void RunSourceLine(Value line);
// Installs what definitions and `load` need of the interpreter: RunSourceLine as the
// loader's line runner, and the definitions' services (a definition read from a file takes
// the file's lines, its errors are reported as the loop reports them). InitInterpreter
// does it; a program that starts the units one by one calls it itself.
void InstallInterpreterServices();
// Each turn: report an error left by the last, read a line, define or run it. Allocates.
void TopLevelLoop();

}  // namespace tav
