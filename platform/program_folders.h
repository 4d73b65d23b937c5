#pragma once
// The folders the programs live and work in, as host paths without a trailing "/".
//   - The program folder holds the running executable, with the other program, the
//     data folders and the extension libraries beside it.
//   - The work folder starts at the program folder when that is writable and not an
//     installed one, else at the user's data folder ($XDG_DATA_HOME/tavrino, or
//     ~/.local/share/tavrino). An installed program folder (the installation leaves the
//     note kInstalledNote in it) is the package's and is never written at run time,
//     whoever runs the program, root too: what the user makes goes to the user's own
//     folders, as it does when the program folder may not be written at all.
//   - The user's configuration folder ($XDG_CONFIG_HOME/tavrino, or ~/.config/tavrino)
//     holds WIN.INI and the settings the programs write.
//   - The runtime folder holds the temporary files, the single-instance lock and the
//     conversation socket. It must be private: a folder that is not a link, owned by
//     this user, of mode 0700. It is $XDG_RUNTIME_DIR/tavrino when that base is ours
//     and 0700, else tavrino-<uid> in the system temporary folder. When neither can be
//     had, there is no runtime folder and the program does not start.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace tav {

// The running program's own file, and its folder; empty when the executable cannot be
// found.
std::string ProgramFilePath();
std::string ProgramFolderPath();
// Not created here; empty when no home folder is known.
std::string UserDataFolderPath();
std::string UserConfigFolderPath();

// Makes `path` and any missing folder above it (new folders get `mode`); true when
// `path` is a folder afterwards.
bool MakeFolders(const std::string& path, mode_t mode = 0700);
bool IsWritableFolder(const std::string& path);

// The file that the installation puts into the program folder it installs.
inline constexpr const char* kInstalledNote = "installed";
bool IsInstalledProgramFolder(const std::string& programFolder);

// The work folder to start with: `programFolder` when it is a writable folder and not
// an installed one, else `dataFolder`, which is made when missing. Empty when neither
// can be had.
std::string StartWorkFolderPath(const std::string& programFolder, const std::string& dataFolder);
std::string StartWorkFolderPath();

enum class FolderCheck { kPrivate, kMissing, kLink, kNotFolder, kOtherOwner, kOpenMode };
// Looks at `path` itself (lstat), never through a link.
FolderCheck CheckPrivateFolder(const std::string& path);

// Finds or makes the runtime folder from the values of XDG_RUNTIME_DIR and TMPDIR
// (either may be empty; a relative value counts as unset). False, with `folder`
// emptied, when no private folder can be had.
bool FindRuntimeFolder(std::string_view xdgRuntimeDir, std::string_view tempDir, std::string* folder);
// Finds the runtime folder from the environment once, at start. False: refuse to start.
bool EstablishRuntimeFolder();
// The established runtime folder; empty before EstablishRuntimeFolder succeeded.
const std::string& RuntimeFolderPath();

}  // namespace tav
