#pragma once
// The modal lock: while a modal dialog or a modal wait runs, every other top-level window
// is disabled, so the user cannot start a second action. DisableOtherWindows starts a
// lock from the main window and records the windows it disabled; EnableOtherWindows
// enables exactly those again. Locks nest, each with its own list. A window that was
// hidden or already disabled when the lock started is left alone; a recorded window that
// was destroyed meanwhile is skipped.

#include <memory>

#include "frame/logo_window.h"

namespace tav {

std::unique_ptr<ModalLockList> DisableOtherWindows(LogoWindow* keep);
void EnableOtherWindows(std::unique_ptr<ModalLockList> list);
// Whether any lock is in force (accelerators are off meanwhile).
bool ModalLockActive();

// Installs the application's input filter that drops input to disabled windows.
void InstallModalInputFilter();

}  // namespace tav
