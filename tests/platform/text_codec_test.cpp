#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(TextCodec, EveryByteSurvivesTheRoundTrip) {
  ByteString all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b));
  bool lossless = false;
  EXPECT_EQ(FromUtf8(ToUtf8(all), '?', &lossless), all);
  EXPECT_TRUE(lossless);
}

TEST(TextCodec, LithuanianLetters) {
  struct Row { const char* utf8; uint8_t byte; };
  const Row rows[] = {{"ą", 0xE0}, {"Č", 0xC8}, {"ę", 0xE6}, {"ė", 0xEB}, {"į", 0xE1},
                      {"Š", 0xD0}, {"ų", 0xF8}, {"ū", 0xFB}, {"ž", 0xFE}, {"€", 0x80}};
  for (const Row& row : rows) {
    ByteString b = FromUtf8(row.utf8);
    ASSERT_EQ(b.size(), 1u) << row.utf8;
    EXPECT_EQ(b[0], row.byte) << row.utf8;
    EXPECT_EQ(ToUtf8(b), row.utf8);
  }
}

TEST(TextCodec, MissingCharactersAreReported) {
  bool lossless = true;
  ByteString b = FromUtf8("a\xE4\xB8\xADz", '?', &lossless);  // a, a CJK letter, z
  EXPECT_FALSE(lossless);
  EXPECT_EQ(b, ByteString::Ascii("a?z"));
}

TEST(TextCodec, OverlongAndOtherInvalidFormsAreRefused) {
  // Longer forms of "/", NUL and "A", a surrogate, a code point beyond U+10FFFF, and lead
  // bytes that never begin a sequence: each is an invalid sequence, never the character.
  const char* rows[] = {"\xC0\xAF", "\xC0\x80", "\xC1\x81", "\xE0\x80\xAF", "\xE0\x9F\xBF",
                        "\xF0\x80\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80"};
  for (const char* utf8 : rows) {
    std::string text = std::string("x") + utf8 + "y";
    bool lossless = true;
    ByteString b = FromUtf8(text, '?', &lossless);
    EXPECT_FALSE(lossless) << text;
    EXPECT_EQ(b.view().find_first_of(std::string_view("/\0A", 3)), std::string_view::npos) << text;
    EXPECT_EQ(b[0], 'x');
    EXPECT_EQ(b[b.size() - 1], 'y');
  }
  // The shortest forms at the edges of each length still decode.
  bool lossless = false;
  EXPECT_EQ(FromUtf8("\xC2\xA0\xE2\x82\xAC", '?', &lossless), ByteString::Ascii("\xA0\x80"));
  EXPECT_TRUE(lossless);
}

}  // namespace
}  // namespace tav
