#pragma once
// The dialogs that pick a picture file for the drawing: the load dialog (FILEOPENG)
// takes a BMP file or a project file, whose screen is meant, and shows a preview of the
// picked file while its preview box is ticked; the save dialog (SAVEG31) picks the file
// the drawing goes into. Both list by the picture types of text 497; a name typed without
// an extension gets the chosen type's. A project file comes back with "#" in front.
//
// In place of OK a chooser's dialog has Do it (end code 107) and Insert (1), as the
// chooser that opens it allows; when it allows neither (the main window's commands),
// one button answers 107. Cancel answers 2 with the name empty.

#include "media/chooser_frame.h"
#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

int RunLoadScreenDialog(LogoWindow* owner, ByteString* name, const ByteString& folder);
int RunSaveScreenDialog(LogoWindow* owner, ByteString* name, const ByteString& folder);

}  // namespace tav
