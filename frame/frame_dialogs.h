#pragma once
// The frame's dialogs serve the interpreter while the main window lives: the error
// dialogs and the input boxes of core/services/dialog_services.h and input_dialogs.h (the
// error option decides whether errors are shown in a dialog). Once the main window has
// gone, the interpreter's stand-ins answer again.
//
// The main window's commands get the page-size, folder, history and about dialogs
// (main_window_neighbours.h) from the program's start.

namespace tav {

void InstallFrameDialogs();
void RemoveFrameDialogs();
void InstallDialogCommands();

}  // namespace tav
