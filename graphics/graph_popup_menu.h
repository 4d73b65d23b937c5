#pragma once
// The popup menu of the drawing area: the right button alone, while a line is awaited,
// opens the first submenu of the menu template "GRMENU1" over a turtle, else "GRMENU",
// at the pointer. Its commands go to the main window, which hands the turtle commands
// (properties, pen up or down, move) back to the graphics window for the turtle that was
// under the pointer (graphics/graph_mouse.h).
//
// Before the menu shows, its items follow the moment: the pen item says what it will do
// to the turtle's pen, the layout item offers the graphics screen unless the main window
// shows it already (then it offers the split screen), pasting a drawing needs a picture
// on the clipboard, and saving a drawing needs the option "save".

#include <QPoint>
#include <optional>

#include "core/texts/text_table.h"

namespace tav {

class LogoGraphWindow;

// The menu's commands that the items depend on.
inline constexpr uint16_t kCommandSaveDrawing = 201;
inline constexpr uint16_t kCommandPasteDrawing = 215;
inline constexpr uint16_t kCommandSplitLayout = 301;
inline constexpr uint16_t kCommandGraphicsLayout = 302;
inline constexpr uint16_t kCommandTurtleProperties = 350;
inline constexpr uint16_t kCommandTurtlePen = 351;
inline constexpr uint16_t kCommandMoveTurtle = 352;

struct GraphMenuMoment {
  bool overTurtle = false;
  bool penUp = false;           // of the turtle under the pointer
  bool graphicsLayout = false;  // the main window shows the graphics screen
  bool clipboardPicture = false;
  bool saveOption = true;
};

// The items of the menu for the moment, its first submenu with the changes made; none
// when the program holds no such template.
std::optional<Menu> GraphMenuItems(const GraphMenuMoment& moment);

// The moment as it stands (the layout of the main window, the clipboard, the option).
GraphMenuMoment CurrentGraphMenuMoment(bool overTurtle, bool penUp);

// Opens the menu at the screen point over the window; a chosen item is posted to the
// main window as its command. The menu goes when it closes.
void ShowGraphPopupMenu(LogoGraphWindow* window, QPoint screen, const GraphMenuMoment& moment);

}  // namespace tav
