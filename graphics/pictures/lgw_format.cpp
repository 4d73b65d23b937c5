/*
 * Turns picture phases into sized records behind a 16-bit count, and back. The reader starts with
 * ReadCount, which sets its place to the first record; Skip and ReadPhase then step on by the size
 * fields. The writer starts with Begin or Resume, appends at the end of the file and takes the
 * records into the count with Commit, while CutBack returns to the last commit. Both sides carry
 * the switch to wide records as state, since a record does not tell its own form.
 */
#include "graphics/pictures/lgw_format.h"

#include "graphics/pictures/picture_mask.h"
#include "platform/memory_figures.h"

namespace tav {

uint64_t LgwPixelCeiling() {
  // Where the host's memory cannot be told, the bytes of the pictures alone bound them.
  const platform::MemoryFigures memory = platform::ReadMemoryFigures();
  // With 4 GiB known, 4294967296 / 4 / 4 gives 268435456 pixels.
  return memory.known ? memory.total / kLgwMemoryShare / kLgwBytesPerPixel : UINT64_MAX;
}

// The limits themselves are still narrow: a side of 64 or a hot spot of -127 fits, 65 or -128 does
// not.
bool NeedsWideRecord(int hotX, int hotY, int width, int height) {
  auto outside = [](int v) { return v < -kNarrowHotSpotLimit || v > kNarrowHotSpotLimit; };
  return outside(hotX) || outside(hotY) || width > kNarrowSideLimit || height > kNarrowSideLimit;
}

// ---- Reading -----------------------------------------------------------------------

bool LgwReader::ReadCount(uint16_t* count) {
  file_.Seek(0);
  place_ = 2;
  wide_ = false;
  // The place stays 2 even for an empty file, so Resume finds it beyond the end and refuses such a
  // file.
  if (file_.Size() == 0) {
    *count = 0;
    return true;
  }
  return file_.ReadU16(count);
}

bool LgwReader::ReadSize(uint32_t* size, bool* mark) {
  file_.Seek(place_);
  *mark = false;
  // After the switch no mark is looked for, because a 32-bit size such as 65536 holds two zero
  // bytes of its own.
  if (!wide_) {
    uint16_t narrow;
    if (!file_.ReadU16(&narrow)) return false;
    if (narrow != 0) {
      *size = narrow;
      return narrow >= kNarrowHeaderSize;
    }
    wide_ = true;
    *mark = true;
  }
  return file_.ReadU32(size) && *size >= kWideHeaderSize;
}

bool LgwReader::Skip(int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t size;
    bool mark;
    if (!ReadSize(&size, &mark)) return false;
    // The size leaves the mark out: from place 2, a mark and a size of 100 lead to 104.
    place_ += size + (mark ? 2 : 0);
  }
  return true;
}

bool LgwReader::ReadPhase(LgwPhase* phase) {
  *phase = LgwPhase();
  uint32_t size, pictureSize;
  bool mark;
  if (!ReadSize(&size, &mark)) return false;
  const uint32_t header = wide_ ? kWideHeaderSize : kNarrowHeaderSize;
  if (wide_) {
    uint16_t hx, hy;
    uint8_t w, h;
    if (!file_.ReadU16(&hx) || !file_.ReadU16(&hy) || !file_.ReadU8(&w) || !file_.ReadU8(&h) || !file_.ReadU32(&pictureSize))
      return false;
    phase->hotX = static_cast<int16_t>(hx);
    phase->hotY = static_cast<int16_t>(hy);
    phase->width = w;
    phase->height = h;
  } else {
    uint8_t b[4];
    uint16_t c;
    if (!file_.ReadExact(b, 4) || !file_.ReadU16(&c)) return false;
    phase->hotX = static_cast<int8_t>(b[0]);
    phase->hotY = static_cast<int8_t>(b[1]);
    phase->width = b[2];
    phase->height = b[3];
    pictureSize = c;
  }
  // ReadSize has made sure that size >= header, so the subtraction cannot wrap. With a narrow size
  // of 100, C = 92 means no mask and C = 60 leaves 32 bytes for one.
  if (pictureSize > size - header) return false;
  const bool hasMask = size - header - pictureSize != 0;
  // Each picture lies inside its own part of the record, its pixels too; all that the
  // file's pictures make stays in proportion to the bytes they hold.
  const uint64_t pictureAt = file_.Position();
  const uint64_t recordEnd = place_ + (mark ? 2 : 0) + size;
  // A record that runs past the end of the file is a cut-off file, even when the pictures
  // it still holds read whole.
  if (recordEnd > file_.Size()) return false;
  BmpReadOptions options = options_;
  options.budget = &budget_;
  phase->colour = ReadBmpFile(file_, options, pictureAt + pictureSize);
  if (!phase->colour) return false;
  if (hasMask) {
    file_.Seek(pictureAt + pictureSize);
    // MakeMask hands a null picture back, so the one check below covers a failed read and a failed
    // conversion.
    phase->mask = MakeMask(ReadBmpFile(file_, options, recordEnd));
    if (!phase->mask) return false;
  }
  if (phase->width > phase->colour->width() || phase->height > phase->colour->height()) return false;
  place_ += size + (mark ? 2 : 0);
  file_.Seek(place_);
  return true;
}

