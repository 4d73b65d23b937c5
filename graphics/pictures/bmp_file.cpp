/*
 * Reads and writes BMP pictures of 1, 4, 8 and 24 bits, plain or run-length coded. Reading checks
 * the headers, loads the colour table, makes sure that the claimed bits are present, charges the
 * budget and only then makes the bitmap and fills it. Writing goes the other way: it picks a
 * depth, turns pixels into table indices, packs or codes them and puts out the headers that the
 * form asks for. Below 24 bits both directions can pass through one index byte per pixel. File
 * rows run from the bottom up, so row r of the file is bitmap row height - 1 - r.
 */
#include "graphics/pictures/bmp_file.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "graphics/pictures/bmp_rle.h"
#include "platform/raster/raster_palette.h"

namespace tav {
namespace {

constexpr uint16_t kBmpType = 0x4D42;  // "BM"
constexpr int kIconHeightField = 64;
// Compared with the pixel count, and must be exceeded: 40 x 25 = 1000 pixels stay uncoded, 1001
// pixels are tried.
constexpr int64_t kSmallestCodedPicture = 1000;
constexpr size_t kMaxTable = 256;

enum Compression : uint32_t { kUncompressed = 0, kRle8 = 1, kRle4 = 2 };

struct InfoHeader {
  int32_t width = 0, height = 0;
  uint16_t planes = 0, bits = 0;
  uint32_t compression = 0, imageSize = 0, coloursUsed = 0;
};

// Reads up to byte 35 of the header, so the caller must have the whole block in memory; the size
// field at offset 0 is checked by ReadBmpFile.
InfoHeader ParseInfo(const uint8_t* p) {
  InfoHeader h;
  h.width = static_cast<int32_t>(LoadU32(p + 4));
  h.height = static_cast<int32_t>(LoadU32(p + 8));
  h.planes = LoadU16(p + 12);
  h.bits = LoadU16(p + 14);
  // Only the low 16 bits count: a field of 0x00010001 is taken as 1, the 8-bit run-length coding.
  h.compression = LoadU32(p + 16) & 0xFFFF;
  h.imageSize = LoadU32(p + 20);
  h.coloursUsed = LoadU32(p + 32);
  return h;
}

// The later steps rely on these limits. The product is taken in 64 bits so that large sides cannot
// wrap past the pixel limit, a negative height (rows stored from the top) is refused, and each
// coding is accepted only with its own depth, which leaves 24-bit pictures uncoded.
bool HeaderSane(const InfoHeader& h) {
  if (h.width <= 0 || h.height <= 0 || int64_t{h.width} * h.height > kMaxBmpPixels) return false;
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24) return false;
  if (h.compression == kRle8) return h.bits == 8;
  if (h.compression == kRle4) return h.bits == 4;
  return h.compression == kUncompressed;
}

// The table of a depth below 24: as many entries as the file gives, padded with black to
// 2^bits; entries beyond 2^bits are skipped.
bool ReadTable(BinaryFile& file, const InfoHeader& h, const BmpReadOptions& options, std::vector<ColorRef>& table) {
  const size_t entries = size_t{1} << h.bits;
  // A count of 0 means a full table. The 64-bit type keeps used * 4 from wrapping for a huge
  // count.
  const uint64_t used = h.coloursUsed == 0 ? entries : h.coloursUsed;
  if (used * 4 > file.Remaining()) return false;
  // For a 4-bit picture that claims 20 colours, 80 bytes must be present but only 64 are read;
  // ReadBmpFile then seeks to the bits by their offset, so the position left here does not matter.
  const size_t kept = static_cast<size_t>(std::min<uint64_t>(used, entries));
  std::vector<uint8_t> raw(kept * 4);
  if (!file.ReadExact(raw.data(), raw.size())) return false;
  // The table has its full 2^bits entries even when the file gives fewer, so no index that a pixel
  // of this depth can hold falls outside it.
  table.assign(entries, Rgb(0, 0, 0));
  bool allZero = true;
  for (size_t i = 0; i < kept; ++i) {
    // A table entry in the file is blue, green, red and an unused byte.
    table[i] = Rgb(raw[4 * i + 2], raw[4 * i + 1], raw[4 * i]);
    if (table[i] != 0) allZero = false;
  }
  // With an all-black table every pixel would look the same, so standard colours take its place
  // when the caller asks for it. An 8-bit table stays black. The default colours must fit the 16
  // entries of a 4-bit table.
  if (options.correctTables && allZero) {
    if (h.bits == 4) std::copy(options.defaultColours.begin(), options.defaultColours.end(), table.begin());
    if (h.bits == 1) table[1] = Rgb(255, 255, 255);
  }
  return true;
}

// Only one plane of one bit gives a monochrome bitmap; a 1-bit picture with another plane count
// becomes a colour one, which ReadRows fills through UnpackRow and PutIndexRow. The caller's own
// makers, when set, replace the standard ones.
std::unique_ptr<Bitmap> MakeTarget(const InfoHeader& h, const BmpReadOptions& options) {
  if (int{h.planes} * h.bits == 1) return options.makeMono ? options.makeMono(h.width, h.height) : Bitmap::MakeMono(h.width, h.height);
  return options.makeColour ? options.makeColour(h.width, h.height) : Bitmap::MakeColour(h.width, h.height);
}

// The value a table colour takes in the bitmap: a pixel word, or for a monochrome one
// the nearer of black (0) and white (1).
std::vector<uint32_t> TargetValues(const Bitmap& bitmap, const std::vector<ColorRef>& table) {
  std::vector<uint32_t> values;
  Palette blackWhite({{0, 0, 0, 0}, {255, 255, 255, 0}});
  for (ColorRef c : table) values.push_back(bitmap.IsMono() ? uint32_t(blackWhite.NearestIndex(c)) : PixelOfColour(c));
  return values;
}

// Each index must be below values.size(), since it is used without a check.
void PutIndexRow(Bitmap& bitmap, int y, const uint8_t* indices, const std::vector<uint32_t>& values) {
  const int width = bitmap.width();
  if (bitmap.IsMono()) {
    uint8_t* row = bitmap.Row(y);
    // The loop only sets bits, so the row has to start at 0. Pixel 10, for instance, is bit 0x20
    // of byte 1.
    std::memset(row, 0, static_cast<size_t>((width + 7) / 8));
    for (int x = 0; x < width; ++x)
      if (values[indices[x]]) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
    return;
  }
  uint32_t* row = bitmap.ColourRow(y);
  for (int x = 0; x < width; ++x) row[x] = values[indices[x]];
}

// A 1-bit file row into a monochrome bitmap, a byte of eight pixels at a time: each
// pixel's bit is the bit of its table entry, so the file's bits are kept, inverted or
// all one colour; the bits past the width stay 0, as PutIndexRow leaves them.
void PutMonoRow(Bitmap& bitmap, int y, const uint8_t* in, const std::vector<uint32_t>& values) {
  const int width = bitmap.width();
  // With a table of white then black, values is {1, 0}, so ones is 0x00 and zeros is 0xFF: the
  // file byte 0xA0 comes out inverted as 0x5F.
  const uint8_t ones = values[1] ? 0xFF : 0x00, zeros = values[0] ? 0xFF : 0x00;
  uint8_t* row = bitmap.Row(y);
  const int bytes = (width + 7) / 8;
  for (int i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>((in[i] & ones) | (~in[i] & zeros));
  // At width 10 the last byte holds two pixels, so the mask keeps its top two bits, 0xC0.
  if (width % 8 != 0) row[bytes - 1] = static_cast<uint8_t>(row[bytes - 1] & (0xFF << (8 - width % 8)));
}

// One file row of the depth as indices (depths 1, 4, 8) into `indices`.
void UnpackRow(const uint8_t* in, int bits, int width, uint8_t* indices) {
  // The leftmost pixel sits in the highest bits: at depth 4 the byte 0x3A gives index 3, then
  // index 10.
  switch (bits) {
    case 1:
      for (int x = 0; x < width; ++x) indices[x] = (in[x >> 3] >> (7 - (x & 7))) & 1;
      break;
    case 4:
      for (int x = 0; x < width; ++x) indices[x] = (x & 1) ? (in[x >> 1] & 0x0F) : (in[x >> 1] >> 4);
      break;
    default: std::memcpy(indices, in, static_cast<size_t>(width));
  }
}

// Pictures of 24 bits always make colour bitmaps.
void PutRgbRow(Bitmap& bitmap, int y, const uint8_t* in) {
  const int width = bitmap.width();
  uint32_t* row = bitmap.ColourRow(y);
  // The file stores blue, green, red, and the pixel word has blue lowest: bytes 10 20 30 in hex
  // become 0x302010 under the opaque alpha.
  for (int x = 0; x < width; ++x, in += 3) row[x] = kOpaqueAlpha | (uint32_t{in[2]} << 16) | (uint32_t{in[1]} << 8) | in[0];
}

bool ReadRows(BinaryFile& file, const InfoHeader& h, const std::vector<uint32_t>& values, Bitmap& bitmap) {
  const uint64_t rowBytes = BmpRowBytes(h.width, h.bits);
  // Checked before the block is allocated, so its size is bounded by what the file really holds.
  if (rowBytes * static_cast<uint64_t>(h.height) > file.Remaining()) return false;
  std::vector<uint8_t> block(static_cast<size_t>(rowBytes * static_cast<uint64_t>(h.height)));
  if (!file.ReadExact(block.data(), block.size())) return false;
  std::vector<uint8_t> indices(static_cast<size_t>(h.width));
  for (int r = 0; r < h.height; ++r) {
    const uint8_t* in = block.data() + rowBytes * static_cast<uint64_t>(r);
    const int y = h.height - 1 - r;
    if (h.bits == 24) {
      PutRgbRow(bitmap, y, in);
    } else if (h.bits == 1 && bitmap.IsMono()) {
      // Bits can go over bytewise only when both the file and the bitmap have one bit per pixel.
      PutMonoRow(bitmap, y, in, values);
    } else {
      UnpackRow(in, h.bits, h.width, indices.data());
      PutIndexRow(bitmap, y, indices.data(), values);
    }
  }
  return true;
}

// The coded bits a picture's decoding may need, at most: every pixel as a run of its own,
// every row ended, and the end of the picture. Anything longer holds codes that make no
// pixel, and is not read beyond that.
uint64_t LongestCoding(const InfoHeader& h) {
  // A picture of 10 x 4 pixels gives 2 * 40 + 2 * 4 + 2 = 90 bytes.
  return 2 * static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height) + 2 * static_cast<uint64_t>(h.height) + 2;
}

// The coded bits, the file left after all that the header counts, as when all are read.
bool ReadCodedBytes(BinaryFile& file, const InfoHeader& h, std::vector<uint8_t>* coded) {
  if (h.imageSize > file.Remaining()) return false;
  const uint64_t at = file.Position();
  // For that 10 x 4 picture and a claimed size of 500, only 90 bytes are held in memory, while the
  // seek below still moves on by the full 500.
  coded->resize(static_cast<size_t>(std::min<uint64_t>(h.imageSize, LongestCoding(h))));
  if (!file.ReadExact(coded->data(), coded->size())) return false;
  file.Seek(at + h.imageSize);
  return true;
}

bool DecodeRows(const std::vector<uint8_t>& coded, const InfoHeader& h, const std::vector<uint32_t>& values,
                Bitmap& bitmap) {
  // Pixels that the codes do not write keep index 0.
  std::vector<uint8_t> pixels(static_cast<size_t>(h.width) * static_cast<size_t>(h.height), 0);
  if (!DecodeBmpRle(coded.data(), coded.size(), h.bits, h.width, h.height, pixels.data())) return false;
  // The decoded rows are in file order, so they are turned over here as in ReadRows.
  for (int r = 0; r < h.height; ++r) PutIndexRow(bitmap, h.height - 1 - r, pixels.data() + static_cast<size_t>(r) * h.width, values);
  return true;
}

// ---- Writing ----------------------------------------------------------------------

// The index of each pixel in the table, rows in file order (bottom first).
std::vector<uint8_t> NearestIndices(const Bitmap& bitmap, const std::vector<ColorRef>& table) {
  const int w = bitmap.width(), h = bitmap.height();
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Entries go in table order, so the palette's answer is directly the table index.
  Palette palette;
  for (ColorRef c : table) palette.entries().push_back({uint8_t(RedOf(c)), uint8_t(GreenOf(c)), uint8_t(BlueOf(c)), 0});
  // The nearest-colour search runs once for each distinct colour; later pixels find the answer
  // here, and runs of one colour skip even this lookup through `last`.
  std::unordered_map<uint32_t, uint8_t> known;
  ColorRef last = kInvalidColour;
  uint8_t lastIndex = 0;
  for (int r = 0; r < h; ++r) {
    const int y = h - 1 - r;
    uint8_t* dst = out.data() + static_cast<size_t>(r) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      // A monochrome pixel's bit serves as the index itself, which fits the black, white order of
      // the table that WriteBmpFile makes for depth 1.
      if (bitmap.IsMono() && table.size() == 2) {
        dst[x] = static_cast<uint8_t>(bitmap.PixelIndex(x, y));
        continue;
      }
      ColorRef c = bitmap.Pixel(x, y);
      if (c != last) {
        auto it = known.find(c);
        if (it == known.end()) it = known.emplace(c, static_cast<uint8_t>(palette.NearestIndex(c))).first;
        last = c;
        lastIndex = it->second;
      }
      dst[x] = lastIndex;
    }
  }
  return out;
}

