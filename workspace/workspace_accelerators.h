#pragma once
// The accelerator tables of the memory window and the editors, by the names their windows
// ask for:
//   "MEMCOMMANDS"   the memory window;
//   "EDITCOMMANDSD" the item editor;
//   "EDITCOMMANDS"  the file editor;
//   "BOXEDIT"       the box editor.
// Each window makes its table the application's active one while it is the active
// window; keys the table does not take reach the window.

#include <string_view>

#include "frame/accelerator_table.h"

namespace tav {

// Empty for a name that is no table of these windows.
AcceleratorTable WorkspaceAccelerators(std::string_view name);

}  // namespace tav
