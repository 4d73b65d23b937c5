#pragma once
// The modules of the program's folder "modules" (the video device, the print queues):
// libraries of our own that the program loads only when it first needs them, so that the
// large libraries they link load only then. A module once loaded is never unloaded: its
// code runs in the objects it made and in Qt's own until the end.

namespace tav {

class SharedLibrary;

// Loads modules/`file`: null when it cannot be loaded (not there or not trusted,
// platform/shared_library.h; said on the error output, naming it as the `what` module).
// Called once for each module, by the one unit that serves it, which keeps the module
// for the run (a static of its own, so that it stays reachable to the end).
SharedLibrary* LoadProgramModule(const char* file, const char* what);

}  // namespace tav
