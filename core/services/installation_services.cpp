/*
 * Hands an installation offer on to the service in force; the pointer is never null, so the call
 * goes ahead unchecked.
 */
#include "core/services/installation_services.h"

namespace tav {
namespace {

void OfferNothing(const ByteString&, const ByteString&, bool) {}

const InstallationService kStandIn = {OfferNothing};
const InstallationService* gService = &kStandIn;

}  // namespace

// Only the address is kept, so the service must outlive its use here.
void InstallInstallationService(const InstallationService* service) { gService = service ? service : &kStandIn; }

void OfferInstallation(const ByteString& projectFile, const ByteString& title, bool customIcon) {
  gService->offerInstallation(projectFile, title, customIcon);
}

}  // namespace tav