// The own table of an 8-bit picture and the pixels' indices in it.
std::vector<uint8_t> OwnTableIndices(const Bitmap& bitmap, const BmpWriteOptions& options, std::vector<ColorRef>& table) {
  const int w = bitmap.width(), h = bitmap.height();
  table.assign(options.defaultColours.begin(), options.defaultColours.end());
  std::unordered_map<ColorRef, uint8_t> index;
  // Going backwards lets the lowest index win when the table holds a colour twice.
  for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i) index[table[i]] = static_cast<uint8_t>(i);
  std::unordered_map<ColorRef, uint8_t> basic;
  // Dropping the top byte leaves the plain RGB that Pixel is compared with. These are looked up
  // first, so a basic colour gets its own number 0 to 15 even if the table has the same colour
  // elsewhere.
  for (int i = 15; i >= 0; --i) basic[options.basicColours[i] & 0xFFFFFF] = static_cast<uint8_t>(i);
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  Palette full;
  bool fullMade = false;
  for (int r = 0; r < h; ++r) {
    const int y = h - 1 - r;
    uint8_t* dst = out.data() + static_cast<size_t>(r) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      ColorRef c = bitmap.Pixel(x, y);
      if (auto b = basic.find(c); b != basic.end()) {
        dst[x] = b->second;
        continue;
      }
      if (auto it = index.find(c); it != index.end()) {
        dst[x] = it->second;
        continue;
      }
      // New colours are added in the order met, from the bottom row up: with 40 entries in the
      // table, the next new colour becomes entry 40. Once there are 256, an index byte can name no
      // more.
      if (table.size() < kMaxTable) {
        dst[x] = static_cast<uint8_t>(table.size());
        index[c] = dst[x];
        table.push_back(c);
        continue;
      }
      // The palette is built only when the table is full. The table no longer changes after that,
      // so one copy serves all remaining colours.
      if (!fullMade) {
        for (ColorRef t : table) full.entries().push_back({uint8_t(RedOf(t)), uint8_t(GreenOf(t)), uint8_t(BlueOf(t)), 0});
        fullMade = true;
      }
      dst[x] = static_cast<uint8_t>(full.NearestIndex(c));
      // Remembering the nearest entry spares the search when this colour comes again.
      index[c] = dst[x];
    }
  }
  // The file then always carries 256 entries, which the header's zero colour count stands for.
  table.resize(kMaxTable, Rgb(0, 0, 0));
  return out;
}

