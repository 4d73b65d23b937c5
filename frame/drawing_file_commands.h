#pragma once
// The main window's drawing commands: the drawing loaded from a picture file or a
// project's screen (200) and saved into one (201), put onto the clipboard (214) and
// taken from it (215). The pictures are read and written by the screen primitives
// (`loadscreen`, `savescreen`), so the commands load and save exactly as a program
// does; the files are chosen in the screen dialogs (core/services/screen_chooser_services.h),
// which start in the screen folder.
//
// A failed load keeps the drawing and reports error 538 over the main window; a failed
// save reports 794 (1050 when the project to add the screen to does not exist). The
// datum is the file's name, short when it lies in the folder it was looked for in.

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// The screen dialogs started in the screen folder (which `name` holds on entry): 1 with
// the chosen name (Do it counts as OK), 2 when cancelled.
int ChooseScreenToLoad(LogoWindow* owner, ByteString* name);
int ChooseScreenToSave(LogoWindow* owner, ByteString* name);

// 200, 201, 214 or 215; any other command beeps.
void DrawingFileCommand(int command);

}  // namespace tav
