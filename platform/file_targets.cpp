#include "platform/file_targets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_bytes.h"

namespace tav {
namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The protected-links rule for a link at `path` with the owner `linkOwner`.
bool MayFollowLink(const std::string& path, uid_t linkOwner) {
  struct stat folder;
  if (stat(FolderOf(path).c_str(), &folder) != 0) return false;
  bool sharedSticky = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !sharedSticky || linkOwner == geteuid() || linkOwner == folder.st_uid;
}

}  // namespace

bool MayWriteFile(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISLNK(st.st_mode)) {
    if (!MayFollowLink(path, st.st_uid)) return false;
    // A link to nothing yet: the save makes the file it points to.
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT;
  }
  if (!S_ISREG(st.st_mode)) return false;
  return access(path.c_str(), W_OK) == 0;
}

bool AppendFileBytes(const std::string& path, std::string_view bytes) {
  if (!MayWriteFile(path)) return false;
  bool existed = access(path.c_str(), F_OK) == 0;
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  off_t oldSize = st.st_size;
  bool ok = WriteAllBytes(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  if (!ok && ftruncate(fd, oldSize) != 0) {
    // Nothing more can be done; the failure is reported all the same.
  }
  ok = close(fd) == 0 && ok;
  if (!ok && !existed) unlink(path.c_str());
  return ok;
}

}  // namespace tav
