#pragma once
// BinaryFile: a file of bytes with one position, as the readers and writers of picture
// formats use it: they read and write at the position and seek back to patch a field.
// It is either a host file or a block of memory (the clipboard's data, a picture built
// into the program), with the same operations, so one reader serves both.
//
// Invariants:
// - Reads never go past the end: a read answers how many bytes it got, and ReadExact is
//   true only when it got all of them. Readers check counts against Remaining() before
//   they allocate for what a header announces.
// - A write that fails makes the file failed: later writes do nothing and answer false,
//   until Close, which answers false too. So a writer may check once at the end.
// - Seeking beyond the end is allowed (a read there gets nothing; a write there fills
//   the gap with zeros, as files do).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tav {

class BinaryFile {
 public:
  BinaryFile() = default;
  // A file in memory holding the bytes, positioned at 0; writable.
  explicit BinaryFile(std::vector<uint8_t> bytes);
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  ~BinaryFile();

  // Host files, plain files only (folders, devices and FIFOs are refused, without waiting
  // on them). Create makes the file anew (an existing one is emptied); OpenUpdate opens an
  // existing file for reading and writing, or creates it.
  bool OpenRead(const std::string& hostPath);
  bool Create(const std::string& hostPath);
  bool OpenUpdate(const std::string& hostPath);
  // False when a write failed or the file could not be closed cleanly.
  bool Close();

  bool IsOpen() const { return fd_ >= 0 || memory_; }
  bool Failed() const { return failed_; }

  uint64_t Position() const { return position_; }
  uint64_t Size() const;
  uint64_t Remaining() const;
  void Seek(uint64_t position) { position_ = position; }
  void SeekEnd() { position_ = Size(); }

  // While one lives, reads end at `end` (or at an earlier end already set), as if the
  // file ended there: a reader of one part of a file cannot reach past that part.
  class ReadLimit {
   public:
    ReadLimit(BinaryFile& file, uint64_t end);
    ReadLimit(const ReadLimit&) = delete;
    ReadLimit& operator=(const ReadLimit&) = delete;
    ~ReadLimit();

   private:
    BinaryFile& file_;
    uint64_t outer_;
  };

  size_t Read(void* buffer, size_t size);
  bool ReadExact(void* buffer, size_t size) { return Read(buffer, size) == size; }
  bool ReadU8(uint8_t* value) { return ReadExact(value, 1); }
  bool ReadU16(uint16_t* value);
  bool ReadU32(uint32_t* value);

  bool Write(const void* data, size_t size);
  bool WriteU8(uint8_t value) { return Write(&value, 1); }
  bool WriteU16(uint16_t value);
  bool WriteU32(uint32_t value);
  // Cuts the file at the size (the position stays).
  bool Truncate(uint64_t size);

  // The bytes of a file in memory.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes();

 private:
  void Reset();

  int fd_ = -1;
  bool memory_ = false;
  bool failed_ = false;
  uint64_t position_ = 0;
  uint64_t readEnd_ = UINT64_MAX;
  std::vector<uint8_t> bytes_;
};

// Little-endian fields of a byte block.
inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace tav