// The reverse of UnpackRow for a whole picture, keeping the row order of the indices: at depth 4
// the indices 3 and 10 become the byte 0x3A.
std::vector<uint8_t> PackRows(const std::vector<uint8_t>& indices, int bits, int width, int height) {
  const uint64_t rowBytes = BmpRowBytes(width, bits);
  // Pixels are ORed in and row padding is never written, so both need the buffer to start at 0.
  std::vector<uint8_t> out(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
  for (int r = 0; r < height; ++r) {
    const uint8_t* in = indices.data() + static_cast<size_t>(r) * static_cast<size_t>(width);
    uint8_t* row = out.data() + static_cast<size_t>(rowBytes) * static_cast<size_t>(r);
    for (int x = 0; x < width; ++x) {
      switch (bits) {
        case 1: row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | ((in[x] & 1) << (7 - (x & 7)))); break;
        case 4: row[x >> 1] = static_cast<uint8_t>(row[x >> 1] | ((in[x] & 0x0F) << ((x & 1) ? 0 : 4))); break;
        default: row[x] = in[x];
      }
    }
  }
  return out;
}

std::vector<uint8_t> RgbRows(const Bitmap& bitmap) {
  const int w = bitmap.width(), h = bitmap.height();
  const uint64_t rowBytes = BmpRowBytes(w, 24);
  std::vector<uint8_t> out(static_cast<size_t>(rowBytes) * static_cast<size_t>(h), 0);
  for (int r = 0; r < h; ++r) {
    const int y = h - 1 - r;
    uint8_t* row = out.data() + static_cast<size_t>(rowBytes) * static_cast<size_t>(r);
    // Colour bitmaps give their pixel words directly, with blue in the low byte; other kinds are
    // asked pixel by pixel. Both branches write blue, green, red.
    if (bitmap.IsColour()) {
      const uint32_t* in = bitmap.ColourRow(y);
      for (int x = 0; x < w; ++x, row += 3) {
        row[0] = static_cast<uint8_t>(in[x]);
        row[1] = static_cast<uint8_t>(in[x] >> 8);
        row[2] = static_cast<uint8_t>(in[x] >> 16);
      }
    } else {
      for (int x = 0; x < w; ++x, row += 3) {
        ColorRef c = bitmap.Pixel(x, y);
        row[0] = static_cast<uint8_t>(BlueOf(c));
        row[1] = static_cast<uint8_t>(GreenOf(c));
        row[2] = static_cast<uint8_t>(RedOf(c));
      }
    }
  }
  return out;
}

