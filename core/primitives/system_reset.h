#pragma once
// The reset of the whole system (`erall`, the main window's new workspace, a library's
// request with `full`; opening a project without it): the workspace is emptied and the
// environment put back as it was after start-up, in a fixed order, because later steps
// rely on earlier ones (the greeting needs the decimal separator read again, the start-up
// file runs into an empty workspace with printing back on the text window, the memory
// window is emptied only after the start-up file could fill the workspace again).
//
// What belongs to other parts of the program is asked of the environment
// (environment_services.h) and of the memory window (memory_window_services.h).

#include "core/codes/error_numbers.h"

namespace tav {


// Error 272 inside `ask` or `each`. In run-time mode without the switch N the main
// window is asked to close instead; while the program is still starting nothing happens. Allocates.
void ResetSystem(bool full);

}  // namespace tav
