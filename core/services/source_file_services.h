#pragma once
// What loading and saving Logo source files tell the main window: the current source
// file (the caption names it when no project is open), and that the workspace was saved
// or a file was loaded. The main window installs its service; until then the name is
// kept here and nothing is shown.

#include "platform/byte_string.h"

namespace tav {

struct SourceFileServices {
  // The main window's current Logo source file, in the program's form.
  ByteString (*sourceFileName)();
  void (*setSourceFileName)(const ByteString& name);
  // The caption shows the current file again.
  void (*updateCaption)();
  // The whole workspace went into the current file: the caption and the changed state
  // follow.
  void (*workspaceSaved)();
};

// Null puts the stand-in back.
void InstallSourceFileServices(const SourceFileServices* services);

ByteString SourceFileName();
void SetSourceFileName(const ByteString& name);
void UpdateSourceFileCaption();
void NoteWorkspaceSaved();

}  // namespace tav
