#include "workspace/project_files.h"

#include "core/services/project_file_services.h"
#include "core/services/project_info_service.h"
#include "workspace/project_file_reader.h"
#include "workspace/project_file_writer.h"

namespace tav {
namespace {

bool HasIcon(int phase, bool need32x32) { return FindProjectIcon(phase, need32x32); }

const ProjectFileService kService = {LoadProjectFile,    SaveProjectFile, ReadProjectScreen, AppendProjectScreen,
                                     HasIcon,            NoteStartupProject, ReadProjectPreview};

}  // namespace

void InstallProjectFiles() {
  InstallProjectFileService(&kService);
  InstallProjectInfoReader(ReadProjectFileInfo);
}

}  // namespace tav
