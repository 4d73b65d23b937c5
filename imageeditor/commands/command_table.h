#pragma once
// The table of the editor's commands: one row a command (commands/command_rows.inc), with
// its number, its place in the menus, its accelerators, its place on a tool bar with its
// picture, its status-line hint, whether it goes back to the pen first, and its handler.
// The menus and accelerators (paint_menus), the tool bars (command_bars), the hints
// (status_hints) and the dispatch below are all made from it, so a command is added in
// one line there and one handler.
//
// A command arrives as its number, from the menus, the accelerators or a bar's button
// (the window posts it through its queue), and runs here on the session with the face of
// the window it came from (commands/command_window.h).
//
// A command that needs a selection, given with the selection tool and nothing selected,
// shows P24 and does nothing else.

#include <array>
#include <cstdint>
#include <span>

#include "imageeditor/commands/command_context.h"
#include "imageeditor/commands/paint_commands.h"
#include "platform/byte_string.h"

namespace tav::paint {

// The six pop-ups of the menu bar, in their order there.
enum class Popup : int8_t { kNone = -1, kFile, kEdit, kPhase, kChange, kSettings, kHelp };
inline constexpr int kPopupCount = 6;

// A command's item in a pop-up (the items stand in the order of the rows): its text of
// table R, and whether a separator comes before it.
struct MenuPlace {
  Popup popup = Popup::kNone;
  int text = 0;
  bool separatorBefore = false;
};

// A key that runs the command: its virtual key, with Shift, Ctrl and Alt as they must be.
struct Accelerator {
  uint8_t virtualKey = 0;  // 0: none
  bool shift = false;
  bool control = false;
  bool alt = false;
};
inline constexpr int kMostAccelerators = 2;

// The tool bars, and a command's item on one: a push button, a toggle of the bar's radio
// group (its picture and its pressed one), or a colour slot (its size and cell), at its
// place on the bar; a right click posts the alternative command (0: none).
enum class Bar : int8_t { kNone = -1, kMain, kTools, kColourSlots, kStatus, kColourCells };
enum class BarItem : uint8_t { kNone, kButton, kToggle, kSlot };
struct BarPlace {
  Bar bar = Bar::kNone;
  BarItem item = BarItem::kNone;
  int x = 0, y = 0;
  const char* picture = nullptr;
  const char* pressed = nullptr;
  int width = 0, height = 0, cell = 0;  // a slot
  int alternative = 0;
  bool linkedOnly = false;  // shown only while the editor is linked
};

// Whether a command first goes back to the pen (a floating selection is committed then):
// never, always, or when the selection tool is the current one.
enum class PenRule : uint8_t { kKeepTool, kToPen, kSelectionToPen };

// The hint column's value for the colour cells, whose hint names the cell's colour.
inline constexpr int kCellColourHint = -1;

struct CommandRow {
  int command = 0;
  MenuPlace menu;
  std::array<Accelerator, kMostAccelerators> keys{};
  BarPlace bar;
  int hint = 0;  // the T text shown for it; 0 none
  PenRule pen = PenRule::kKeepTool;
  CommandHandler handler = nullptr;
};

// Every row, in the order of the table.
std::span<const CommandRow> CommandRows();
// The row of a command number, or null.
const CommandRow* FindCommand(int command);

// Carries out the command on the session; false for a number that is no command.
bool RunCommand(PaintSession& session, CommandWindow& window, int command);

// Commits a selection and makes the pen the tool.
void ResetToPenTool(PaintSession& session);
// Before a file is written under a name chosen for it: true for an empty name or a file
// that cannot be opened; otherwise the user is asked (P21 with the name) and Yes is true.
bool ConfirmReplaceFile(const ByteString& name);

}  // namespace tav::paint
