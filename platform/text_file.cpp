#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tav {
namespace {

constexpr size_t kChunk = 32 * 1024;

}  // namespace

TextFileReader::~TextFileReader() { Close(); }

bool TextFileReader::Open(const std::string& path, bool loneCrEndsLine) {
  Close();
  // Only regular files are text: the name is looked at before anything is opened, so a
  // device is never opened, and the open does not wait, so a FIFO that takes the name's
  // place meanwhile cannot hold the program; what was opened must still be a regular file.
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  loneCrEndsLine_ = loneCrEndsLine;
  return true;
}

void TextFileReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  buffer_.clear();
  pos_ = 0;
}

int TextFileReader::PeekByte() {
  if (pos_ >= buffer_.size()) {
    if (fd_ < 0) return -1;
    buffer_.resize(kChunk);
    ssize_t n;
    do {
      n = read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    // A read error ends the text like the end of the file: the reader has nothing more.
    buffer_.resize(n > 0 ? static_cast<size_t>(n) : 0);
    pos_ = 0;
    if (buffer_.empty()) return -1;
  }
  return static_cast<uint8_t>(buffer_[pos_]);
}

int TextFileReader::ReadByte() {
  int c = PeekByte();
  if (c >= 0) ++pos_;
  return c;
}

bool TextFileReader::AtEnd() { return PeekByte() < 0; }

bool TextFileReader::ReadLine(ByteString* line, size_t maxLength) {
  line->clear();
  if (AtEnd()) return false;
  if (maxLength == 0) maxLength = 1;
  while (line->size() < maxLength) {
    const int c = ReadByte();
    if (EndsLine(c)) break;
    line->push_back(static_cast<uint8_t>(c));
  }
  return true;
}

void TextFileReader::SkipRestOfLine() {
  while (!EndsLine(ReadByte())) {
  }
}

bool TextFileReader::EndsLine(int c) {
  if (c < 0 || c == '\n') return true;
  if (c != '\r') return false;
  if (PeekByte() == '\n') {
    ++pos_;
    return true;
  }
  return loneCrEndsLine_;
}

TextFileWriter::~TextFileWriter() { Close(); }

bool TextFileWriter::Open(const std::string& path, Mode mode) {
  Close();
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (mode == Mode::kAppend ? O_APPEND : O_TRUNC);
  fd_ = open(path.c_str(), flags, 0666);
  failed_ = false;
  return fd_ >= 0;
}

bool TextFileWriter::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  buffer_.append(bytes);
  return buffer_.size() < kChunk || Flush();
}

bool TextFileWriter::WriteLine(const ByteString& line) { return Write(line.view()) && Write(std::string_view("\r\n")); }

bool TextFileWriter::Flush() {
  size_t done = 0;
  while (!failed_ && done < buffer_.size()) {
    ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed_ = true;
    else done += static_cast<size_t>(n);
  }
  buffer_.clear();
  return !failed_;
}

bool TextFileWriter::Close() {
  if (fd_ < 0) return false;
  bool ok = Flush();
  ok = close(fd_) == 0 && ok;
  fd_ = -1;
  failed_ = false;
  return ok;
}

}  // namespace tav
