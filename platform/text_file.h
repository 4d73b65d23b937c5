#pragma once
// Text files as the program reads and writes them: bytes as they stand (Windows-1257),
// lines ended by CR LF. Readers also end a line at a lone LF, since files made on this
// host end lines so, and, where the caller asks, at a lone CR; writers always write
// CR LF. A line that is cut at a length limit goes on as the next line, unless the
// reader skips its rest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_string.h"

namespace tav {

class TextFileReader {
 public:
  TextFileReader() = default;
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;
  ~TextFileReader();

  // Opens `path` for reading; false when it cannot be opened or is not a regular file.
  // A FIFO, a device or a folder is refused at once, never waited on or opened as one.
  bool Open(const std::string& path, bool loneCrEndsLine = false);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // The next line without its end, at most `maxLength` bytes; false at the end of the
  // file. A last line without a line end is still a line.
  bool ReadLine(ByteString* line, size_t maxLength = SIZE_MAX);
  // Passes the rest of the current line and its end, holding nothing of it: after a
  // ReadLine cut at its limit, the cut-off part is dropped rather than read as the next
  // line.
  void SkipRestOfLine();
  // The next byte, or -1 at the end of the file.
  int ReadByte();
  bool AtEnd();

 private:
  int PeekByte();
  // Whether the byte just read ends the line: the end of the file, LF, CR LF (the LF is
  // taken too) and, where a lone CR ends lines, CR.
  bool EndsLine(int c);

  int fd_ = -1;
  bool loneCrEndsLine_ = false;
  std::string buffer_;
  size_t pos_ = 0;
};

class TextFileWriter {
 public:
  enum class Mode { kCreate, kAppend };

  TextFileWriter() = default;
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;
  ~TextFileWriter();

  // kCreate makes the file or empties it; kAppend writes at its end, making it when
  // missing.
  bool Open(const std::string& path, Mode mode);
  bool Write(std::string_view bytes);
  bool Write(const ByteString& bytes) { return Write(bytes.view()); }
  // The line and CR LF.
  bool WriteLine(const ByteString& line);
  // False when any write, or the closing, failed.
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  bool Flush();

  int fd_ = -1;
  bool failed_ = false;
  std::string buffer_;
};

}  // namespace tav
