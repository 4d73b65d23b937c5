#pragma once
// What the turtle graphics gives project files (core/services/project_graphics_services.h):
// the drawing area's size, background and paper, BMP file images with the program's
// options, icon files, and the turtles a project brings. Installed with the turtle
// graphics.
//
// An icon file holds one 32 x 32 picture in 16 colours:
//   offset 0   reserved 0, type 1, count 1 (16 bits each)
//   offset 6   width 32, height 32, colours 16, reserved 0 (bytes), planes 0, bits 0 (16 bits)
//   offset 14  the image's bytes, 744, and its offset, 22 (32 bits each)
//   offset 22  the picture as an icon image at 4 bits (info header with height 64,
//              table, rows), then the mask's rows at 1 bit (an opaque mask when none)

#include <memory>

#include "platform/binary_file.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

void InstallProjectPictures();

// The icon file of the picture at the file's position; false on failure.
bool WriteIconFile(BinaryFile& file, const Bitmap& colour, const Bitmap* mask);

}  // namespace tav
