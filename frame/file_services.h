#pragma once
// The main window's side of files: the current Logo source file it names in its caption,
// its place for `setlogosize` and `logosize`, and the clipboard's data in the program's
// own formats, which cross as MIME types of ours ("lgw" as application/x-tavrino-lgw,
// "LOGOPROJECT" as application/x-tavrino-project) holding the file's bytes unchanged.

namespace tav {

class LogoMainWindow;

// Installs the services into the interpreter for the main window's life.
void InstallFrameFileServices(LogoMainWindow* window);
void RemoveFrameFileServices(LogoMainWindow* window);

}  // namespace tav
