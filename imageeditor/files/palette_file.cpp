#include "imageeditor/files/palette_file.h"

#include <cerrno>

#include "platform/file_bytes.h"
#include "platform/safe_save.h"

namespace tav::paint {
namespace {

// The value of a hexadecimal digit of either case, or -1.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string HexColorText(uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  if (value > 0xFFFFFF) {
    out.push_back(kDigits[(value >> 24) & 0xF]);
    out.push_back('.');
  }
  for (int shift = 20; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
  out.push_back(' ');
  return out;
}

bool ParseHexColor(std::string_view& line, uint32_t* value) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  size_t at = 0;
  while (at < line.size() && blank(line[at])) ++at;
  line.remove_prefix(at);
  if (line.empty()) return false;
  // The word's characters come off the front as they are read: a view, so that a line of
  // one long word is read in one pass.
  uint32_t v = 0;
  while (!line.empty() && !blank(line.front())) {
    const int digit = HexDigitValue(line.front());
    if (digit < 0) return false;
    v = v * 16 + static_cast<uint32_t>(digit);
    line.remove_prefix(1);
  }
  *value = v & 0xFFFFFF;
  return true;
}

int ReadPaletteFile(const std::string& path, LogicalPalette* palette) {
  palette->count = 0;
  ByteString text;
  errno = 0;
  // A plain file of a palette's size only: a larger one is refused before it is read.
  if (!ReadFileBytes(path, &text, kLargestPaletteFile)) return errno != 0 ? errno : EFBIG;
  ReadPaletteText(text.view(), palette);
  return 0;
}

void ReadPaletteText(std::string_view text, LogicalPalette* palette) {
  int count = 0;
  size_t start = 0;
  while (count < kMaxPaletteEntries && start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    uint32_t value = 0;
    while (count < kMaxPaletteEntries && ParseHexColor(line, &value)) {
      PaletteEntry& e = palette->entries[count++];
      e.red = value & 0xFF;
      e.green = (value >> 8) & 0xFF;
      e.blue = (value >> 16) & 0xFF;
      e.flags = 0;
    }
  }
  palette->count = static_cast<uint16_t>(count);
}

bool WritePaletteFile(const std::string& path, const LogicalPalette& palette) {
  std::string out = "PALETTE\r\n";
  bool ended = true;
  for (int i = kBaseColours; i < palette.count; ++i) {
    const PaletteEntry& e = palette.entries[i];
    out += HexColorText(static_cast<uint32_t>(e.red) | (static_cast<uint32_t>(e.green) << 8) |
                        (static_cast<uint32_t>(e.blue) << 16));
    ended = i % 8 == 7;
    if (ended) out += "\r\n";
  }
  if (!ended) out += "\r\n";
  return SaveFileSafely(path, out);
}

}  // namespace tav::paint
