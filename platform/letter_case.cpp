#include "platform/letter_case.h"

#include <array>

namespace tav {

namespace {

struct CaseTables {
  std::array<uint8_t, 256> upper{};
  std::array<uint8_t, 256> lower{};
};

constexpr CaseTables MakeCaseTables() {
  CaseTables t;
  for (int c = 0; c < 256; ++c) {
    t.upper[c] = static_cast<uint8_t>(c);
    t.lower[c] = static_cast<uint8_t>(c);
  }
  auto pair = [&t](int small, int capital) {
    t.upper[small] = static_cast<uint8_t>(capital);
    t.lower[capital] = static_cast<uint8_t>(small);
  };
  for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
  // The upper half of Windows-1257: small letters 0xE0..0xFE over capitals 0xC0..0xDE,
  // except the division sign 0xF7 over the multiplication sign 0xD7.
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) pair(c, c - 0x20);
  }
  pair(0xB8, 0xA8);  // ø Ø
  pair(0xBA, 0xAA);  // ŗ Ŗ
  pair(0xBF, 0xAF);  // æ Æ
  return t;
}

constexpr CaseTables kTables = MakeCaseTables();

}  // namespace

uint8_t UpperLetter1257(uint8_t c) { return kTables.upper[c]; }
uint8_t LowerLetter1257(uint8_t c) { return kTables.lower[c]; }

}  // namespace tav
