#pragma once
// Installs the image choosers into the frame's service (core/services/
// image_chooser_services.h): the image-file dialog and the move into "intern.shape".
// The program's main block calls it at start.

namespace tav {

void InstallImageChoosers();

}  // namespace tav
