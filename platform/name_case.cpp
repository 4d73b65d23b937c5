#include "platform/name_case.h"

namespace tav {

uint8_t FoldNameByte(uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return byte - 0x20;
  // The Windows-1257 letters: the lower-case half sits 0x20 above the upper-case one,
  // except for the division sign, whose twin is the multiplication sign.
  if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return byte - 0x20;
  if (byte == 0xB8 || byte == 0xBA || byte == 0xBF) return byte - 0x10;
  return byte;
}

ByteString FoldName(std::string_view bytes) {
  ByteString out;
  out.reserve(bytes.size());
  for (char c : bytes) out.push_back(FoldNameByte(static_cast<uint8_t>(c)));
  return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldNameByte(static_cast<uint8_t>(a[i])) != FoldNameByte(static_cast<uint8_t>(b[i]))) return false;
  }
  return true;
}

}  // namespace tav
