/*
 * Lets a caller that holds only a 16-bit number find and extend a menu. MenuHandleScope points the
 * shared table gHandles at one menu and gives it handle 1; TavGetSubMenu adds a path for a popup
 * and returns its place in the table plus one. ItemsOf resolves the handle afresh in each call, so
 * once the scope has cleared the table no number leads anywhere.
 */
#include "core/libraries/library_menus.h"

#include <string>
#include <vector>

#include "sdk/tavrino_library.h"

namespace tav {
namespace {

constexpr uint16_t kKeptFlags = kMenuGrayed | kMenuDisabled | kMenuChecked | kMenuSeparator;

// A handle names a menu by the positions of the popups that lead to it from the root, so
// appending to a menu never invalidates the handle of another.
struct MenuHandles {
  Menu* root = nullptr;
  std::vector<std::vector<int>> paths;  // handle - 1 -> path; handle 1 is the root
};

MenuHandles gHandles;

std::vector<MenuItem>* ItemsOf(uint16_t handle) {
  if (gHandles.root == nullptr || handle == 0 || handle > gHandles.paths.size()) return nullptr;
  std::vector<MenuItem>* items = &gHandles.root->items;
  // The path {2, 0} leads to the popup at the root's third item, then to the popup at that one's
  // first item.
  for (int position : gHandles.paths[handle - 1]) {
    if (position < 0 || static_cast<size_t>(position) >= items->size()) return nullptr;
    MenuItem& item = (*items)[position];
    if (!item.IsPopup()) return nullptr;
    items = &item.items;
  }
  return items;
}

}  // namespace

MenuHandleScope::MenuHandleScope(Menu& menu) : handle_(1) {
  gHandles.root = &menu;
  gHandles.paths.assign(1, {});
}

MenuHandleScope::~MenuHandleScope() {
  gHandles.root = nullptr;
  gHandles.paths.clear();
}

}  // namespace tav

extern "C" {

int TavAppendMenu(uint16_t menu, uint16_t flags, uint16_t command, const char* text) {
  std::vector<tav::MenuItem>* items = tav::ItemsOf(menu);
  if (items == nullptr) return 0;
  tav::MenuItem item;
  item.flags = flags & tav::kKeptFlags;
  if (item.IsSeparator()) {
    // A separator keeps no other flag, and its command and text are ignored.
    item.flags = tav::kMenuSeparator;
  } else {
    if (command < TAV_FIRST_LIBRARY_COMMAND || command > TAV_LAST_LIBRARY_COMMAND) return 0;
    item.command = command;
    if (text != nullptr) item.text = tav::ByteString(std::string(text));
  }
  items->push_back(std::move(item));
  return 1;
}

uint16_t TavGetSubMenu(uint16_t menu, int position) {
  std::vector<tav::MenuItem>* items = tav::ItemsOf(menu);
  if (items == nullptr || position < 0 || static_cast<size_t>(position) >= items->size() ||
      !(*items)[position].IsPopup() || tav::gHandles.paths.size() >= 0xFFFF) {
    return 0;
  }
  // The limit above keeps a new handle within 16 bits, with 0 left to mean failure.
  std::vector<int> path = tav::gHandles.paths[menu - 1];
  path.push_back(position);
  // Asking again for the same popup returns its first handle, so the table does not grow.
  for (size_t i = 0; i < tav::gHandles.paths.size(); ++i)
    if (tav::gHandles.paths[i] == path) return static_cast<uint16_t>(i + 1);
  tav::gHandles.paths.push_back(std::move(path));
  return static_cast<uint16_t>(tav::gHandles.paths.size());
}

int TavGetMenuItemCount(uint16_t menu) {
  std::vector<tav::MenuItem>* items = tav::ItemsOf(menu);
  return items == nullptr ? -1 : static_cast<int>(items->size());
}

}  // extern "C"
