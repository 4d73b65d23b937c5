#pragma once
// Image files that ask for far more pixels than they hold, for the tests of every reader
// of the format (the picture units, the main program, the image editor): each phase's
// picture is a coded 4-bit BMP of side x side pixels whose codes end at once, so a few
// bytes stand for a large picture; bytes that make no pixel may follow its codes, its
// mask (in its record) and the last record.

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

// The coded picture: the end-of-picture code, then `afterCodes` zero bytes.
inline std::vector<uint8_t> EndingPicture(int side, size_t afterCodes) {
  const uint32_t offset = kBmpFileHeaderSize + kBmpInfoHeaderSize + 64;
  std::vector<uint8_t> bmp(offset + 2 + afterCodes, 0);
  StoreU16(&bmp[0], 0x4D42);
  StoreU32(&bmp[2], static_cast<uint32_t>(bmp.size()));
  StoreU32(&bmp[10], offset);
  uint8_t* info = &bmp[kBmpFileHeaderSize];
  StoreU32(info, kBmpInfoHeaderSize);
  StoreU32(info + 4, static_cast<uint32_t>(side));
  StoreU32(info + 8, static_cast<uint32_t>(side));
  StoreU16(info + 12, 1);
  StoreU16(info + 14, 4);
  StoreU32(info + 16, 2);  // run-length coded, 4 bits
  StoreU32(info + 20, static_cast<uint32_t>(2 + afterCodes));
  bmp[offset + 1] = 1;  // the end of the picture
  return bmp;
}

// A file of `phases` wide records of 6 x 6 phases, each with such a picture and a mask.
inline std::vector<uint8_t> EndingPicturesFile(int side, Slack slack, int phases = 1) {
  const std::vector<uint8_t> picture = EndingPicture(side, slack.afterCodes), mask = SmallMask();
  std::vector<uint8_t> file(4, 0);  // the count, then the mark of the wide form
  StoreU16(&file[0], static_cast<uint16_t>(phases));
  for (int i = 0; i < phases; ++i) {
    std::vector<uint8_t> record(kWideHeaderSize, 0);
    StoreU32(&record[0], static_cast<uint32_t>(kWideHeaderSize + picture.size() + mask.size() + slack.afterMask));
    record[8] = record[9] = 6;
    StoreU32(&record[10], static_cast<uint32_t>(picture.size()));
    record.insert(record.end(), picture.begin(), picture.end());
    record.insert(record.end(), mask.begin(), mask.end());
    record.resize(record.size() + slack.afterMask, 0);
    file.insert(file.end(), record.begin(), record.end());
  }
  file.resize(file.size() + slack.afterRecords, 0);
  return file;
}

}  // namespace tav::lgw_samples
