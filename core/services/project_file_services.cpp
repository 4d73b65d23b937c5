#include "core/services/project_file_services.h"

#include "core/heap/error_state.h"
#include "core/primitives/file_names.h"
#include "core/heap/stacks.h"
#include "core/data/words.h"

namespace tav {
namespace {

ByteString gProjectName;

void CannotRead(const ByteString& name, uint16_t, uint16_t) { SetError(kErrorCannotOpenFile, MakeWord(name)); }
void CannotWrite(const ByteString& name, int count, uint16_t, uint16_t, bool) {
  DropOperands(count);
  SetError(kErrorCannotCreateFile, MakeWord(name));
}
ByteString KeptName() { return gProjectName; }
void KeepName(const ByteString& name) { gProjectName = name; }
uint16_t NoScreen(const ByteString&, bool, std::unique_ptr<Bitmap>* picture) {
  picture->reset();
  return 0;
}
bool NoProject(const ByteString&, const Bitmap&) { return false; }

const ProjectFileService kStandIn = {CannotRead, CannotWrite, KeptName, KeepName, NoScreen, NoProject};
const ProjectFileService* gService = &kStandIn;

}  // namespace

void InstallProjectFileService(const ProjectFileService* service) { gService = service ? service : &kStandIn; }
const ProjectFileService& ProjectFiles() { return *gService; }

}  // namespace tav
