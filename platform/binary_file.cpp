/*
 * Serves reads and writes at position_, either from a vector or from a descriptor through pread
 * and pwrite, so the descriptor's own offset plays no part and a seek only sets a number. readEnd_
 * caps Read and Remaining but neither Size nor writing. The three open calls and move assignment
 * first Close what is held and drop its answer, so a writer who wants to know of a failed write
 * must ask before reusing the object.
 */
#include "platform/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tav {
namespace {

// Only plain files: a folder, a device or a FIFO is refused, and opening never waits on
// one (the descriptor blocks again once it is known to be a file).
int OpenFile(const std::string& path, int flags) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // Checked on the open descriptor rather than the path, so the answer is about the very file that
  // was opened.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

BinaryFile::BinaryFile(std::vector<uint8_t> bytes) : memory_(true), bytes_(std::move(bytes)) {}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept { *this = std::move(other); }

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  // Close would wipe the object in a self-move; otherwise it must run first, or the descriptor
  // held here would leak.
  if (this == &other) return *this;
  Close();
  fd_ = std::exchange(other.fd_, -1);
  memory_ = std::exchange(other.memory_, false);
  failed_ = std::exchange(other.failed_, false);
  position_ = std::exchange(other.position_, 0);
  readEnd_ = std::exchange(other.readEnd_, UINT64_MAX);
  bytes_ = std::move(other.bytes_);
  other.bytes_.clear();
  return *this;
}

BinaryFile::~BinaryFile() { Close(); }

void BinaryFile::Reset() {
  fd_ = -1;
  memory_ = false;
  failed_ = false;
  position_ = 0;
  readEnd_ = UINT64_MAX;
  bytes_.clear();
}

bool BinaryFile::OpenRead(const std::string& hostPath) {
  Close();
  fd_ = OpenFile(hostPath, O_RDONLY);
  return fd_ >= 0;
}

bool BinaryFile::Create(const std::string& hostPath) {
  Close();
  fd_ = OpenFile(hostPath, O_RDWR | O_CREAT | O_TRUNC);
  return fd_ >= 0;
}

bool BinaryFile::OpenUpdate(const std::string& hostPath) {
  Close();
  fd_ = OpenFile(hostPath, O_RDWR | O_CREAT);
  return fd_ >= 0;
}

bool BinaryFile::Close() {
  bool ok = !failed_;
  if (fd_ >= 0 && close(fd_) != 0) ok = false;
  Reset();
  return ok;
}

uint64_t BinaryFile::Size() const {
  if (memory_) return bytes_.size();
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

uint64_t BinaryFile::Remaining() const {
  uint64_t size = std::min(Size(), readEnd_);
  // With size 100, a limit of 40 and position 30 this is 10; a position past the end gives 0
  // instead of wrapping round.
  return position_ < size ? size - position_ : 0;
}

// A limit can only narrow the one around it: inside an end of 100, asking for 150 keeps 100. Each
// puts back the end it found, so limits must be destroyed in reverse order of their making.
BinaryFile::ReadLimit::ReadLimit(BinaryFile& file, uint64_t end) : file_(file), outer_(file.readEnd_) {
  file.readEnd_ = std::min(outer_, end);
}

BinaryFile::ReadLimit::~ReadLimit() { file_.readEnd_ = outer_; }

size_t BinaryFile::Read(void* buffer, size_t size) {
  size = static_cast<size_t>(std::min<uint64_t>(size, position_ < readEnd_ ? readEnd_ - position_ : 0));
  if (memory_) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(size, Remaining()));
    if (n) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  if (fd_ < 0) return 0;
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < size) {
    ssize_t n = pread(fd_, out + done, size - done, static_cast<off_t>(position_ + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file and a negative result an error; both give a short count, and
    // neither sets failed_.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  position_ += done;
  return done;
}

bool BinaryFile::ReadU16(uint16_t* value) {
  uint8_t b[2];
  if (!ReadExact(b, 2)) return false;
  *value = LoadU16(b);
  return true;
}

bool BinaryFile::ReadU32(uint32_t* value) {
  uint8_t b[4];
  if (!ReadExact(b, 4)) return false;
  *value = LoadU32(b);
  return true;
}

bool BinaryFile::Write(const void* data, size_t size) {
  if (failed_ || !IsOpen()) return false;
  if (memory_) {
    uint64_t end = position_ + size;
    // Beyond this size resize would throw; the file is marked failed instead.
    if (end > bytes_.max_size()) {
      failed_ = true;
      return false;
    }
    if (end > bytes_.size()) bytes_.resize(static_cast<size_t>(end));
    if (size) std::memcpy(bytes_.data() + position_, data, size);
    position_ = end;
    return true;
  }
  size_t done = 0;
  auto* in = static_cast<const uint8_t*>(data);
  while (done < size) {
    ssize_t n = pwrite(fd_, in + done, size - done, static_cast<off_t>(position_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Some bytes may have reached the file by now, yet position_ stays where the write began.
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  position_ += done;
  return true;
}

bool BinaryFile::WriteU16(uint16_t value) {
  uint8_t b[2];
  StoreU16(b, value);
  return Write(b, 2);
}

bool BinaryFile::WriteU32(uint32_t value) {
  uint8_t b[4];
  StoreU32(b, value);
  return Write(b, 4);
}

bool BinaryFile::Truncate(uint64_t size) {
  if (memory_) {
    if (size < bytes_.size()) bytes_.resize(static_cast<size_t>(size));
    return true;
  }
  if (fd_ < 0) return false;
  int r;
  do {
    r = ftruncate(fd_, static_cast<off_t>(size));
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

// memory_ is kept, so a file in memory stays open, now empty and at position 0.
std::vector<uint8_t> BinaryFile::TakeBytes() {
  std::vector<uint8_t> out = std::move(bytes_);
  bytes_.clear();
  position_ = 0;
  return out;
}

}  // namespace tav
