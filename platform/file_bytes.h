#pragma once
// Whole files as bytes, and what kind of thing a path names, for the callers that move a
// file's bytes as they stand (clipboard transport, temporary files) or must know a plain
// file before they open it. Nothing here ever waits: a FIFO or a device is never opened
// for reading as if it were a file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_string.h"

namespace tav {

enum class PathKind { kMissing, kPlainFile, kFolder, kOther };
// What the path names, following links; kMissing also when a folder on the way is no
// folder.
PathKind KindOfPath(const std::string& path);
// The size of a plain file and the local time of its last change; false for anything
// that is no plain file.
struct FileStamp {
  uint64_t size = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
bool PlainFileStamp(const std::string& path, FileStamp* stamp);
// The errno of the last failure of KindOfPath, for callers that report the system's
// reason (ENOENT for a path that does not exist).
int LastPathError();

// Opens a plain file for reading without blocking on anything else; the descriptor
// (close-on-exec, blocking again) or -1, with errno set (EISDIR, or ENXIO for what is no
// plain file).
int OpenPlainFileForReading(const std::string& path);

// The whole of a plain file, at most `limit` bytes; false when it cannot be read whole
// (a larger file is refused before it is read; one that the memory cannot hold fails).
bool ReadFileBytes(const std::string& path, ByteString* bytes, size_t limit = SIZE_MAX);
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes, size_t limit = SIZE_MAX);
// Writes all `size` bytes to the descriptor, going on after interrupted or short writes;
// false when a write failed.
bool WriteAllBytes(int fd, const void* data, size_t size);

// Writes `bytes` as the whole content of an existing file of ours, in place (its identity
// kept, never through a link); false when any write failed.
bool OverwriteFileBytes(const std::string& path, const ByteString& bytes);

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG, as on a
// full disk, so that its writer reports it and a safe save removes its new file, instead
// of the limit's signal ending the program with the unsaved work. A program calls it
// first thing at its start.
void FailWritesPastTheFileSizeLimit();

}  // namespace tav
