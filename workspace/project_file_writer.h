#pragma once
// The project-file writer: the workspace, the environment's settings, the drawing and
// the turtles as a project file (workspace/project_file_format.h), for the main window's
// save commands, the memory window's saving of its selection, `savelibrary`, the
// clipboard's copy of a project, and the screens added to a project.
//
// Invariants:
// - The whole file is made in memory first and only then written, so nothing of the
//   target changes until every byte is known. A safe save writes a new file beside the
//   old one and puts it in the old one's place only when it is complete; any failure
//   leaves the old file byte for byte (platform/safe_save.h).
// - Every image value met is written once, in one image section, and every reference
//   to it carries that section's index; the images met are held in a rooted list.
// - A failure of the output (or a picture that cannot be written) is error 282 with the
//   file name; an item of a selection that cannot be saved leaves its own error and the
//   file is still finished with what came before.

#include <cstdint>

#include "core/heap/value.h"
#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

// The name with ".lgp" when its last component has no extension; `baseName` (when
// given) receives the name without its extension.
ByteString AddProjectExtension(const ByteString& name, ByteString* baseName = nullptr);

// Writes the project file: mode < 0 the project's parts by the mask, 0 the whole
// workspace, n > 0 the items named by the top n operands (which it takes). Flags and
// modes as core/services/project_file_services.h gives them. Errors in the error state.
// Allocates.
void SaveProjectFile(const ByteString& name, int mode, uint16_t mask, uint16_t flags, bool direct);

// Appends a screen section of the bitmap (null: the whole paper) to the appended screens
// of an existing project file; the name may begin with "#", and an empty one means the
// current project. False when the file is no project or cannot be written; no error is
// set.
bool AppendProjectScreen(const ByteString& name, const Bitmap* bitmap);

// The project's icon image: the value of the variable "icon" (with the Lithuanian names
// on, the variable of message text 69 first, when it has a value). True when it is an
// image with a phase n (1-based), 32 x 32 when `need32x32`; the phase then in `phase`.
bool FindProjectIcon(int n, bool need32x32, Value* phase = nullptr);

}  // namespace tav
