#pragma once
// What the turtle graphics gives project files (core/services/project_graphics_services.h):
// the drawing area's size, background and paper, BMP file images with the program's
// options, icon files (the layout of graphics/pictures/icon_file.h), and the turtles a
// project brings. Installed with the turtle graphics.

#include <memory>

#include "platform/binary_file.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

void InstallProjectPictures();

}  // namespace tav
