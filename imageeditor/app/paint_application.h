#pragma once
// The editor's application: the start of the program, its message drain, and its end.
//
// Start: the string tables are loaded first of all, before any window; then the Qt
// application and the main window. The run turns the program's one pump until the main
// window has gone or a quit message came; a quit runs the normal shutdown (the window
// destroyed, so the settings are written) before the program ends with its code.

namespace tav::paint {

// Runs the program; its exit code.
int RunPaintProgram(int argc, char** argv);

// Lets every waiting message through now (modal waits of the editor call it).
void ProcessPendingMessages();

}  // namespace tav::paint
