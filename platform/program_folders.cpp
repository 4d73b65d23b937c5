/*
 * Works out the program, data, configuration, work and runtime folders from the running
 * executable, the environment and the user database. Most functions compute or test a path on
 * request, but the runtime folder is found once by EstablishRuntimeFolder and kept for
 * RuntimeFolderPath, so that call has to come first. Candidates for it pass through
 * CheckPrivateFolder, whether just made or already there. An empty path stands for a folder that
 * couldn't be determined.
 */
#include "platform/program_folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace tav {
namespace {

bool IsAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }

// The root "/" is kept as it is, since stripping it would leave an empty path.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string HomeFolder() {
  std::string home = EnvironmentValue("HOME");
  if (IsAbsolute(home)) return WithoutTrailingSlash(home);
  // The entry's strings, pw_dir among them, point into this buffer, so it must live until the
  // folder has been copied out.
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      IsAbsolute(found->pw_dir)) {
    return WithoutTrailingSlash(found->pw_dir);
  }
  return "";
}

// $VARIABLE/tavrino when the variable holds an absolute path, else ~/fallback/tavrino.
std::string UserFolder(const char* variable, const char* fallback) {
  // A relative value is ignored. With XDG_DATA_HOME unset and a home of /home/u the result is
  // /home/u/.local/share/tavrino.
  std::string base = EnvironmentValue(variable);
  if (IsAbsolute(base)) return WithoutTrailingSlash(base) + "/tavrino";
  std::string home = HomeFolder();
  if (home.empty()) return "";
  return home + "/" + fallback + "/tavrino";
}

// A folder another user could rename things in (world-writable without the sticky
// bit) cannot hold a private folder safely.
bool SafeParent(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // A usual /tmp of mode 1777 passes: anyone may write there, but the sticky bit keeps users from
  // renaming each other's entries.
  return (st.st_mode & S_IWOTH) == 0 || (st.st_mode & S_ISVTX) != 0;
}

bool MakePrivateFolder(const std::string& path) {
  // A folder we have just made is ours; the umask must not leave it without our own
  // rights, so its mode is set outright.
  if (mkdir(path.c_str(), 0700) == 0) chmod(path.c_str(), 0700);
  // Runs whether or not mkdir succeeded. A folder that already existed keeps its mode and is
  // refused if that isn't 0700.
  return CheckPrivateFolder(path) == FolderCheck::kPrivate;
}

std::string& EstablishedRuntimeFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string ProgramFilePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return "";
    // readlink cuts a long path without an error and adds no ending zero. A completely filled
    // buffer may thus hold a cut path, so it is doubled and read again.
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramFolderPath() {
  const std::string exe = ProgramFilePath();
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string UserDataFolderPath() { return UserFolder("XDG_DATA_HOME", ".local/share"); }
std::string UserConfigFolderPath() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

bool MakeFolders(const std::string& path, mode_t mode) {
  if (path.empty()) return false;
  // Searching from index 1 skips the root slash: "/a/b" makes "/a", then "/a/b".
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    // EEXIST is also what a plain file gives, so the final stat decides whether the path is a
    // folder.
    if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsWritableFolder(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // Creating entries needs both write and search permission. AT_EACCESS tests the effective user,
  // the one file operations run as.
  return faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool IsInstalledProgramFolder(const std::string& programFolder) {
  struct stat st;
  // lstat makes the note count even when it is a link whose target is gone.
  return !programFolder.empty() && lstat((programFolder + "/" + kInstalledNote).c_str(), &st) == 0;
}

std::string StartWorkFolderPath(const std::string& programFolder, const std::string& dataFolder) {
  // The note is tested besides writability because root can write to an installed folder as well.
  if (IsWritableFolder(programFolder) && !IsInstalledProgramFolder(programFolder)) return programFolder;
  if (!dataFolder.empty() && MakeFolders(dataFolder)) return dataFolder;
  return "";
}

std::string StartWorkFolderPath() { return StartWorkFolderPath(ProgramFolderPath(), UserDataFolderPath()); }

FolderCheck CheckPrivateFolder(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return FolderCheck::kMissing;
  if (S_ISLNK(st.st_mode)) return FolderCheck::kLink;
  if (!S_ISDIR(st.st_mode)) return FolderCheck::kNotFolder;
  if (st.st_uid != geteuid()) return FolderCheck::kOtherOwner;
  // The mask includes the setuid, setgid and sticky bits, so 02700 is refused as well as 0755.
  if ((st.st_mode & 07777) != 0700) return FolderCheck::kOpenMode;
  return FolderCheck::kPrivate;
}

bool FindRuntimeFolder(std::string_view xdgRuntimeDir, std::string_view tempDir, std::string* folder) {
  folder->clear();
  if (IsAbsolute(xdgRuntimeDir)) {
    std::string base = WithoutTrailingSlash(std::string(xdgRuntimeDir));
    struct stat st;
    // The base must itself be private. If it isn't, or the folder inside can't be had, control
    // falls through to the temporary folder.
    if (stat(base.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
        (st.st_mode & 07777) == 0700) {
      std::string candidate = base + "/tavrino";
      if (MakePrivateFolder(candidate)) {
        *folder = candidate;
        return true;
      }
    }
  }
  std::string temp = IsAbsolute(tempDir) ? WithoutTrailingSlash(std::string(tempDir)) : "/tmp";
  if (!SafeParent(temp)) return false;
  // User 1000 gets /tmp/tavrino-1000; a temporary folder of "/" is replaced by "" to avoid a
  // double slash.
  std::string candidate = (temp == "/" ? "" : temp) + "/tavrino-" + std::to_string(geteuid());
  if (!MakePrivateFolder(candidate)) return false;
  *folder = candidate;
  return true;
}

bool EstablishRuntimeFolder() {
  std::string folder;
  bool found = FindRuntimeFolder(EnvironmentValue("XDG_RUNTIME_DIR"), EnvironmentValue("TMPDIR"), &folder);
  // Stored on failure too: FindRuntimeFolder leaves the string empty then, so an earlier result
  // doesn't linger.
  EstablishedRuntimeFolder() = folder;
  return found;
}

const std::string& RuntimeFolderPath() { return EstablishedRuntimeFolder(); }

}  // namespace tav
