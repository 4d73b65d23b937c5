#pragma once
// The modal lock: while a modal dialog or a modal wait runs, every other top-level window
// is disabled, so the user cannot start a second action. DisableOtherWindows starts a
// lock from the main window and records the windows it disabled; EnableOtherWindows
// enables exactly those again. Locks nest, each with its own list. A window that was
// hidden or already disabled when the lock started is left alone; a recorded window that
// was destroyed meanwhile is skipped.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tav {

class LogoWindow;

class ModalLockList {
 public:
  void Add(LogoWindow* window);
  // Enables the recorded windows that still exist, in order, and empties the list.
  void EnableAll();
  size_t size() const { return windows_.size(); }
  bool Contains(const LogoWindow* window) const;

 private:
  std::vector<std::pair<LogoWindow*, uint64_t>> windows_;
};

std::unique_ptr<ModalLockList> DisableOtherWindows(LogoWindow* keep);
void EnableOtherWindows(std::unique_ptr<ModalLockList> list);
// Whether any lock is in force (accelerators are off meanwhile).
bool ModalLockActive();

// Installs the application's input filter that drops input to disabled windows.
void InstallModalInputFilter();

}  // namespace tav
