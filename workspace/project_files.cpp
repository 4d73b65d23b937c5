/*
 * Binds the project reader and writer to the program's service tables, with thin adapters where a
 * function's signature or result differs from what the table takes.
 */
#include "workspace/project_files.h"

#include "core/services/project_file_services.h"
#include "core/services/project_info_service.h"
#include "workspace/project_file_reader.h"
#include "workspace/project_file_writer.h"

namespace tav {
namespace {

// Leaves out FindProjectIcon's phase output, since this entry only answers yes or no.
bool HasIcon(int phase, bool need32x32) { return FindProjectIcon(phase, need32x32); }

// A screen whose picture cannot be read is no screen to the screen primitives.
uint16_t ReadScreen(const ByteString& name, bool applySettings, std::unique_ptr<Bitmap>* picture) {
  if (ReadProjectScreen(name, picture, applySettings) == 1) return 1;
  picture->reset();
  return 0;
}
bool AppendScreen(const ByteString& name, const Bitmap& picture) { return AppendProjectScreen(name, &picture); }

// The entries go by position, so their order must match the struct. The table is static because
// the service receives its address.
const ProjectFileService kService = {LoadProjectFile, SaveProjectFile,    ReadScreen,        AppendScreen,
                                     HasIcon,         NoteStartupProject, ReadProjectPreview};

}  // namespace

void InstallProjectFiles() {
  InstallProjectFileService(&kService);
  InstallProjectInfoReader(ReadProjectFileInfo);
}

}  // namespace tav
