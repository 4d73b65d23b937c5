#pragma once
// The primitives of the drawing area, the screen layout and single BMP files, which the
// turtle group's dispatcher hands on: `savescreen`, `loadscreen`, `savebitmap`,
// `loadbitmap`, `printgraphics`, `setgs` and `getgs` (the drawing area's size and its two
// options: centred, and scroll bars), `setts` and `getts` (the text window's lines),
// `graphicscreen`, `textscreen`, `splitscreen`, `showspeedbar` and `hidespeedbar`. Each
// is a thin layer over the graphics window, the main window or
// graphics/screen_files.h that fixes its inputs, defaults and errors.
//
// File names: the clipboard's pseudo name is the clipboard; "#", digits and a project
// file name a screen of a project file (not for `savebitmap` and `loadbitmap`); any other
// name is completed with ".bmp" in the screen folder. A file error names the file (the
// image-file error of graphics/image_files.h): 794 a screen that cannot be saved, 538
// one that cannot be loaded, 282 a picture that cannot be saved, 1050 one that cannot be
// loaded; `LgwFileName()` is as it was afterwards.

#include <cstdint>

#include "core/heap/value.h"

namespace tav {

// Runs the primitive when `code` is one of these and answers true, with its output (or
// null) in `*result`; false leaves everything as it was.
bool RunScreenPrimitive(uint16_t code, int inputCount, Value* result);

}  // namespace tav