void PutInfo(uint8_t* p, int width, int heightField, int bits, uint32_t compression, uint32_t imageSize) {
  // Fields not set below stay 0, among them the colour count, which ReadTable takes as a full
  // table.
  std::memset(p, 0, kBmpInfoHeaderSize);
  StoreU32(p, kBmpInfoHeaderSize);
  StoreU32(p + 4, static_cast<uint32_t>(width));
  StoreU32(p + 8, static_cast<uint32_t>(heightField));
  StoreU16(p + 12, 1);
  StoreU16(p + 14, static_cast<uint16_t>(bits));
  StoreU32(p + 16, compression);
  StoreU32(p + 20, imageSize);
}

int DeviceBits(const Bitmap& bitmap) { return bitmap.BitsPerPixel(); }

}  // namespace

std::unique_ptr<Bitmap> ReadBmpFile(BinaryFile& file, const BmpReadOptions& options, uint64_t end) {
  // The offset to the bits counts from here, not from the start of the file, so a picture may lie
  // inside a larger file.
  const uint64_t start = file.Position();
  // The image's bytes end where the caller's part of the file ends.
  BinaryFile::ReadLimit limit(file, end);
  uint8_t fileHeader[kBmpFileHeaderSize];
  uint8_t info[kBmpInfoHeaderSize];
  if (!file.ReadExact(fileHeader, sizeof fileHeader) || LoadU16(fileHeader) != kBmpType) return nullptr;
  if (!file.ReadExact(info, sizeof info) || LoadU32(info) != kBmpInfoHeaderSize) return nullptr;
  const InfoHeader h = ParseInfo(info);
  if (!HeaderSane(h)) return nullptr;
  const uint64_t pixels = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
  std::vector<ColorRef> table;
  if (h.bits != 24 && !ReadTable(file, h, options, table)) return nullptr;
  const uint64_t headerBytes = file.Position() - start;
  const uint64_t bitsAt = start + LoadU32(fileHeader + 10);
  // The offset comes from the file, so it is held against both the file's size and the caller's
  // end before the seek.
  if (bitsAt > std::min(file.Size(), end)) return nullptr;
  file.Seek(bitsAt);
  // The bits the header claims must be present before a bitmap of its size is made, so a
  // few bytes never make a large bitmap.
  const bool coded = h.compression != kUncompressed;
  // A plain 24-bit picture of 10 x 4 pixels has 30 bytes a row, padded to 32, and so needs 128
  // bytes.
  const uint64_t bitsSize = coded ? h.imageSize : BmpRowBytes(h.width, h.bits) * static_cast<uint64_t>(h.height);
  if (bitsSize > file.Remaining()) return nullptr;
  std::vector<uint8_t> codedBytes;
  if (coded && !ReadCodedBytes(file, h, &codedBytes)) return nullptr;
  if (options.budget != nullptr) {
    // The budget is charged for the extent of the codes, not for the size the header claims, and
    // before the bitmap is made, so a refusal costs no bitmap memory.
    const uint64_t bitsHeld = coded ? BmpRleExtent(codedBytes.data(), codedBytes.size(), h.bits) : bitsSize;
    if (!options.budget->Take(pixels, headerBytes + bitsHeld)) return nullptr;
  }
  std::unique_ptr<Bitmap> bitmap = MakeTarget(h, options);
  if (!bitmap) return nullptr;
  // Must follow MakeTarget, since the same table colour becomes a bit or a pixel word depending on
  // the kind of bitmap made.
  const std::vector<uint32_t> values = TargetValues(*bitmap, table);
  const bool ok = coded ? DecodeRows(codedBytes, h, values, *bitmap) : ReadRows(file, h, values, *bitmap);
  if (!ok) return nullptr;
  return bitmap;
}

