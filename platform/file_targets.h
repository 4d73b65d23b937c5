#pragma once
// Checks and writes for files a user names as the target of a save, so that saving
// behaves as a careful program's plain "open for writing" would, without ever leaving a
// half-written file behind:
//   - a folder, a FIFO, a device or anything else that is no plain file is refused;
//   - an existing file that may not be written (read-only) is refused, though its folder
//     would let a new file take its place;
//   - a link is followed only where the kernel's protected-links rule would follow it:
//     not a link of another user in a sticky folder that others may write to (unless the
//     folder is that user's), so nobody can steer a save into another file.

#include <string>
#include <string_view>

namespace tav {

// Whether a save may write `path` (existing or not).
bool MayWriteFile(const std::string& path);

// Appends `bytes` to the end of the file, making it when it is missing. Either every
// byte is written or the file is put back as it was (cut back to its old length; a file
// made here is removed again). False on any failure; refuses what MayWriteFile refuses.
bool AppendFileBytes(const std::string& path, std::string_view bytes);

}  // namespace tav
