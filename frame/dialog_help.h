#pragma once
// The Help buttons of the dialogs: help with a context of the program's help file, shown
// over the main window.

#include <cstdint>

namespace tav {

// FIXME: the main window's help command takes the request once it is on main; until then
// no help file being installed, the request ends as that command's does when help
// cannot be shown: help error 9, reported over the main window.
void ShowDialogHelp(uint16_t context);

}  // namespace tav
