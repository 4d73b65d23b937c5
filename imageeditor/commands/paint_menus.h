#pragma once
// The editor's menu bar and its accelerator table, as data: the window builds its menus
// and translates its keys from them.
//
// The menu bar has six pop-ups; each item names its text (table R) and its command. The
// accelerator table "COMMANDS" maps keys to commands; a key matches an entry when its
// virtual key and its Shift, Ctrl and Alt state are the entry's.

#include <cstdint>
#include <vector>

#include "imageeditor/commands/paint_commands.h"
#include "platform/key_translation.h"

namespace tav::paint {

struct MenuEntry {
  int text = 0;     // R text; 0 for a separator
  int command = 0;
};

struct MenuPopup {
  int title = 0;  // R text
  std::vector<MenuEntry> items;
};

const std::vector<MenuPopup>& MainMenu();

struct PaintAccelerator {
  uint8_t virtualKey = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
  int command = 0;
};

const std::vector<PaintAccelerator>& CommandAccelerators();
// The command of a key, or 0.
int TranslateAccelerator(const platform::KeyStroke& key);

}  // namespace tav::paint
