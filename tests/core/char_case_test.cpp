#include "core/data/char_case.h"

#include <gtest/gtest.h>

#include <QChar>

#include "platform/text_codec.h"

namespace tav {
namespace {

// The case of a byte by Unicode's simple case mapping of its Windows-1257 character,
// kept only when the other case exists in the code page.
uint8_t UnicodeCase(uint8_t byte, bool upper) {
  const char32_t cp = CodePointOfByte(byte);
  const char32_t mapped = upper ? QChar::toUpper(cp) : QChar::toLower(cp);
  uint8_t result = byte;
  return ByteOfCodePoint(mapped, &result) ? result : byte;
}

TEST(CharCase, UpperCaseAgreesWithUnicodeForAllBytes) {
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(AnsiUpperChar(static_cast<uint8_t>(c)), UnicodeCase(static_cast<uint8_t>(c), true)) << c;
  }
}

TEST(CharCase, LowerCaseAgreesWithUnicodeForAllBytes) {
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(AnsiLowerChar(static_cast<uint8_t>(c)), UnicodeCase(static_cast<uint8_t>(c), false)) << c;
  }
}

TEST(CharCase, LithuanianLettersFold) {
  struct Row { uint8_t small, capital; };
  const Row rows[] = {{0xE0, 0xC0}, {0xE8, 0xC8}, {0xE6, 0xC6}, {0xEB, 0xCB}, {0xE1, 0xC1},
                      {0xF0, 0xD0}, {0xF8, 0xD8}, {0xFB, 0xDB}, {0xFE, 0xDE}, {'a', 'A'}};
  for (const Row& row : rows) {
    EXPECT_EQ(FoldChar(row.small, true), row.capital);
    EXPECT_EQ(FoldChar(row.capital, true), row.capital);
    EXPECT_EQ(FoldChar(row.small, false), row.small);
  }
  // Signs and letters without a partner keep their code.
  for (uint8_t c : {uint8_t{0xF7}, uint8_t{0xD7}, uint8_t{0xDF}, uint8_t{0xB5}, uint8_t{0xFF}, uint8_t{'1'}}) {
    EXPECT_EQ(FoldChar(c, true), c);
  }
}

TEST(CharCase, FoldingIsTheIdentityWhenOff) {
  for (int c = 0; c < 256; ++c) EXPECT_EQ(FoldChar(static_cast<uint8_t>(c), false), c);
}

}  // namespace
}  // namespace tav
