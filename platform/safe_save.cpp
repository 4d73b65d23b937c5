#include "platform/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/temp_files.h"

namespace tav {
namespace {

constexpr size_t kBufferSize = 64 * 1024;

// The umask, read without changing it (umask() itself would change it for a moment).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  }
  return 022;
}

// The file a save of `target` really replaces: the end of a link, when there is one.
std::string ResolvedTarget(const std::string& target) {
  struct stat st;
  if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  char* real = realpath(target.c_str(), nullptr);
  if (real == nullptr) return target;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

void SyncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

SafeSaveFile::~SafeSaveFile() { Cancel(); }

bool SafeSaveFile::Open(const std::string& target) {
  Cancel();
  target_ = ResolvedTarget(target);
  size_t slash = target_.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
  std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (name.empty()) return false;

  struct stat st;
  bool replacing = stat(target_.c_str(), &st) == 0;
  // Set-id bits are not carried over: a rewritten file should not gain rights by it.
  mode_t mode = replacing ? (st.st_mode & 0777) : (0666 & ~CurrentUmask());
  // A hidden name, so a folder listing taken during the save does not show it.
  fd_ = CreateUniqueFile(folder, "." + name + ".", ".new", mode, &tempPath_);
  failed_ = false;
  buffer_.clear();
  // The new file keeps the old one's owner and group where we may give them; where we
  // may not, it is ours, as any file we write.
  if (fd_ >= 0 && replacing && fchown(fd_, st.st_uid, st.st_gid) == 0) fchmod(fd_, mode);
  return fd_ >= 0;
}

bool SafeSaveFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  buffer_.append(static_cast<const char*>(data), size);
  return buffer_.size() < kBufferSize || Flush();
}

bool SafeSaveFile::WriteLine(const ByteString& line) { return Write(line) && Write(std::string_view("\r\n")); }

bool SafeSaveFile::Flush() {
  if (!failed_ && !WriteAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool SafeSaveFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = Flush() && fsync(fd_) == 0;
  ok = close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok && rename(tempPath_.c_str(), target_.c_str()) == 0) {
    SyncFolderOf(target_);
    tempPath_.clear();
    return true;
  }
  unlink(tempPath_.c_str());
  tempPath_.clear();
  return false;
}

void SafeSaveFile::Cancel() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) {
    unlink(tempPath_.c_str());
    tempPath_.clear();
  }
  buffer_.clear();
  failed_ = false;
}

bool SaveFileSafely(const std::string& path, std::string_view bytes) {
  SafeSaveFile file;
  return file.Open(path) && file.Write(bytes) && file.Commit();
}

}  // namespace tav
