#pragma once
// The frame's side of the extension libraries: their host (core/services/library_host.h),
// which gives the program's windows as 16-bit handles, the main window and the application
// as opaque objects, and the modal lock; and the main window's questions to them (its
// menu, its commands 2000 to 2009 and its help requests, frame/main_window_neighbours.h).
// A handle names one window for as long as it lives and is never given to another; the
// handle of a destroyed window names nothing.

namespace tav {

// Installs both; the program's main block does it when the program starts.
void InstallFrameLibraryHost();
// Puts the stand-ins back.
void RemoveFrameLibraryHost();

}  // namespace tav
