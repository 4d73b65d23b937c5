#pragma once
// The image-file dialog (template FILEOPENI): the user chooses an image for a primitive,
// an image file (.lgw) from the pictures of the folder's files, or a workspace variable
// that holds an image from the pictures of the second list (not for `loadimage`, which
// takes files only). With "Show phases" the phases of the chosen image appear in a third
// list; with "Choose phases" the user selects some of them, and their run list shows
// beside the boxes. The folder controls appear on "Folders >>".
//
// The list a choice comes from is the one clicked last; the text above the lists says
// which it is and what was chosen (a quotation mark and the file's name in lower case,
// or a colon and the variable's name). OK without a choice only beeps. A file or a
// variable that cannot be read shows no picture and no phases.
//
// In cursor mode (`setmousecursor`) a box tries the chosen phases out as the mouse cursor
// (media/cursor_trial.h); elsewhere it stays hidden.

#include "core/services/image_chooser_services.h"

namespace tav {

class LogoWindow;

// The dialog over `owner`; the contract of OpenLogoImageFile
// (core/services/image_chooser_services.h).
int RunImageFileDialog(LogoWindow* owner, ByteString* name, const ImageFileRequest& request, PhaseSet* phases);

}  // namespace tav
