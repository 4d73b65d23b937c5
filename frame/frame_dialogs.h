#pragma once
// The frame's dialogs serve the interpreter and the main window's commands while the main
// window lives: the error dialogs and the input boxes of core/services/dialog_services.h
// and input_dialogs.h (the error option decides whether errors are shown in a dialog),
// and the page-size, folder, history and about dialogs of main_window_neighbours.h. Once
// the main window has gone, the interpreter's stand-ins answer again.

namespace tav {

void InstallFrameDialogs();
void RemoveFrameDialogs();

}  // namespace tav
