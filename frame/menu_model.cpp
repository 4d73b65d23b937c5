/*
 * Finds menu items by command number and reads or edits their flags and text. Queries and edits
 * share one recursive search, so both act on the same item. An edit that really alters the item
 * ends in Changed, which stamps a new revision before calling the notice, so a listener already
 * sees the new number; setting what already holds stays silent and still answers true.
 */
#include "frame/menu_model.h"

namespace tav {
namespace {

const MenuItem* FindIn(const std::vector<MenuItem>& items, uint16_t command) {
  for (const MenuItem& item : items) {
    // Popups and separators are passed over even when their number matches, so they cannot hide a
    // command item further on.
    if (!item.IsPopup() && !item.IsSeparator() && item.command == command) return &item;
    if (item.IsPopup()) {
      if (const MenuItem* found = FindIn(item.items, command)) return found;
    }
  }
  return nullptr;
}

}  // namespace

uint64_t MenuModel::NextRevision() {
  // One counter serves all models; with a counter per model, two menus could carry equal revisions
  // and pass for the same build.
  static uint64_t revisions = 0;
  return ++revisions;
}

void MenuModel::Changed() {
  revision_ = NextRevision();
  if (changed_) changed_();
}

const MenuItem* MenuModel::Find(uint16_t command) const { return FindIn(menu_.items, command); }

MenuItem* MenuModel::Find(uint16_t command) {
  return const_cast<MenuItem*>(static_cast<const MenuModel*>(this)->Find(command));
}

bool MenuModel::SetFlags(uint16_t command, uint16_t mask, bool on) {
  MenuItem* item = Find(command);
  if (item == nullptr) return false;
  uint16_t flags = on ? static_cast<uint16_t>(item->flags | mask) : static_cast<uint16_t>(item->flags & ~mask);
  if (flags != item->flags) {
    item->flags = flags;
    Changed();
  }
  return true;
}

bool MenuModel::EnableMenuItem(uint16_t command, bool enable) {
  // Enabling clears both bits, because IsEnabled takes an item with either one set as disabled.
  return SetFlags(command, kMenuGrayed | kMenuDisabled, !enable);
}

bool MenuModel::CheckMenuItem(uint16_t command, bool check) { return SetFlags(command, kMenuChecked, check); }

bool MenuModel::SetMenuItemText(uint16_t command, const ByteString& text) {
  MenuItem* item = Find(command);
  if (item == nullptr) return false;
  if (item->text != text) {
    item->text = text;
    Changed();
  }
  return true;
}

std::optional<bool> MenuModel::IsEnabled(uint16_t command) const {
  const MenuItem* item = Find(command);
  if (item == nullptr) return std::nullopt;
  return (item->flags & (kMenuGrayed | kMenuDisabled)) == 0;
}

std::optional<bool> MenuModel::IsChecked(uint16_t command) const {
  const MenuItem* item = Find(command);
  if (item == nullptr) return std::nullopt;
  return (item->flags & kMenuChecked) != 0;
}

std::optional<ByteString> MenuModel::ItemText(uint16_t command) const {
  const MenuItem* item = Find(command);
  if (item == nullptr) return std::nullopt;
  return item->text;
}

}  // namespace tav
