/*
 * Turns the rows of the command table into the menu bar and into key look-ups, so both follow the
 * table without lists of their own. The menu is built on the first call of MainMenu and kept from
 * then on, items standing in row order within their pop-up.
 */
#include "imageeditor/commands/paint_menus.h"

#include "imageeditor/texts/paint_text_names.h"

namespace tav::paint {
namespace {

// The pop-ups' titles, in the order of Popup.
constexpr int kPopupTitles[kPopupCount] = {kMenuFile, kMenuEdit, kMenuPhase, kMenuChange, kMenuSettings, kMenuHelp};

std::vector<MenuPopup> MakeMainMenu() {
  std::vector<MenuPopup> menu;
  for (int title : kPopupTitles) menu.push_back(MenuPopup{title, {}});
  for (const CommandRow& row : CommandRows()) {
    if (row.menu.popup == Popup::kNone) continue;
    std::vector<MenuEntry>& items = menu[static_cast<size_t>(row.menu.popup)].items;
    // An entry left at its defaults, text 0 and command 0, is the separator.
    if (row.menu.separatorBefore) items.push_back(MenuEntry{});
    items.push_back(MenuEntry{row.menu.text, row.command});
  }
  return menu;
}

}  // namespace

const std::vector<MenuPopup>& MainMenu() {
  static const std::vector<MenuPopup> menu = MakeMainMenu();
  return menu;
}

int TranslateAccelerator(const platform::KeyStroke& key) {
  for (const CommandRow& row : CommandRows())
    for (const Accelerator& a : row.keys)
      if (a.virtualKey != 0 && a.virtualKey == key.virtualKey && a.shift == key.shift && a.control == key.control &&
          a.alt == key.alt)
        return row.command;
  return 0;
}

}  // namespace tav::paint
