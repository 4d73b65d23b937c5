#pragma once
// The files an installation ships in the program folder's data folders (demonstrations,
// lessons, turtle shapes, sounds), given to the user's own folders. An installed program
// folder is never written (program_folders.h), so the user's data folder is the work
// folder there, and the folders the program looks in and saves to are the user's: each
// gets a copy of what the installation ships, which the user may then change.

#include <string>

namespace tav {

// Gives the folder `to` a copy of each regular file of the folder `from` that `to` has
// nothing of that name for. Nothing in `to` is ever replaced, so a file the user changed
// stays as it is, and a file a newer installation adds arrives at the next start; each
// copy is whole or not there at all (a new file renamed into place). The number of files
// copied.
int CopyMissingFiles(const std::string& from, const std::string& to);

}  // namespace tav
