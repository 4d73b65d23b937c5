/*
 * Makes uniquely named files, deletes them again and finds those that ended processes left behind.
 * A new file's name carries its stem, the process id and random letters, and its device and inode
 * go into a registry under the normalised path. Deleting within the process relies on that
 * registry. Clean-up in a later process has only the folder, so it reads the process id back out
 * of each name and checks whether that process still runs.
 */
#include "platform/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/host_path.h"
#include "platform/program_folders.h"

namespace tav {
namespace {

constexpr std::string_view kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kRandomLength = 8;

// Device and inode together tell whether a path still leads to the same file, which the path alone
// cannot.
struct FileIdentity {
  dev_t device;
  ino_t inode;
};

// The files made by this process, by normalised path.
std::map<std::string, FileIdentity>& Registry() {
  static std::map<std::string, FileIdentity> files;
  return files;
}

bool RandomLetters(std::string* out) {
  uint8_t bytes[kRandomLength];
  size_t got = 0;
  // getrandom may be interrupted by a signal or return fewer bytes than asked, so the loop goes on
  // until all are there.
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(n);
  }
  // The slight bias of a plain modulo costs nothing: uniqueness comes from the
  // exclusive creation, the randomness only keeps names from being guessed.
  out->clear();
  // With 36 letters, byte 35 gives 9, byte 36 wraps round to A and byte 255 gives D.
  for (uint8_t b : bytes) *out += kNameLetters[b % kNameLetters.size()];
  return true;
}

bool IsNameLetter(char c) { return kNameLetters.find(c) != std::string_view::npos; }
bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A stem holds no dash, because PidOfTempName takes everything before the first dash as the stem.
bool ValidStem(std::string_view stem) {
  if (stem.empty() || stem.size() > 8) return false;
  for (char c : stem) {
    if (!IsAsciiAlnum(c)) return false;
  }
  return true;
}

bool ValidExtension(std::string_view extension) {
  // A slash would lead into another folder, and a zero byte would cut the name short when it is
  // passed on as a C string.
  return extension.find('/') == std::string_view::npos && extension.find('\0') == std::string_view::npos;
}

// The pid of a name of the form STEM-<pid>-<random><extension>, or 0.
pid_t PidOfTempName(std::string_view name) {
  // For example, AB-123-ABCDEFGH.TMP has the stem AB, the digits 123, eight name letters and then
  // an extension with its dot, so the answer is 123.
  size_t dash = name.find('-');
  if (dash == std::string_view::npos || !ValidStem(name.substr(0, dash))) return 0;
  size_t i = dash + 1;
  size_t digits = i;
  long long pid = 0;
  // At most ten digits are read, enough for the largest pid accepted below; an eleventh digit then
  // stands where the dash must be, and the name is refused.
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9' && digits - i < 10) {
    pid = pid * 10 + (name[digits] - '0');
    ++digits;
  }
  if (digits == i || digits >= name.size() || name[digits] != '-') return 0;
  std::string_view rest = name.substr(digits + 1);
  if (rest.size() < kRandomLength) return 0;
  for (size_t k = 0; k < kRandomLength; ++k) {
    if (!IsNameLetter(rest[k])) return 0;
  }
  std::string_view extension = rest.substr(kRandomLength);
  if (!extension.empty() && extension[0] != '.') return 0;
  // A pid of 0 must not get through, since kill would take it as the caller's own process group.
  if (pid <= 0 || pid > 0x7FFFFFFF) return 0;
  return static_cast<pid_t>(pid);
}

// Signal 0 sends nothing and only checks. An error other than ESRCH, such as EPERM for another
// user's process, counts as running, so that its files are kept.
bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

int CreateUniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix, mode_t mode,
                     std::string* path) {
  std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string letters;
    if (!RandomLetters(&letters)) return -1;
    std::string candidate = base + std::string(prefix) + letters + std::string(suffix);
    // O_EXCL makes the creation fail if the name exists, even as a link, so an existing file is
    // never opened or emptied.
    int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0) {
      // The umask may have taken bits away from the mode given to open; this sets the mode in
      // full.
      fchmod(fd, mode);
      *path = candidate;
      return fd;
    }
    // Only a name already taken is worth another try with new letters; other errors would most
    // likely come again.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

std::optional<std::string> MakeTempFile(std::string_view stem, std::string_view extension) {
  if (RuntimeFolderPath().empty()) return std::nullopt;
  return MakeTempFileIn(RuntimeFolderPath(), stem, extension);
}

std::optional<std::string> MakeTempFileIn(const std::string& folder, std::string_view stem,
                                          std::string_view extension) {
  if (!ValidStem(stem) || !ValidExtension(extension)) return std::nullopt;
  std::string prefix = std::string(stem) + "-" + std::to_string(getpid()) + "-";
  std::string path;
  // The folder is normalised here because the path becomes the registry key, and later lookups
  // normalise theirs too.
  int fd = CreateUniqueFile(NormalPath(folder), prefix, extension, 0600, &path);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // Taken from the open descriptor, so the identity is that of the file just made, whatever
  // happens to its name.
  bool known = fstat(fd, &st) == 0;
  close(fd);
  // Without an identity DeleteTempFile could not recognise the file later, so it is removed at
  // once.
  if (!known) {
    unlink(path.c_str());
    return std::nullopt;
  }
  Registry()[path] = FileIdentity{st.st_dev, st.st_ino};
  return path;
}

bool IsOwnTempFile(const std::string& path) {
  if (path.empty()) return false;
  return Registry().count(NormalPath(path)) != 0;
}

bool DeleteTempFile(const std::string& path) {
  if (path.empty()) return false;
  auto found = Registry().find(NormalPath(path));
  if (found == Registry().end()) return false;
  struct stat st;
  // A name of ours that now names some other file (it was renamed away and replaced)
  // is dropped from the registry but the file is not ours to delete.
  bool same = lstat(found->first.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
              st.st_dev == found->second.device && st.st_ino == found->second.inode;
  bool deleted = same && unlink(found->first.c_str()) == 0;
  // The entry goes even when the file could not be deleted, so a second call for the same path
  // returns false.
  Registry().erase(found);
  return deleted;
}

std::vector<std::string> StaleTempFiles(const std::string& folder, std::string_view stem) {
  std::vector<std::string> found;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return found;
  pid_t self = getpid();
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    // The dash must follow the stem directly, so a search for AB does not find the files of ABC.
    if (name.size() <= stem.size() || name.substr(0, stem.size()) != stem || name[stem.size()] != '-') continue;
    pid_t pid = PidOfTempName(name);
    if (pid == 0 || pid == self || ProcessRuns(pid)) continue;
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    found.push_back(folder + "/" + std::string(name));
  }
  closedir(dir);
  return found;
}

int RemoveStaleTempFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  pid_t self = getpid();
  while (dirent* entry = readdir(dir)) {
    pid_t pid = PidOfTempName(entry->d_name);
    if (pid == 0 || pid == self || ProcessRuns(pid)) continue;
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    // Removed relative to the open folder, so the name is looked up in the folder that was read
    // even if its path has changed.
    if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace tav
