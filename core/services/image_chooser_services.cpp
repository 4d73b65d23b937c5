#include "core/services/image_chooser_services.h"

namespace tav {
namespace {

// Both outputs are cleared so that no earlier choice survives. An empty phase set otherwise means
// every phase, so callers must go by the answer.
int Cancelled(LogoWindow*, ByteString* name, const ImageFileRequest&, PhaseSet* phases) {
  name->clear();
  phases->reset();
  return kImageChoiceCancelled;
}

void LeaveAlone(ByteString*, bool) {}

const ImageChooserService kStandIn = {Cancelled, LeaveAlone};
const ImageChooserService* gService = &kStandIn;

}  // namespace

void InstallImageChooserService(const ImageChooserService* service) { gService = service ? service : &kStandIn; }

int OpenLogoImageFile(LogoWindow* owner, ByteString* name, const ImageFileRequest& request, PhaseSet* phases) {
  return gService->openLogoImageFile(owner, name, request, phases);
}

void MoveToInternShape(ByteString* name, bool store) { gService->moveToInternShape(name, store); }

}  // namespace tav
