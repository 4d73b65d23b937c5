#pragma once
// SafeSaveFile: a file is saved by writing a new file beside it and putting that in the
// old one's place only when every byte has been written and flushed to the disk. So a
// save that fails (disk full, a write error, a caller that gives up) leaves the old file
// exactly as it was, and a crash in the middle leaves either the old or the new file,
// never a part of one.
//
// The new file is made with a unique name in the target's own folder (so the rename
// stays on one file system), takes over the old file's mode (a file that is new gets
// the usual mode under the umask), and is removed again on every failure. While it is
// unfinished, a note in the runtime folder names it, so that a later start removes what
// a process that was killed meanwhile left behind (RemoveUnfinishedSaves).
//
// A save is refused at once where writing the file in place would be: the target must
// be a regular file that a plain open for writing accepts (not read-only to us, not a
// folder, device, FIFO or socket), or a name not taken yet in an existing folder. A
// target that is a link is saved through it (the file it points to is replaced), but
// only where the kernel's protected-symlinks rule would follow it: not another user's
// link in a sticky folder that others may write, unless the folder is that user's; and
// a link that points nowhere is refused.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_string.h"

namespace tav {

class SafeSaveFile {
 public:
  SafeSaveFile() = default;
  SafeSaveFile(const SafeSaveFile&) = delete;
  SafeSaveFile& operator=(const SafeSaveFile&) = delete;
  // A file that was never committed is discarded.
  ~SafeSaveFile();

  // Starts a save of `target`; false when the new file cannot be made.
  bool Open(const std::string& target);
  // False once any write has failed; later writes do nothing.
  bool Write(const void* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  bool Write(const ByteString& bytes) { return Write(bytes.data(), bytes.size()); }
  // The line and CR LF.
  bool WriteLine(const ByteString& line);
  // Writes out, flushes and puts the new file in the target's place; false (and the old
  // file kept) when anything failed.
  bool Commit();
  // Gives the save up: the new file is removed, the old one stays.
  void Cancel();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& target() const { return target_; }

 private:
  bool Flush();
  // The note that names the unfinished file, and its removal.
  void WriteNote();
  void DropNote();

  int fd_ = -1;
  bool failed_ = false;
  std::string target_;
  std::string tempPath_;
  std::string notePath_;
  std::string buffer_;
};

// Saves `bytes` as the whole content of `path` through a SafeSaveFile.
bool SaveFileSafely(const std::string& path, std::string_view bytes);

// At start: removes the unfinished new files that the notes in `runtimeFolder` name for
// processes that no longer run, and those notes; the number of files removed. Only a
// regular file of ours with the form of such a new file is removed.
int RemoveUnfinishedSaves(const std::string& runtimeFolder);

}  // namespace tav
