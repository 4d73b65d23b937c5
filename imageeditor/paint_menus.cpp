/*
 * Holds the editor's menu bar and its keyboard shortcuts as constant tables, and turns a key
 * stroke into a command number. Menu and keys share these numbers: 230 stands in the menu and
 * under two keys, so a number changed in one table must change in the other. 302 and 306 are
 * reached by key but stand in no menu here.
 */
#include "imageeditor/paint_menus.h"

#include "platform/virtual_keys.h"

namespace tav::paint {

// Built at the first call and kept, so the reference stays valid until the program ends.
const std::vector<MenuPopup>& MainMenu() {
  static const std::vector<MenuPopup> menu = {
      {1, {{2, 201}, {}, {3, 202}, {4, 206}, {}, {5, 203}, {6, 204}, {}, {7, 205}, {8, 208}, {}, {9, 207}, {},
           {10, 301}, {11, kCommandExit}}},
      {12, {{13, 230}, {}, {14, 231}, {15, 232}, {16, 233}, {17, 234}, {}, {18, 240}}},
      {19, {{20, 211}, {}, {21, 452}, {22, 453}, {}, {23, 212}, {24, 213}, {}, {25, 214}, {26, 215}}},
      {27, {{28, 242}, {29, 243}, {30, 249}, {}, {31, 244}, {32, 245}, {}, {33, 250}, {}, {34, 241}, {35, 227}}},
      {36, {{37, 220}, {38, 224}, {}, {39, 225}, {40, 226}}},
      {41, {{42, 401}, {}, {43, 402}, {44, 403}, {}, {45, 404}, {46, 300}}},
  };
  return menu;
}

const std::vector<PaintAccelerator>& CommandAccelerators() {
  using namespace platform;
  // Letters and function keys are counted from the first of their run: kVkA + ('Z' - 'A') is the Z
  // key, kVkF1 + 11 is F12.
  static const std::vector<PaintAccelerator> table = {
      {kVkBack, false, false, true, 230},
      {kVkA + ('Z' - 'A'), false, true, false, 230},
      {kVkDelete, true, false, false, 231},
      {kVkInsert, false, true, false, 232},
      {kVkInsert, true, false, false, 233},
      {kVkDelete, false, false, false, 234},
      {kVkA + ('X' - 'A'), false, false, true, kCommandExit},
      {kVkF1 + 1, true, false, false, 203},
      {kVkF1 + 1, false, false, false, 204},
      {kVkF1 + 2, false, false, false, 202},
      {kVkF1 + 2, true, false, false, 206},
      {kVkA + ('X' - 'A'), false, true, false, 231},
      {kVkA + ('C' - 'A'), false, true, false, 232},
      {kVkA + ('V' - 'A'), false, true, false, 233},
      {kVkPrior, false, false, false, 452},
      {kVkNext, false, false, false, 453},
      {kVkDelete, false, false, false, 234},
      {kVkInsert, false, false, false, 213},
      {kVkF1 + 11, false, false, false, 301},
      {kVkF1 + 3, false, false, false, 205},
      {kVkF1 + 4, false, false, false, 208},
      {kVkF1, true, true, false, 302},
      {kVkF1 + 7, false, false, false, 306},
  };
  return table;
}

// The first entry that matches wins, and all three modifiers must agree: Delete with none held
// gives 234, while with one held it can give 231 or nothing. 0 means no shortcut, so no command
// may have that number.
int TranslateAccelerator(const platform::KeyStroke& key) {
  for (const PaintAccelerator& a : CommandAccelerators())
    if (a.virtualKey == key.virtualKey && a.shift == key.shift && a.control == key.control && a.alt == key.alt)
      return a.command;
  return 0;
}

}  // namespace tav::paint
