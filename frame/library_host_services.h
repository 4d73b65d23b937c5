#pragma once
// The frame's side of the extension libraries' host (core/services/library_host.h): the
// program's windows as 16-bit handles, the main window and the application as opaque
// objects, and the modal lock. A handle names one window for as long as it lives and is
// never given to another; the handle of a destroyed window names nothing.

namespace tav {

// Installs the services; the program's main block does it once the main window exists.
void InstallFrameLibraryHost();
void RemoveFrameLibraryHost();

}  // namespace tav
