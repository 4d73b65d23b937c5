#include "frame/library_host_services.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/services/library_host.h"
#include "frame/logo_application.h"
#include "frame/logo_window.h"
#include "frame/main_window.h"
#include "frame/modal_lock.h"

namespace tav {
namespace {

class FrameLibraryHost : public LibraryHost {
 public:
  uint16_t WindowHandle(LogoWindow* window) override {
    if (window == nullptr) return 0;
    for (size_t i = 0; i < windows_.size(); ++i) {
      const auto& [known, serial] = windows_[i];
      if (known == window && LogoWindow::Alive(known, serial)) return static_cast<uint16_t>(i + 1);
    }
    if (windows_.size() >= 0xFFFF) return 0;
    windows_.emplace_back(window, window->Serial());
    return static_cast<uint16_t>(windows_.size());
  }

  LogoWindow* WindowOfHandle(uint16_t handle) override {
    if (handle == 0 || handle > windows_.size()) return nullptr;
    const auto& [window, serial] = windows_[handle - 1];
    return LogoWindow::Alive(window, serial) ? window : nullptr;
  }

  LogoWindow* MainWindowObject() override { return MainWindow; }
  // FIXME: the memory window's handle once the memory window exists.
  uint16_t MemoryWindowHandle() override { return 0; }
  void* ApplicationObject() override { return Application(); }

  void* ModalLockOn(LogoWindow* keep) override { return DisableOtherWindows(keep).release(); }
  void ModalLockOff(void* list) override {
    if (list != nullptr) EnableOtherWindows(std::unique_ptr<ModalLockList>(static_cast<ModalLockList*>(list)));
  }

 private:
  std::vector<std::pair<LogoWindow*, uint64_t>> windows_;
};

FrameLibraryHost* gHost = nullptr;

}  // namespace

void InstallFrameLibraryHost() {
  if (gHost == nullptr) gHost = new FrameLibraryHost;
  SetLibraryHost(gHost);
}

void RemoveFrameLibraryHost() {
  SetLibraryHost(nullptr);
  delete gHost;
  gHost = nullptr;
}

}  // namespace tav
