#include "core/services/source_file_services.h"

namespace tav {
namespace {

ByteString gName;

ByteString KeptName() { return gName; }
void KeepName(const ByteString& name) { gName = name; }
void Nothing() {}

const SourceFileServices kStandIn = {KeptName, KeepName, Nothing, Nothing};
const SourceFileServices* gServices = &kStandIn;

}  // namespace

void InstallSourceFileServices(const SourceFileServices* services) { gServices = services ? services : &kStandIn; }

ByteString SourceFileName() { return gServices->sourceFileName(); }
void SetSourceFileName(const ByteString& name) { gServices->setSourceFileName(name); }
void UpdateSourceFileCaption() { gServices->updateCaption(); }
void NoteWorkspaceSaved() { gServices->workspaceSaved(); }

}  // namespace tav
