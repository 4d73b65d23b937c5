/*
 * Turns coded rows into index bytes and back, with a third walk that only measures. Decoding keeps
 * a read position in the data and a cell in the picture; each code is checked against both before
 * it writes a pixel, and the first fault ends the walk. Encoding goes row by row, choosing between
 * runs and literals, so no code spans two rows. The measuring walk steps over codes by the
 * decoder's lengths but needs no width or height.
 */
#include "graphics/pictures/bmp_rle.h"

#include <algorithm>

namespace tav {
namespace {

constexpr int kMaxCount = 255;
// A zero byte followed by 0, 1 or 2 is an escape, so one or two pixels cannot form a literal and
// go out as runs.
constexpr int kShortestLiteral = 3;

enum Escape : uint8_t { kEndOfRow = 0, kEndOfPicture = 1, kMove = 2 };

class Decoder {
 public:
  Decoder(const uint8_t* data, size_t size, int bits, int width, int height, uint8_t* pixels)
      : data_(data), size_(size), four_(bits == 4), width_(width), height_(height), pixels_(pixels) {}

  bool Run() {
    while (pos_ + 2 <= size_) {
      uint8_t count = data_[pos_], value = data_[pos_ + 1];
      pos_ += 2;
      if (count > 0) {
        if (!Fill(count, value)) return false;
        continue;
      }
      switch (value) {
        case kEndOfRow:
          x_ = 0;
          // y_ may come to rest at height_, as when the last row too is ended by a code; Room then
          // refuses any further pixel.
          if (++y_ > height_) return false;
          break;
        case kEndOfPicture: return true;
        case kMove:
          if (pos_ + 2 > size_) return false;
          x_ += data_[pos_];
          y_ += data_[pos_ + 1];
          pos_ += 2;
          if (x_ > width_ || y_ > height_) return false;
          break;
        default:
          if (!Literal(value)) return false;
      }
    }
    // Data that end without the end-of-picture code leave the rest at index 0.
    return pos_ == size_;
  }

 private:
  bool Room(int n) const { return y_ < height_ && n <= width_ - x_; }
  uint8_t* Row() const { return pixels_ + static_cast<size_t>(y_) * static_cast<size_t>(width_); }

  bool Fill(int n, uint8_t value) {
    if (!Room(n)) return false;
    uint8_t* row = Row();
    if (!four_) {
      std::fill(row + x_, row + x_ + n, value);
    } else {
      // The high nibble comes first: a count of 5 with the value 0x12 gives 1, 2, 1, 2, 1.
      const uint8_t pair[2] = {static_cast<uint8_t>(value >> 4), static_cast<uint8_t>(value & 0x0F)};
      for (int i = 0; i < n; ++i) row[x_ + i] = pair[i & 1];
    }
    x_ += n;
    return true;
  }

  bool Literal(int n) {
    size_t bytes = four_ ? (static_cast<size_t>(n) + 1) / 2 : static_cast<size_t>(n);
    size_t padded = (bytes + 1) & ~size_t{1};
    // Only the bytes that carry pixels must be present. Five 4-bit pixels take 3 bytes, padded to
    // 4; if the data stop after the third, the literal still counts and the position stays at the
    // end.
    if (!Room(n) || pos_ + bytes > size_) return false;
    uint8_t* row = Row() + x_;
    for (int i = 0; i < n; ++i) {
      uint8_t b = data_[pos_ + (four_ ? static_cast<size_t>(i) / 2 : static_cast<size_t>(i))];
      row[i] = four_ ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b;
    }
    x_ += n;
    pos_ = std::min(size_, pos_ + padded);
    return true;
  }

  const uint8_t* data_;
  size_t size_;
  bool four_;
  int width_, height_;
  uint8_t* pixels_;
  size_t pos_ = 0;
  int x_ = 0, y_ = 0;
};

int RunLength(const uint8_t* row, int from, int width) {
  int n = 1;
  while (from + n < width && n < kMaxCount && row[from + n] == row[from]) ++n;
  return n;
}

void PutLiteral(std::vector<uint8_t>& out, const uint8_t* pixels, int n, bool four) {
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(n));
  size_t start = out.size();
  if (four) {
    for (int i = 0; i < n; i += 2) {
      uint8_t high = static_cast<uint8_t>(pixels[i] << 4);
      out.push_back(i + 1 < n ? static_cast<uint8_t>(high | (pixels[i + 1] & 0x0F)) : high);
    }
  } else {
    out.insert(out.end(), pixels, pixels + n);
  }
  if ((out.size() - start) & 1) out.push_back(0);
}

void PutRun(std::vector<uint8_t>& out, int n, uint8_t index, bool four) {
  out.push_back(static_cast<uint8_t>(n));
  out.push_back(four ? static_cast<uint8_t>((index << 4) | (index & 0x0F)) : index);
}

void EncodeRow(std::vector<uint8_t>& out, const uint8_t* row, int width, bool four) {
  int x = 0;
  while (x < width) {
    int run = RunLength(row, x, width);
    if (run >= kShortestLiteral) {
      PutRun(out, run, row[x], four);
      x += run;
      continue;
    }
    // Pixels that change too often for runs go out literally, up to the next long run.
    int end = x;
    // Gathers stretches of one or two equal pixels. The count limit can split a pair: after 254
    // pixels only one more is taken.
    while (end < width && end - x < kMaxCount && RunLength(row, end, width) < kShortestLiteral) {
      end += std::min(RunLength(row, end, width), kMaxCount - (end - x));
    }
    if (end - x >= kShortestLiteral) {
      PutLiteral(out, row + x, end - x, four);
    } else {
      // Too short for a literal: 5, 5 before 7, 7, 7 goes out as the run 2, 5, and the next round
      // writes 3, 7.
      for (int i = x; i < end;) {
        int n = std::min(RunLength(row, i, width), end - i);
        PutRun(out, n, row[i], four);
        i += n;
      }
    }
    x = end;
  }
}

}  // namespace

size_t BmpRleExtent(const uint8_t* data, size_t size, int bits) {
  size_t pos = 0;
  while (pos + 2 <= size) {
    const uint8_t count = data[pos], value = data[pos + 1];
    pos += 2;
    if (count > 0 || value == kEndOfRow) continue;
    if (value == kEndOfPicture) return pos;
    if (value == kMove) {
      pos += 2;
      continue;
    }
    const size_t bytes = bits == 4 ? (size_t{value} + 1) / 2 : size_t{value};
    // A literal cut off by the end of the data carries pos past size; the loop then stops and the
    // whole size is the answer.
    pos += (bytes + 1) & ~size_t{1};
  }
  return size;
}

bool DecodeBmpRle(const uint8_t* data, size_t size, int bits, int width, int height, uint8_t* pixels) {
  if ((bits != 4 && bits != 8) || width <= 0 || height <= 0) return false;
  return Decoder(data, size, bits, width, height, pixels).Run();
}

std::vector<uint8_t> EncodeBmpRle(const uint8_t* pixels, int bits, int width, int height) {
  std::vector<uint8_t> out;
  const bool four = bits == 4;
  for (int y = 0; y < height; ++y) {
    EncodeRow(out, pixels + static_cast<size_t>(y) * static_cast<size_t>(width), width, four);
    // Two rows of two 8-bit pixels, all of index 7, become 2, 7, 0, 0, 2, 7, 0, 1.
    if (y + 1 < height) {
      out.push_back(0);
      out.push_back(kEndOfRow);
    }
  }
  out.push_back(0);
  out.push_back(kEndOfPicture);
  return out;
}

}  // namespace tav
