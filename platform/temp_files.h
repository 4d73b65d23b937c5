#pragma once
// Temporary files: made in the private runtime folder, with names no other program can
// guess or take first (created exclusively, never through a link), of mode 0600; the
// same unique creation serves the safe save in the target's own folder.
// A temporary name is STEM-<pid>-<8 random letters or digits> + extension; the stem is
// the caller's short tag ("LGP" for projects, "LGW" for images) and the extension is
// ".TMP" unless the caller asks otherwise, for readers that know a temporary file by
// that ending. The pid in the name lets a later start find the files of a process that
// died without cleaning up.
//
// Invariant: DeleteTempFile removes only files this process made here and that are
// still the very file it made; any other name, whatever it ends in, is left alone.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Creates a new file `folder`/`prefix` + 8 random characters + `suffix` with `mode`,
// exclusively and without following links; the open descriptor (close-on-exec) is the
// result, -1 when no name could be made. The mode is set outright, not through umask.
int CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix, mode_t mode,
                     std::string* path);

// A new empty temporary file in the runtime folder (or in `folder`), registered as this
// process's own; nothing when the folder is missing or the stem is not 1 to 8 ASCII
// letters and digits.
std::optional<std::string> MakeTempFile(std::string_view stem, std::string_view extension = ".TMP");
std::optional<std::string> MakeTempFileIn(const std::string& folder, std::string_view stem,
                                          std::string_view extension = ".TMP");

bool IsOwnTempFile(const std::string& path);
// Deletes `path` when it is one of this process's temporary files; true when deleted.
bool DeleteTempFile(const std::string& path);

// Deletes the temporary files in `folder` whose owning process no longer runs; the
// number deleted. Files of running processes and files of other forms stay.
int RemoveStaleTempFiles(const std::string& folder);
// The paths of the temporary files of `stem` in `folder` whose owning process no longer
// runs: regular files of ours, left for the caller to read and remove.
std::vector<std::string> StaleTempFiles(const std::string& folder, std::string_view stem);

}  // namespace tav
