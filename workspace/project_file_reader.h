#pragma once
// The project-file reader: a project file (workspace/project_file_format.h) loaded into
// the running environment (its settings, texts, icon, screen, images, turtles,
// procedures, variables, property lists and buttons), replacing the current project or
// merged into it; and the small readers of one screen, of the start-up project's size,
// of the demo list's preview and of the file dialog's information.
//
// Invariants:
// - A file is read whole into memory and checked whole before anything changes: every
//   section header must lie inside the file and after the one before it, and every
//   section that the load will use must be read to its end without a fault (texts,
//   values nested at most 1000 deep, image indices among the images read, 1 to 250
//   phases of 1 to 255 pixels that agree with their pictures, turtles whose records
//   hold sizes the record allows). A file that fails is error 1050 with its name, and
//   the workspace, the turtles and the settings are as they were. Only when faults are
//   to be forgotten is a failing section left out while the rest loads.
// - Values are built with their open lists on the operand stack, so nesting costs no
//   native depth; the images read are held in a rooted list until the load ends.
// - An error that a definition raises is reported over the main window and cleared,
//   and loading goes on.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/services/project_info_service.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

// Loads the file (empty: the current project; ".lgp" added without an extension) with
// the flags and parts of core/services/project_file_services.h (mask 0: the parts the
// file names). Errors in the error state. Allocates.
void LoadProjectFile(const ByteString& name, uint16_t flags, uint16_t mask);
// The same for a file read already (`name` its full name): the bytes, or null when it
// could not be read. They are taken.
void LoadProjectData(const ByteString& name, std::vector<uint8_t>* bytes, uint16_t flags, uint16_t mask);

// "#n" and a file name: 0 nothing read, 1 done (the screen in `bitmap`, or with `apply`
// a file without screen bit whose size and background were applied), 2 the screen is
// there but its picture cannot be read.
uint8_t ReadProjectScreen(const ByteString& name, std::unique_ptr<Bitmap>* bitmap, bool apply);

// The project named at start: it becomes the current project and, unless `dontRead`,
// its drawing-area size is noted for the main window. Every failure is silent.
void NoteStartupProject(const ByteString& name, bool dontRead);

// The demo list's picture of a project (the name without its extension): phase 1 of its
// icon, or phase 2 when `which` is 2 and there is one, with the transparent part painted
// in `colour` (0x00bbggrr); its short name when it has one. Null when there is no icon.
std::unique_ptr<Bitmap> ReadProjectPreview(const ByteString& name, ByteString* shortName, uint32_t colour,
                                           int which);

// The file dialog's information on a project file; false (every text empty) when the
// file cannot be read or is no project.
bool ReadProjectFileInfo(const ByteString& name, ProjectInfo* info);

}  // namespace tav
