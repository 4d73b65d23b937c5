#pragma once
// What the interpreter asks of the project-file unit: reading a project file (.lgp)
// into the workspace and writing one, and the name of the current project. Libraries
// (`loadlibrary`, `savelibrary`) and the transport of projects through the clipboard
// are such files. The project-file unit installs its service; until then no project can
// be read or written: reading fails with error 1050 and writing with error 282, each
// with the file's name, and the project's name is kept here; no screen of a project can
// be read or appended.

#include <cstdint>
#include <memory>

#include "platform/byte_string.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

// Reading: bit 1 merges into the workspace and keeps the current project's name.
inline constexpr uint16_t kProjectMerge = 2;
// Writing: the memory window's selection, for the clipboard.
inline constexpr uint16_t kProjectSelection = 4;

struct ProjectFileService {
  // Reads the file (a full name in the program's form); a section mask of 0 reads every
  // section, else bit t reads sections of type t. Errors in the error state.
  void (*load)(const ByteString& name, uint16_t flags, uint16_t sectionMask);
  // Writes the file: with `count` name inputs on the operand stack (which it takes) the
  // items they name, as a library; `clipboard` is set for the clipboard's temporary
  // file, which must be written in place (replaced by another file it would no longer be
  // the program's own, and would not be deleted). Errors in the error state.
  void (*save)(const ByteString& name, int count, uint16_t sectionMask, uint16_t flags, bool clipboard);
  ByteString (*projectName)();
  void (*setProjectName)(const ByteString& name);
  // The screens of a project file (`loadscreen` and `savescreen`): the name is "#", the
  // screen's number (0 or none the main screen) and the project file (the current
  // project when none is named). readScreen answers 0 when the file cannot be read as a
  // project, else not 0, with the screen's picture (null when the project holds no such
  // screen; with `applySettings` such a project still applies its page size and
  // background colour). appendScreen adds the picture as a new screen at the file's end;
  // false when the file cannot be opened or is no project.
  uint16_t (*readScreen)(const ByteString& name, bool applySettings, std::unique_ptr<Bitmap>* picture);
  bool (*appendScreen)(const ByteString& name, const Bitmap& picture);
};

// Null puts the stand-in back.
void InstallProjectFileService(const ProjectFileService* service);
const ProjectFileService& ProjectFiles();

}  // namespace tav
