#pragma once
// The graphics unit's side of the frame's picture service (frame/picture_service.h):
// BMP pictures and image files for the lesson windows and the user buttons, and the
// faces of picture buttons.

namespace tav {

void InstallFramePictures();

}  // namespace tav
