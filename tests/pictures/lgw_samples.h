#pragma once
// Image files for the tests of every reader of the format (the picture units, the main
// program, the image editor) that ask for far more than they hold: coded pictures, most
// of them 4-bit ones of side x side pixels whose codes end at once, so that a few bytes
// stand for a large picture, in wide records of 6 x 6 phases with a small mask; bytes
// that make no pixel may follow their codes, their masks (in their records) and the last
// record.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/pictures/bmp_file.h"
#include "graphics/pictures/lgw_format.h"
#include "platform/binary_file.h"

namespace tav::lgw_samples {

struct Slack {
  size_t afterCodes = 0;   // inside the picture, after its end-of-picture code
  size_t afterMask = 0;    // inside the record, after its mask
  size_t afterRecords = 0; // after the last record
};

// The BMP of a 1-bit 6 x 6 mask, all opaque.
inline std::vector<uint8_t> SmallMask() {
  const uint32_t bits = 4 * 6, offset = kBmpFileHeaderSize + kBmpInfoHeaderSize + 8;
  std::vector<uint8_t> bmp(offset + bits, 0);
  StoreU16(&bmp[0], 0x4D42);
  StoreU32(&bmp[2], static_cast<uint32_t>(bmp.size()));
  StoreU32(&bmp[10], offset);
  uint8_t* info = &bmp[kBmpFileHeaderSize];
  StoreU32(info, kBmpInfoHeaderSize);
  StoreU32(info + 4, 6);
  StoreU32(info + 8, 6);
  StoreU16(info + 12, 1);
  StoreU16(info + 14, 1);
  info[kBmpInfoHeaderSize + 4] = info[kBmpInfoHeaderSize + 5] = info[kBmpInfoHeaderSize + 6] = 0xFF;  // white
  return bmp;
}

// A coded BMP (RLE4 at 4 bits, RLE8 at 8) of width x height pixels whose bits are
// `codes`, with a table of black entries.
inline std::vector<uint8_t> CodedBmp(int bits, int width, int height, const std::vector<uint8_t>& codes) {
  const uint32_t offset = kBmpFileHeaderSize + kBmpInfoHeaderSize + 4 * (uint32_t{1} << bits);
  std::vector<uint8_t> bmp(offset, 0);
  StoreU16(&bmp[0], 0x4D42);
  StoreU32(&bmp[2], static_cast<uint32_t>(offset + codes.size()));
  StoreU32(&bmp[10], offset);
  uint8_t* info = &bmp[kBmpFileHeaderSize];
  StoreU32(info, kBmpInfoHeaderSize);
  StoreU32(info + 4, static_cast<uint32_t>(width));
  StoreU32(info + 8, static_cast<uint32_t>(height));
  StoreU16(info + 12, 1);
  StoreU16(info + 14, static_cast<uint16_t>(bits));
  StoreU32(info + 16, bits == 4 ? 2 : 1);
  StoreU32(info + 20, static_cast<uint32_t>(codes.size()));
  bmp.insert(bmp.end(), codes.begin(), codes.end());
  return bmp;
}

// The coded picture: the end-of-picture code, then `afterCodes` zero bytes.
inline std::vector<uint8_t> EndingPicture(int side, size_t afterCodes) {
  std::vector<uint8_t> codes(2 + afterCodes, 0);
  codes[1] = 1;  // the end of the picture
  return CodedBmp(4, side, side, codes);
}

// A file of one wide record of a 6 x 6 phase for each picture, each with the mask when
// there is one and `afterMask` bytes after it; `afterRecords` bytes after the last.
inline std::vector<uint8_t> WideFile(const std::vector<std::vector<uint8_t>>& pictures, const std::vector<uint8_t>& mask,
                                     size_t afterMask = 0, size_t afterRecords = 0) {
  std::vector<uint8_t> file(4, 0);  // the count, then the mark of the wide form
  StoreU16(&file[0], static_cast<uint16_t>(pictures.size()));
  for (const std::vector<uint8_t>& picture : pictures) {
    std::vector<uint8_t> record(kWideHeaderSize, 0);
    StoreU32(&record[0], static_cast<uint32_t>(kWideHeaderSize + picture.size() + mask.size() + afterMask));
    record[8] = record[9] = 6;
    StoreU32(&record[10], static_cast<uint32_t>(picture.size()));
    record.insert(record.end(), picture.begin(), picture.end());
    record.insert(record.end(), mask.begin(), mask.end());
    record.resize(record.size() + afterMask, 0);
    file.insert(file.end(), record.begin(), record.end());
  }
  file.resize(file.size() + afterRecords, 0);
  return file;
}

// A file of `phases` records, each with such a picture and a mask.
inline std::vector<uint8_t> EndingPicturesFile(int side, Slack slack, int phases = 1) {
  const std::vector<std::vector<uint8_t>> pictures(static_cast<size_t>(phases), EndingPicture(side, slack.afterCodes));
  return WideFile(pictures, SmallMask(), slack.afterMask, slack.afterRecords);
}

}  // namespace tav::lgw_samples
