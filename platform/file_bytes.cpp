#include "platform/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <new>

namespace tav {
namespace {

int gLastPathError = 0;

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    gLastPathError = path.empty() ? ENOENT : errno;
    return PathKind::kMissing;
  }
  gLastPathError = 0;
  if (S_ISREG(st.st_mode)) return PathKind::kPlainFile;
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  return PathKind::kOther;
}

int LastPathError() { return gLastPathError; }

bool PlainFileStamp(const std::string& path, FileStamp* stamp) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  struct tm local;
  if (localtime_r(&st.st_mtime, &local) == nullptr) return false;
  *stamp = {static_cast<uint64_t>(st.st_size), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min};
  return true;
}

bool WriteAllBytes(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

int OpenPlainFileForReading(const std::string& path) {
  // Non-blocking, so that opening a FIFO without a writer returns at once.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  bool known = fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    int error = known && S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    close(fd);
    errno = error;
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

namespace {

// Reads the plain file into `data`, refusing at once one larger than `limit`; a file
// too large for the memory there is fails like one that cannot be read.
template <class Buffer>
bool ReadWhole(const std::string& path, Buffer* data, size_t limit) {
  int fd = OpenPlainFileForReading(path);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) <= limit;
  // Whether the host can give that much is asked first, without operator new, whose
  // failure the program may take as the end of its memory: a file too large for the
  // memory there is is one that cannot be read.
  if (ok && st.st_size > 0) {
    void* probe = std::malloc(static_cast<size_t>(st.st_size));
    ok = probe != nullptr;
    std::free(probe);
  }
  try {
    if (ok) data->reserve(static_cast<size_t>(st.st_size));
    char buffer[32 * 1024];
    while (ok) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      if (data->size() + static_cast<size_t>(n) > limit) {
        ok = false;
        break;
      }
      data->insert(data->end(), buffer, buffer + n);
    }
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  close(fd);
  if (!ok) Buffer().swap(*data);
  return ok;
}

}  // namespace

bool ReadFileBytes(const std::string& path, ByteString* bytes, size_t limit) {
  bytes->clear();
  std::string data;
  if (!ReadWhole(path, &data, limit)) return false;
  *bytes = ByteString(std::move(data));
  return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes, size_t limit) {
  bytes->clear();
  return ReadWhole(path, bytes, limit);
}

bool OverwriteFileBytes(const std::string& path, const ByteString& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bool ok = WriteAllBytes(fd, bytes.data(), bytes.size());
  ok = close(fd) == 0 && ok;
  return ok;
}

void FailWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace tav
