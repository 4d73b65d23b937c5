#pragma once
// The interpreter's desktop service (core/services/desktop_services.h) as the frame answers
// it: the system metrics of the platform's table, the cell of the text window's fixed
// font, the speed bar's height and the formats the clipboard holds, in the window
// system's numbering (text 1, a picture 2) or by their registered names ("lgw",
// "LOGOPROJECT").

namespace tav {

// The program installs it at its start, once the main window exists.
void InstallFrameDesktop();
void RemoveFrameDesktop();

}  // namespace tav
