#pragma once
// The project-file unit in the program: its reader and writer
// (workspace/project_file_reader.h, workspace/project_file_writer.h) installed as the
// project-file service of core/services/project_file_services.h, and its reader of a
// project's information for the file dialogs.

namespace tav {

void InstallProjectFiles();

}  // namespace tav
