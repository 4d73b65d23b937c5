#pragma once
// The modules of the program's folder "modules" (the video device, the print queues):
// libraries of our own that the program loads only when it first needs them, so that the
// large libraries they link load only then. A module once loaded is never unloaded: its
// code runs in the objects it made and in Qt's own until the end.

namespace tav {

// The address of `symbol` in modules/`file`, loading the module: null when it cannot be
// loaded (not there or not trusted, platform/shared_library.h; said on the error output,
// naming it as the `what` module) or exports no such symbol. Called once for each module,
// by the one unit that serves it.
void* ProgramModuleSymbol(const char* file, const char* what, const char* symbol);

}  // namespace tav
