#pragma once
// The main window's side of files: the current Logo source file it names in its caption,
// its place for `setlogosize` and `logosize`, and the clipboard's data in the program's
// own formats ("lgw" and "LOGOPROJECT"), which cross as the platform's clipboard blocks
// (platform/clipboard_data.h) holding the file's bytes unchanged.

namespace tav {

class MainWindowHost;

// Installs the services into the interpreter for the main window's life.
void InstallFrameFileServices(MainWindowHost* window);
void RemoveFrameFileServices(MainWindowHost* window);

}  // namespace tav
