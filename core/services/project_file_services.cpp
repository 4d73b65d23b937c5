#include "core/services/project_file_services.h"

#include "core/data/words.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"

namespace tav {

CurrentProjectState CurrentProject;

// Clears the five strings only; the mask, SaveBuriedItems and WorkspaceChanged keep their values.
void ForgetCurrentProject() {
  CurrentProject.ProjectName.clear();
  CurrentProject.CurrentProjectFile.clear();
  CurrentProject.ProjectTitle.clear();
  CurrentProject.ProjectShortName.clear();
  CurrentProject.ProjectDescription.clear();
}

namespace {

void CannotRead(const ByteString& name, uint16_t, uint16_t) { SetError(kErrorCannotOpenFile, MakeWord(name)); }
void CannotWrite(const ByteString& name, int mode, uint16_t, uint16_t, bool) {
  // A positive mode is also the number of name operands, so mode 2 removes two even though the
  // save fails. Modes 0 and -1 have none to remove.
  if (mode > 0) DropOperands(mode);
  SetError(kErrorCannotCreateFile, MakeWord(name));
}
uint16_t NoScreen(const ByteString&, bool, std::unique_ptr<Bitmap>* picture) {
  // Empties the caller's pointer, so a picture left from an earlier call is not taken for this
  // screen.
  picture->reset();
  return 0;
}
bool NoScreenAdded(const ByteString&, const Bitmap&) { return false; }
bool NoIcon(int, bool) { return false; }
void NoteNothing(const ByteString&, bool) {}
std::unique_ptr<Bitmap> NoPreview(const ByteString&, ByteString*, uint32_t, int) { return nullptr; }

const ProjectFileService kStandIn = {CannotRead, CannotWrite, NoScreen, NoScreenAdded, NoIcon, NoteNothing, NoPreview};
const ProjectFileService* gService = &kStandIn;

}  // namespace

void InstallProjectFileService(const ProjectFileService* service) { gService = service ? service : &kStandIn; }
const ProjectFileService& ProjectFiles() { return *gService; }

}  // namespace tav
