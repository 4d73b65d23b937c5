#pragma once
// What the interpreter asks of the project-file unit: reading a project file (.lgp)
// into the workspace and writing one, and the name of the current project. Libraries
// (`loadlibrary`, `savelibrary`) and the transport of projects through the clipboard
// are such files. The project-file unit installs its service; until then no project can
// be read or written: reading fails with error 1050 and writing with error 282, each
// with the file's name, and the project's name is kept here.

#include <cstdint>

#include "platform/byte_string.h"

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
};

// Null puts the stand-in back.
void InstallProjectFileService(const ProjectFileService* service);
const ProjectFileService& ProjectFiles();

}  // namespace tav
