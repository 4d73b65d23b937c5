#pragma once
// The main window's commands: every menu item, accelerator key and speed button ends as
// a command number handled here, in the interpreter's context.
//
// A command marked "idle" in the table acts only while a line is awaited; "any" acts
// whenever the program has started. Commands whose work belongs to a unit still to come
// call it through frame/main_window_neighbours.h.
//
// The check marks of a menu's option items as the run state builds it are
// frame/run_look.h's (SetOptionCheckMarks).
//
// Before a menu of the bar opens, its items are brought up to date (InitMainMenu): the
// printing items follow option print and the printer, cut and copy the line editor's
// selection, paste the clipboard, the save items option save.
//
// Help on contexts and words is in frame/help_window.h.

#include <QRect>
#include <cstdint>
#include <string>

#include "core/heap/value.h"
#include "frame/help_window.h"
#include "platform/byte_string.h"

namespace tav {

class MainWindowHost;
class MenuModel;

void MainWindowCommand(MainWindowHost& main, int command);
// The enabling of the items as a menu opens.
void InitMainMenu(MainWindowHost& main);

// The option setters the menus and `setlogo` share; each sets its check mark.
void SetHelpFileOption(uint8_t value);
void SetHighlightOption(uint8_t value);
void SetIndentOption(uint8_t value);
void SetAutoPathOption(uint8_t value);
void SetSteppingOption(uint8_t value);
void SetHideProblemsOption(uint8_t value);

// Printing: mode 0 at once on a printer of its own, 1 with the print dialog, else on the
// current printer; the graphics of the whole drawing area, or of a part of it (in its
// pixels). Nothing happens without a usable printer or while it is
// busy.
void PrintGraphics(int mode, const QRect* area = nullptr);
void PrintTextWindow(int mode);
void PrintMemoryWindow(bool fromMemoryWindow);
// `printmemory`: the entry words given, or the memory window's selected entries.
void PrintMemory(int mode, bool entriesGiven, Value entries);

}  // namespace tav
