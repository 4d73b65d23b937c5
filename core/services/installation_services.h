#pragma once
// What the project files ask of the installation: after a project has been saved with
// the offer of installation, the user may put an item for it into one of the desktop's
// menu groups; the item starts the program with the project. The installation unit
// installs its service; until then nothing is offered and nothing is written.

#include "platform/byte_string.h"

namespace tav {

struct InstallationService {
  // Offers the saved project (its file in the program's form and its title) for the
  // menus, with the main window's icon; `customIcon`: that is the project's own icon,
  // whose icon file lies beside the project.
  void (*offerInstallation)(const ByteString& projectFile, const ByteString& title, bool customIcon);
};

// Null puts the stand-in back.
void InstallInstallationService(const InstallationService* service);
void OfferInstallation(const ByteString& projectFile, const ByteString& title, bool customIcon);

}  // namespace tav
