#pragma once
// The editor's menu bar and its accelerators, made from the command table: the window
// builds its menus and translates its keys from them.
//
// The menu bar has six pop-ups; each item names its text (table R) and its command. A
// key matches an accelerator when its virtual key and its Shift, Ctrl and Alt state are
// the accelerator's.

#include <vector>

#include "imageeditor/commands/command_table.h"
#include "platform/key_translation.h"

namespace tav::paint {

struct MenuEntry {
  int text = 0;  // R text; 0 for a separator
  int command = 0;
};

struct MenuPopup {
  int title = 0;  // R text
  std::vector<MenuEntry> items;
};

const std::vector<MenuPopup>& MainMenu();

// The command of a key, or 0.
int TranslateAccelerator(const platform::KeyStroke& key);

}  // namespace tav::paint
