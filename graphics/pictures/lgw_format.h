#pragma once
// The image file format (.lgw), which also travels through the clipboard: the phases of
// one or more images behind a phase count, each phase one record holding its hot spot,
// its size and two BMP file images (graphics/pictures/bmp_file.h), the picture and its
// mask. Both programs read and write these bytes; nothing here touches the heap.
//
//   file:   count N (16 bits), N records, then perhaps a shape name (up to the end)
//   narrow: S (16 bits), hot x, hot y (signed 8 bits), width, height (8 bits), C (16 bits),
//           the picture's BMP (C bytes), the mask's BMP (S - 8 - C bytes, or none)
//   wide:   S (32 bits), hot x, hot y (signed 16 bits), width, height (8 bits), C (32 bits),
//           the picture's BMP, the mask's BMP (S - 14 - C bytes, or none)
// S counts from its own first byte to the end of the record. A file starts narrow; two
// zero bytes where a record would begin switch it to the wide form for good (at most once
// per file). A phase needs the wide form when its hot spot lies outside -127..127 or it is
// wider or higher than 64; no phase is larger than 255 x 255.
//
// Invariants of the reader: it goes by the count and the record sizes only, so bytes
// after the last record (the shape name, or a clipboard block's slack) are never read as
// a record; S must hold at least its record's header and C at most what follows it, a
// wide S is never 0, a record must end inside the file, and the record's width and height must not exceed its picture's. A
// mask may come at any depth and is made monochrome. Any fault is the one failure
// (false), and the phase read so far is dropped.
//
// Invariants of the writer: the count word always describes the phases it covers: it is
// rewritten after each image, and a failed image is cut off the end of the file, so the
// file holds exactly the phases of its images written whole.

#include <cstdint>
#include <memory>

#include "graphics/pictures/bmp_file.h"
#include "platform/binary_file.h"
#include "platform/raster/raster_bitmap.h"

namespace tav {

inline constexpr int kMaxPhaseSide = 255;
inline constexpr int kNarrowHotSpotLimit = 127;
inline constexpr int kNarrowSideLimit = 64;
inline constexpr uint32_t kNarrowHeaderSize = 8;
inline constexpr uint32_t kWideHeaderSize = 14;
inline constexpr uint32_t kMaxFilePhases = 65535;

struct LgwPhase {
  int hotX = 0, hotY = 0;
  int width = 0, height = 0;
  std::unique_ptr<Bitmap> colour;
  std::unique_ptr<Bitmap> mask;  // null: the phase is opaque
};

// Whether a phase of this hot spot and size needs the wide form.
bool NeedsWideRecord(int hotX, int hotY, int width, int height);

// The pixels a file's pictures may make in all: a floor for small files, and beyond it
// in proportion to the bytes the pictures hold (more than any picture that the writer
// codes makes of its bytes), never to bytes that make no pixel (a coded picture's after
// its end, padding in or after the records). And however many the bytes earn, no more
// than a quarter of the host's memory (of its tightest store: the machine's memory or
// the process's limit, platform/memory_figures.h), each pixel counted at the 4 bytes of a
// colour one.
inline constexpr uint64_t kLgwPixelFloor = uint64_t{1} << 22;
inline constexpr uint64_t kLgwPixelsPerByte = 64;
inline constexpr uint64_t kLgwMemoryShare = 4;
inline constexpr uint64_t kLgwBytesPerPixel = 4;
uint64_t LgwPixelCeiling();

class LgwReader {
 public:
  LgwReader(BinaryFile& file, BmpReadOptions options, uint64_t pixelCeiling = LgwPixelCeiling())
      : file_(file), options_(std::move(options)), budget_{kLgwPixelFloor, kLgwPixelsPerByte, pixelCeiling} {}

  // The phase count from the file's start: 0 for an empty file; false on a short read.
  bool ReadCount(uint16_t* count);
  // Passes over `n` records by their sizes.
  bool Skip(int n);
  // The record at the current place; then the place moves on by its size.
  bool ReadPhase(LgwPhase* phase);
  // Where the next record would begin, and whether it would be in the wide form.
  uint64_t Place() const { return place_; }
  bool Wide() const { return wide_; }

 private:
  // The size field, with a switch mark in front of it taken in; `mark` tells whether one was.
  bool ReadSize(uint32_t* size, bool* mark);

  BinaryFile& file_;
  BmpReadOptions options_;
  uint64_t place_ = 2;
  bool wide_ = false;
  PictureBudget budget_;
};

class LgwWriter {
 public:
  // Starts a new file at its beginning: the count word 0, the narrow form.
  bool Begin(BinaryFile& file);
  // Takes up an existing file to append to it: its count, the form of its last record;
  // what follows the last record (a shape name) is cut off. False when the records do not
  // reach as far as the count says.
  bool Resume(BinaryFile& file);
  // Switches the file to the wide form now, before any record that needs it (a writer
  // that makes every record of the file wide). False when the mark cannot be written.
  bool MarkWide();
  // Appends one phase at the end of the file; the picture (and the mask, at 1 bit) are
  // written at `bits`. False on a fault: a side outside 0..255, a full count, no picture,
  // or a failed write.
  bool AppendPhase(int hotX, int hotY, int width, int height, const Bitmap* colour, const Bitmap* mask, int bits,
                   const BmpWriteOptions& options);
  // The phases appended since the last commit become part of the count.
  bool Commit();
  // Cuts off what follows the last committed phase (after a failure).
  void CutBack();
  // Writes the shape name behind the last record.
  bool WriteTrailer(const uint8_t* name, size_t size);

  uint32_t Count() const { return committed_; }
  bool Wide() const { return wide_; }

 private:
  BinaryFile* file_ = nullptr;
  uint32_t committed_ = 0, pending_ = 0;
  uint64_t committedEnd_ = 2;
  bool wide_ = false, committedWide_ = false;
};

}  // namespace tav
