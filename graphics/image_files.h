#pragma once
// Image values in image files (.lgw) and in the clipboard's "lgw" data: `loadimage`,
// `saveimage`, and the reading and writing of the phases that `setshape`, `putimage`,
// Logo source files and the start-up's default shape build on. The bytes are those of
// graphics/pictures/lgw_format.h; here they become Phase cells and back.
//
// Names: `LgwFileName()` (core/services/image_file_services.h) is the name in use. The
// primitives set it from their input (the word "*" stands for it as it is, its extension
// dropped unless that is ".TMP"), and the read or write completes it against the image
// folder with ".lgw". The clipboard's pseudo name reads the clipboard's "lgw" data
// through a temporary file of ours, and writing to it puts the finished file there.
//
// Invariants:
// - A read gives a whole image or none: the phases read are held as roots while the
//   next ones are read, and any failure drops them and sets the error (1050 a file that
//   cannot be opened or read, 1306 a first phase beyond the count), naming the file.
// - No image read here holds more than 250 phases.
// - A file is written whole in memory first and then put in the old one's place, so a
//   failure of the disk leaves the old file as it was. When an image fails (a phase
//   larger than 255, a bitmap that cannot be written), the file keeps exactly the images
//   written before it, its count describing them; when none was, nothing is written.

#include <cstdint>
#include <vector>

#include "core/heap/value.h"
#include "platform/binary_file.h"
#include "platform/raster/raster_colour.h"

namespace tav {

inline constexpr int kMaxShapeName = 8;

// The file error (one of class 26, core/codes/error_numbers.h) about `LgwFileName()`: its
// datum the name as a word, without the image folder in front when it lies there.
void LgwError(uint16_t error);

// `count` phases after the first `first` (0-based) of the file `LgwFileName()` or of the
// clipboard; the empty image for none; null with the error set. Allocates.
Value ReadImageFile(int first, int count);
// The same from the bytes of an image file (a picture built into the program). Allocates.
Value ReadImageBytes(std::vector<uint8_t> bytes, int first, int count);

// `loadimage` (file, options) and `saveimage` with its `inputs` on the operand stack
// (with `toTemp`, into a new temporary file for the image editor). Allocate.
Value LoadImageCommand(Value file, Value options);
void SaveImageCommand(int inputs, bool toTemp);

// [r g b] of an RGB value. Allocates.
Value RgbToList(ColorRef rgb);
// The first three items of a list as whole numbers 0..255; error 5634 with the list as
// datum otherwise (replacing any error of the conversion).
bool ParseRgbList(Value list, ColorRef* rgb);

// Installs the writer that Logo source files use for their companion image files, and the
// hand-over of images to the image editor through temporary files.
void InstallImageFileWriter();

}  // namespace tav