// ---- Writing -----------------------------------------------------------------------

bool LgwWriter::Begin(BinaryFile& file) {
  file_ = &file;
  committed_ = pending_ = 0;
  committedEnd_ = 2;
  wide_ = committedWide_ = false;
  file.Seek(0);
  return file.WriteU16(0);
}

bool LgwWriter::Resume(BinaryFile& file) {
  LgwReader reader(file, BmpReadOptions());
  uint16_t count = 0;
  // Skip only adds up sizes, so a last record that runs past the end shows up only in Place().
  if (!reader.ReadCount(&count) || !reader.Skip(count) || reader.Place() > file.Size()) return false;
  file_ = &file;
  committed_ = count;
  pending_ = 0;
  committedEnd_ = reader.Place();
  wide_ = committedWide_ = reader.Wide();
  if (!file.Truncate(committedEnd_)) return false;
  file.Seek(committedEnd_);
  return true;
}

bool LgwWriter::AppendPhase(int hotX, int hotY, int width, int height, const Bitmap* colour, const Bitmap* mask,
                            int bits, const BmpWriteOptions& options) {
  BinaryFile& f = *file_;
  if (width < 0 || height < 0 || width > kMaxPhaseSide || height > kMaxPhaseSide) return false;
  if (committed_ + pending_ >= kMaxFilePhases || colour == nullptr) return false;
  // p marks the record's first byte, from which S counts; a switch mark in front pushes it on by
  // 2.
  uint64_t p = f.Size();
  f.Seek(p);
  if (NeedsWideRecord(hotX, hotY, width, height) && !wide_) {
    if (!f.WriteU16(0)) return false;
    p += 2;
    wide_ = true;
  }
  if (wide_) {
    // Both sizes are known only after the pictures are written, so zeros hold their places until
    // then.
    f.WriteU32(0);
    f.WriteU16(static_cast<uint16_t>(hotX));
    f.WriteU16(static_cast<uint16_t>(hotY));
  } else {
    f.WriteU16(0);
    f.WriteU8(static_cast<uint8_t>(hotX));
    f.WriteU8(static_cast<uint8_t>(hotY));
  }
  f.WriteU8(static_cast<uint8_t>(width));
  f.WriteU8(static_cast<uint8_t>(height));
  if (wide_) f.WriteU32(0);
  else f.WriteU16(0);
  if (f.Failed()) return false;
  const uint64_t pictureSize = WriteBmpFile(f, *colour, BmpForm::kFileImage, bits, options);
  if (pictureSize == 0) return false;
  if (mask != nullptr && WriteBmpFile(f, *mask, BmpForm::kFileImage, bits, options) == 0) return false;
  const uint64_t size = f.Size() - p;
  // C is smaller than S, so this bound covers both 16-bit fields.
  if (!wide_ && size > 0xFFFF) return false;
  if (size > 0xFFFFFFFFu) return false;
  if (wide_) {
    f.Seek(p + 10);
    f.WriteU32(static_cast<uint32_t>(pictureSize));
    f.Seek(p);
    f.WriteU32(static_cast<uint32_t>(size));
  } else {
    f.Seek(p + 6);
    f.WriteU16(static_cast<uint16_t>(pictureSize));
    f.Seek(p);
    f.WriteU16(static_cast<uint16_t>(size));
  }
  f.SeekEnd();
  if (f.Failed()) return false;
  ++pending_;
  return true;
}

bool LgwWriter::MarkWide() {
  if (wide_) return true;
  BinaryFile& f = *file_;
  f.SeekEnd();
  if (!f.WriteU16(0)) return false;
  wide_ = true;
  return true;
}

bool LgwWriter::Commit() {
  BinaryFile& f = *file_;
  committed_ += pending_;
  pending_ = 0;
  committedEnd_ = f.Size();
  committedWide_ = wide_;
  f.Seek(0);
  f.WriteU16(static_cast<uint16_t>(committed_));
  f.SeekEnd();
  return !f.Failed();
}

void LgwWriter::CutBack() {
  if (!file_) return;
  pending_ = 0;
  // The switch mark may be among the bytes cut off; with wide_ left set, the next record would be
  // wide with no mark before it.
  wide_ = committedWide_;
  file_->Truncate(committedEnd_);
  file_->Seek(committedEnd_);
}

// Comes last: AppendPhase writes at the end of the file, so a later record would land behind the
// name, where no size leads.
bool LgwWriter::WriteTrailer(const uint8_t* name, size_t size) {
  file_->SeekEnd();
  return file_->Write(name, size);
}

}  // namespace tav
