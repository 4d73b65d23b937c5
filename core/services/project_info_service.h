#pragma once
// What the file dialogs' Info button asks of the project files: the title and the
// description a project file holds, and a line with its size, date and time. The
// project-file unit installs the reader once it exists; until then no file reads as a
// project, so the info shows only the file's name.

#include "platform/byte_string.h"

namespace tav {

struct ProjectInfo {
  ByteString title;
  ByteString description;
  ByteString sizeAndDate;
};

using ProjectInfoReader = bool (*)(const ByteString& fileName, ProjectInfo* info);

// Null takes the reader away again.
void InstallProjectInfoReader(ProjectInfoReader reader);
// True when the file is a project file; false with every text empty otherwise.
bool ReadProjectInfo(const ByteString& fileName, ProjectInfo* info);

}  // namespace tav
