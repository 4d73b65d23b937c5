#pragma once
// The demonstrations' list (dialog NEWDEMO): the projects (*.lgp) of the demo folder and
// of its folders, each as its own icon picture with its short name (or its file name)
// under it, in columns; projects first, sorted by the shown text, then the folders by
// name, and ".." to go back up inside a folder. OK or a double click on a folder opens
// it; on a project it ends the choice. At most 100 entries are listed.

#include "platform/byte_string.h"

namespace tav {

class LogoWindow;

// `name` holds the demo folder (ending in "\") on entry; after a choice (true) the
// chosen project relative to it, without its extension: "Games\Robot".
bool ChooseDemoProject(LogoWindow* owner, ByteString* name);

}  // namespace tav
