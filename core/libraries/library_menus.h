#pragma once
// Menus as the extension libraries see them: while the libraries are given a menu, it and
// its submenus have 16-bit handles, through which the menu functions of the public header
// (TavAppendMenu, TavGetSubMenu, TavGetMenuItemCount) add items. Outside that time no
// handle is valid, so a library can never change a menu that is on the screen.
//
// A library may add only commands 2000 to 2009 and separators, never popups; an item's
// flags are kept to grayed, disabled, checked and separator.

#include <cstdint>

#include "core/texts/text_table.h"

namespace tav {

// Handles for the menu and its submenus during the scope; the menu's own is Handle().
class MenuHandleScope {
 public:
  explicit MenuHandleScope(Menu& menu);
  ~MenuHandleScope();
  MenuHandleScope(const MenuHandleScope&) = delete;
  MenuHandleScope& operator=(const MenuHandleScope&) = delete;

  uint16_t Handle() const { return handle_; }

 private:
  uint16_t handle_;
};

}  // namespace tav
