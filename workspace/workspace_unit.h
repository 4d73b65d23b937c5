#pragma once
// The workspace's windows installed into the program: the memory window that the main
// window makes (frame/memory_window_link.h), the item and box editors that `edit` and the
// top-level loop open (core/services/editor_services.h), and the file editor of
// `editfile` (core/services/desk_window_services.h). The program calls
// InstallWorkspaceWindows before the main window is made, and InitItemWindowDefaults once
// the heap exists.

namespace tav {

void InstallWorkspaceWindows();
// The item editors' default place and size, and the debugger's procedure as a root.
void InitItemWindowDefaults();

}  // namespace tav
