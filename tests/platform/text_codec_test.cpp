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

}  // namespace
}  // namespace tav
