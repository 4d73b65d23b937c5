#pragma once
// Host paths for the names the program shows and takes. Inside the program a file name
// keeps its familiar form: "\" between folders, an optional drive letter ("C:"), any
// case, Windows-1257 bytes. The host has "/" between folders, no drives, names that
// differ by case, and UTF-8 names. HostPath is the one place where the first becomes
// the second:
//   - "\" and "/" both separate folders; a drive letter and its ":" are dropped;
//   - a name that does not begin with a separator is taken from the given folder;
//   - "." is skipped and ".." goes up one folder, by the name's text, never above "/";
//   - each component that exists as written is taken as written; otherwise one that
//     differs only in case (ASCII and Windows-1257 letters) is taken, the first in byte
//     order when several do; otherwise the component stays as written, so new files
//     are created with the name the user gave;
//   - a NUL byte ends the name, as it ended the strings of the program's own form.
// Paths are never cut to any length. The program never changes the process's working
// folder: the folder it calls current is remembered here.

#include <string>
#include <string_view>

#include "platform/byte_string.h"

namespace tav {

// The host path of `name` taken from `currentFolder` (a host path; empty means the
// remembered current folder). The result is absolute and has no trailing "/".
std::string HostPath(const ByteString& name, std::string_view currentFolder = {});

// The program's own form of a host path: "/" becomes "\". `lossless` tells whether every
// character has a Windows-1257 byte and no component holds a "\" of its own.
ByteString DosName(std::string_view hostPath, bool* lossless = nullptr);
// A host path as it is shown to the user: in host form, in Windows-1257 bytes.
ByteString ShownName(std::string_view hostPath);

// The remembered current folder: at first the process's working folder when it starts.
const std::string& CurrentFolderPath();
void SetCurrentFolderPath(std::string hostFolder);

// "/" + the components of `path` with "." and ".." resolved by the text alone.
std::string NormalPath(std::string_view path);

}  // namespace tav
