#pragma once
// The installation of a saved project into the desktop's menus: the dialog INSTALL shows
// the project's icon, title and entry name and lets the user choose a menu group (or type
// a new one); OK writes a desktop entry that starts this program with the project
// (platform/desktop_entries.h). Its service (core/services/installation_services.h) is
// what the project files call after a save that offers the installation.
//
// The groups are listed in order of their names (without regard to case); the first one whose name holds "logo"
// in any case, or else the one named by text 529, is chosen at first, and that name is
// added at the end when no group has it. When the menus cannot be reached at all the
// user is told so and nothing is offered; a group or an entry that cannot be written
// (a refused character, a write that fails) is reported and the dialog stays open.

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// Runs the dialog over `owner` (none: the main window) for the project file (the
// program's form) and its title (empty: the file's base name with a capital letter);
// `customIcon`: the project has an icon file of its own beside it.
void InstallDialog(LogoWindow* owner, const ByteString& projectFile, const ByteString& title, bool customIcon);

// The project file's name without folder and extension, A to Z made small: the entry's
// file name.
ByteString InstallBaseName(const ByteString& projectFile);

// Installs the service: from then on saves that offer the installation run the dialog.
void InstallInstallation();

}  // namespace tav
