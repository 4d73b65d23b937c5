#pragma once
// The state of one window's menu as plain data: the items of a menu template (from the
// numbered texts' table) with their texts, check marks and enabled state, changed by
// command number. The window's menu bar is rebuilt from it (frame/menu_bar.h); nothing
// here knows Qt.
//
// An operation by command acts on the first item with that number, searched depth first
// in menu order, as the window system's menus always did; a number no item carries
// changes nothing. Every change that alters what the bar shows moves the revision on.

#include <cstdint>
#include <functional>
#include <optional>

#include "core/texts/text_table.h"
#include "platform/byte_string.h"

namespace tav {

class MenuModel {
 public:
  MenuModel() : revision_(NextRevision()) {}
  explicit MenuModel(Menu menu) : menu_(std::move(menu)), revision_(NextRevision()) {}
  // A model made anew keeps the notice of the one it replaces: the bar showing it hears
  // of it.
  MenuModel& operator=(MenuModel&& other) noexcept {
    menu_ = std::move(other.menu_);
    revision_ = NextRevision();
    if (changed_) changed_();
    return *this;
  }
  MenuModel(const MenuModel&) = delete;
  MenuModel& operator=(const MenuModel&) = delete;

  const Menu& Items() const { return menu_; }
  bool Empty() const { return menu_.items.empty(); }
  // Moves on with every visible change, unique among all models; the menu bar compares
  // it with what it built.
  uint64_t Revision() const { return revision_; }
  // Called after every visible change (the bar that shows the model sets it).
  void SetChangeNotice(std::function<void()> notice) { changed_ = std::move(notice); }

  // Each answers whether an item carries the command.
  bool EnableMenuItem(uint16_t command, bool enable);
  bool CheckMenuItem(uint16_t command, bool check);
  bool SetMenuItemText(uint16_t command, const ByteString& text);

  bool HasItem(uint16_t command) const { return Find(command) != nullptr; }
  // None for a command no item carries.
  std::optional<bool> IsEnabled(uint16_t command) const;
  std::optional<bool> IsChecked(uint16_t command) const;
  std::optional<ByteString> ItemText(uint16_t command) const;

 private:
  MenuItem* Find(uint16_t command);
  const MenuItem* Find(uint16_t command) const;
  bool SetFlags(uint16_t command, uint16_t mask, bool on);
  void Changed();
  static uint64_t NextRevision();

  Menu menu_;
  uint64_t revision_;
  std::function<void()> changed_;
};

}  // namespace tav
