/*
 * Passes each chooser call through a table of functions whose pointer is never null, so the
 * forwarders call without testing it. The table is kept by address and must outlive its
 * installation.
 */
#include "core/services/screen_chooser_services.h"

namespace tav {
namespace {

// Serves both dialogs; clearing the name keeps an old one from passing for a choice.
int Cancelled(LogoWindow*, ByteString* name, const ByteString&) {
  name->clear();
  return kScreenCancelled;
}
// Leaves the name as the caller filled it, so only the false answer tells that nothing was chosen.
bool NoDemo(LogoWindow*, ByteString*) { return false; }

const ScreenChooserService kStandIn = {Cancelled, Cancelled, NoDemo};
const ScreenChooserService* gService = &kStandIn;

}  // namespace

void InstallScreenChooserService(const ScreenChooserService* service) { gService = service ? service : &kStandIn; }

int LoadScreenDialog(LogoWindow* owner, ByteString* name, const ByteString& folder) {
  return gService->loadScreenDialog(owner, name, folder);
}
int SaveScreenDialog(LogoWindow* owner, ByteString* name, const ByteString& folder) {
  return gService->saveScreenDialog(owner, name, folder);
}
bool ChooseDemo(LogoWindow* owner, ByteString* name) { return gService->chooseDemo(owner, name); }

}  // namespace tav