uint64_t WriteBmpFile(BinaryFile& file, const Bitmap& bitmap, BmpForm form, int bits, const BmpWriteOptions& options) {
  const uint64_t start = file.Position();
  const int width = bitmap.width(), height = bitmap.height();
  // The depth never exceeds the bitmap's own: 8 bits asked of a monochrome bitmap gives 1. Any
  // result other than 1, 4 or 8, such as 16 or 32, is written as 24.
  int depth = std::min(bits, DeviceBits(bitmap));
  if (depth != 1 && depth != 4 && depth != 8) depth = 24;

  std::vector<ColorRef> table;
  std::vector<uint8_t> pixelBytes;
  uint32_t compression = kUncompressed;
  if (depth == 24) {
    pixelBytes = RgbRows(bitmap);
  } else {
    std::vector<uint8_t> indices;
    if (depth == 8) {
      indices = OwnTableIndices(bitmap, options, table);
    } else {
      if (depth == 1) table = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
      else table.assign(options.basicColours.begin(), options.basicColours.end());
      indices = NearestIndices(bitmap, table);
    }
    pixelBytes = PackRows(indices, depth, width, height);
    // 8-bit pictures are converted from the display's colours, which leaves them uncoded.
    if (form == BmpForm::kFileImage && depth == 4 && options.compress && int64_t{width} * height > kSmallestCodedPicture) {
      // The encoder takes the unpacked indices, not the packed rows.
      std::vector<uint8_t> coded = EncodeBmpRle(indices.data(), depth, width, height);
      // The coded form is used only when it is really shorter. The bytes and the compression value
      // change together, because the header and the reader depend on both agreeing.
      if (coded.size() < pixelBytes.size()) {
        pixelBytes = std::move(coded);
        compression = kRle4;
      }
    }
  }

  const uint32_t tableBytes = static_cast<uint32_t>(table.size() * 4);
  // A 24-bit picture has an empty table, so its bits start at 14 + 40 = 54; with the 1024 table
  // bytes of an 8-bit one they start at 1078.
  const uint32_t bitsOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize + tableBytes;
  if (form == BmpForm::kFileImage) {
    uint8_t header[kBmpFileHeaderSize] = {};
    StoreU16(header, kBmpType);
    StoreU32(header + 2, static_cast<uint32_t>(bitsOffset + pixelBytes.size()));
    StoreU32(header + 10, bitsOffset);
    file.Write(header, sizeof header);
  }
  // A file image gets all three parts, the bits-only form just the pixel bytes, and an icon image
  // the info header and table without the file header.
  if (form != BmpForm::kBitsOnly) {
    std::vector<uint8_t> block(kBmpInfoHeaderSize + tableBytes, 0);
    // An icon image carries the fixed height field instead of the bitmap's height. The image size
    // is given only for coded bits, where the reader cannot work it out from the sides.
    PutInfo(block.data(), width, form == BmpForm::kIconImage ? kIconHeightField : height, depth, compression,
            compression == kUncompressed ? 0 : static_cast<uint32_t>(pixelBytes.size()));
    for (size_t i = 0; i < table.size(); ++i) {
      uint8_t* e = block.data() + kBmpInfoHeaderSize + 4 * i;
      e[0] = static_cast<uint8_t>(BlueOf(table[i]));
      e[1] = static_cast<uint8_t>(GreenOf(table[i]));
      e[2] = static_cast<uint8_t>(RedOf(table[i]));
    }
    file.Write(block.data(), block.size());
  }
  // The result counts all bytes put out since the start position, headers included; 0 tells the
  // caller that the pixel bytes could not be written.
  if (!file.Write(pixelBytes.data(), pixelBytes.size())) return 0;
  return file.Position() - start;
}

}  // namespace tav
