/*
 * Gives extension libraries a host object to call into, and routes the main window's menu, command
 * and help callbacks to those libraries. Installing registers one heap-allocated host and keeps
 * the previous callbacks in a global; removing puts them back and destroys the host, along with
 * its handle table. Both calls do nothing when repeated.
 */
#include "frame/library_host_services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/libraries/extension_libraries.h"
#include "core/services/library_host.h"
#include "frame/logo_application.h"
#include "frame/logo_window.h"
#include "frame/main_window_handle.h"
#include "frame/main_window_neighbours.h"
#include "frame/memory_window_link.h"
#include "frame/menu_model.h"
#include "frame/modal_lock.h"
#include "platform/window_messages.h"

namespace tav {
namespace {

class FrameLibraryHost : public LibraryHost {
 public:
  uint16_t WindowHandle(LogoWindow* window) override {
    if (window == nullptr) return 0;
    for (size_t i = 0; i < windows_.size(); ++i) {
      const auto& [known, serial] = windows_[i];
      // A handle is the table index plus one, so the first window gets 1 and 0 is left to mean no
      // window. The serial must match too, so a new window at a dead one's address gets a fresh
      // entry.
      if (known == window && LogoWindow::Alive(known, serial)) return static_cast<uint16_t>(i + 1);
    }
    // Entries are never removed, so destroyed windows count towards this limit. Handle 65535 is
    // the last; the next would wrap to 0 in the cast.
    if (windows_.size() >= 0xFFFF) return 0;
    windows_.emplace_back(window, window->Serial());
    return static_cast<uint16_t>(windows_.size());
  }

  LogoWindow* WindowOfHandle(uint16_t handle) override {
    if (handle == 0 || handle > windows_.size()) return nullptr;
    const auto& [window, serial] = windows_[handle - 1];
    return LogoWindow::Alive(window, serial) ? window : nullptr;
  }

  LogoWindow* MainWindowObject() override { return MainWindowBase(); }
  uint16_t MemoryWindowHandle() override {
    MemoryWindowFace* memory = TheMemoryWindow();
    return memory != nullptr ? WindowHandle(memory->Window()) : 0;
  }
  void* ApplicationObject() override { return Application(); }

  // Ownership of the list passes to the caller as a raw pointer; ModalLockOff takes it back and
  // must receive it only once.
  void* ModalLockOn(LogoWindow* keep) override { return DisableOtherWindows(keep).release(); }
  void ModalLockOff(void* list) override {
    if (list != nullptr) EnableOtherWindows(std::unique_ptr<ModalLockList>(static_cast<ModalLockList*>(list)));
  }

 private:
  std::vector<std::pair<LogoWindow*, uint64_t>> windows_;
};

FrameLibraryHost* gHost = nullptr;

struct SavedNeighbours {
  std::function<void(MenuModel&)> sendMenu;
  std::function<bool(int)> offerCommand;
  std::function<bool(uint32_t)> askHelp;
};
SavedNeighbours gSaved;

// The libraries add their items to a copy of the menu, which then replaces the model.
void SendMenuModelToLibraries(MenuModel& model) {
  if (ExtensionDllCount() == 0) return;
  Menu menu = model.Items();
  SendMenuToDlls(menu);
  model = MenuModel(std::move(menu));
}

}  // namespace

void InstallFrameLibraryHost() {
  // A second pass would save this file's own callbacks over the earlier ones, and removal could no
  // longer restore those.
  if (gHost != nullptr) return;
  gHost = new FrameLibraryHost;
  SetLibraryHost(gHost);
  MainWindowNeighbours& n = Neighbours();
  gSaved = {n.sendMenuToLibraries, n.offerCommandToLibraries, n.askLibrariesForHelp};
  n.sendMenuToLibraries = SendMenuModelToLibraries;
  n.offerCommandToLibraries = [](int command) {
    return OfferMessageToDlls(MainWindowBase(), platform::kWmCommand, static_cast<uintptr_t>(command), 0);
  };
  n.askLibrariesForHelp = [](uint32_t context) { return AskDllsForHelp(MainWindowBase(), context); };
}

void RemoveFrameLibraryHost() {
  if (gHost == nullptr) return;
  MainWindowNeighbours& n = Neighbours();
  n.sendMenuToLibraries = std::move(gSaved.sendMenu);
  n.offerCommandToLibraries = std::move(gSaved.offerCommand);
  n.askLibrariesForHelp = std::move(gSaved.askHelp);
  // Unregistered before the delete, so the registered pointer never dangles.
  SetLibraryHost(nullptr);
  delete gHost;
  gHost = nullptr;
}

}  // namespace tav
