/*
 * Checks the conversions between numbers and text, trimming, and upper and lower case in code page
 * 437. Most tests run a table of inputs through one function and compare the result exactly. The
 * two parsers return a success flag and use the same output argument for the value or, on failure,
 * for the position of the offending character. The case tests compare all 256 byte values with
 * maps that list the changes, so a byte changed by mistake is caught too.
 */
#include "core/data/text_utils.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tav {
namespace {

ByteString B(const std::string& s) { return ByteString(s); }

TEST(TextUtils, HexadecimalText) {
  EXPECT_EQ(WordToHex(10), B("000A"));
  EXPECT_EQ(WordToHex(0), B("0000"));
  EXPECT_EQ(WordToHex(0xBEEF), B("BEEF"));
  EXPECT_EQ(LongToHex(0xFFFFFFFFu), B("FFFFFFFF"));
  EXPECT_EQ(LongToHex(static_cast<uint32_t>(-1)), B("FFFFFFFF"));
  EXPECT_EQ(LongToHex(0x0012ABCDu), B("0012ABCD"));
  EXPECT_EQ(LongToHex(0x80000000u), B("80000000"));
}

// On success the value is cut to 16 bits with sign: 70000 - 65536 gives 4464, and 65535 gives -1.
// On failure it holds the position, counted from 1, where reading stopped: 2 for "1x", 1 for an
// empty text, and 10 for "2147483648", whose tenth digit passes the 32-bit range.
TEST(TextUtils, TextToIntKeepsTheLow16Bits) {
  struct Row { const char* text; bool ok; int16_t value; };
  const Row rows[] = {
      {"12  ", true, 12},
      {"  12", true, 12},
      {"70000", true, 4464},
      {"-1", true, -1},
      {"65535", true, -1},
      {"$FFFF", true, -1},
      {"$10000", true, 0},
      {"-32768", true, -32768},
      {"1x", false, 2},
      {"", false, 1},
      {"   ", false, 1},
      {"1 2", false, 2},
      {"2147483648", false, 10},
      {"12\t", false, 3},  // only blanks are cut at the end
  };
  for (const Row& row : rows) {
    // No row expects 777, so the call has to set the value on failure as well as on success.
    int16_t value = 777;
    EXPECT_EQ(TextToInt(B(row.text), value), row.ok) << row.text;
    EXPECT_EQ(value, row.value) << row.text;
  }
}

// Failures give a position counted from 1, so the comma in "1,5" yields 2. The expected values
// have exact binary forms, which lets them be compared without a tolerance.
TEST(TextUtils, TextToRealReadsThePointOnly) {
  struct Row { const char* text; bool ok; long double value; };
  const Row rows[] = {
      {"1.5  ", true, 1.5L},
      {" -2.25e1", true, -22.5L},
      {"10", true, 10.0L},
      {"1e$2", true, 100.0L},
      {"1,5", false, 2},
      {"abc", false, 1},
      {"1.5x", false, 4},
      {"", false, 1},
  };
  for (const Row& row : rows) {
    long double value = 777;
    EXPECT_EQ(TextToReal(B(row.text), value), row.ok) << row.text;
    EXPECT_EQ(value, row.value) << row.text;
  }
}

TEST(TextUtils, IntAndRealText) {
  EXPECT_EQ(IntToText(0), B("0"));
  EXPECT_EQ(IntToText(-42), B("-42"));
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would not give
  // an int constant.
  EXPECT_EQ(IntToText(-2147483647 - 1), B("-2147483648"));
  // The width is a minimum filled with blanks on the left, so "10.0" outgrows width 1. With -1
  // decimals the exponent form is used, at least 26 characters wide with a blank where a minus
  // would stand; 1e40 takes that form even though 2 decimals were asked for. 2.5 without decimals
  // rounds to "3", and -0.004 keeps its sign as "-0.00".
  struct Row { long double value; int width; int decimals; const char* text; };
  const Row rows[] = {
      {10.0L, 1, 1, "10.0"},
      {3.14159L, 8, 2, "    3.14"},
      {2.5L, 0, 0, "3"},
      {-0.004L, 6, 2, " -0.00"},
      {1.5L, 0, -1, " 1.50000000000000000E+0000"},
      {-1.5e-25L, 30, -1, "    -1.50000000000000000E-0025"},
      {1e40L, 0, 2, " 1.00000000000000000E+0040"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RealToText(row.value, row.width, row.decimals), B(row.text)) << row.text;
  }
}

TEST(TextUtils, TrimTextCutsControlCharactersAndBlanksAtBothEnds) {
  EXPECT_EQ(TrimText(B("\t  a b\t \r\n")), B("a b"));
  // The length is passed because the text begins with a zero byte, which would otherwise end it at
  // once.
  EXPECT_EQ(TrimText(B(std::string("\0\x1F x\x20", 5))), B("x"));
  EXPECT_EQ(TrimText(B("   ")), B(""));
  EXPECT_EQ(TrimText(B("")), B(""));
  EXPECT_EQ(TrimText(B("\xA0x\xA0")), B("\xA0x\xA0"));  // no-break space is above 32
}

// What code page 437 casing does to every byte: the bytes not listed stay as they are.
std::map<int, int> Upper437Changes() {
  std::map<int, int> m;
  for (int c = 'a'; c <= 'z'; ++c) m[c] = c - 32;
  const int table[] = {0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45,
                       0x49, 0x49, 0x49, 0x8E, 0x8F, 0x90, 0x92, 0x92, 0x4F, 0x99,
                       0x4F, 0x55, 0x55, 0x59, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E,
                       0x9F, 0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5, 0x41, 0x4F};
  // The table covers 0x81 to 0xA7 without gaps, so 39 must stay equal to its number of entries.
  // Index 2 belongs to 0x83 and gives 0x41, 'A'; some entries, such as that for 0x8E, map a byte
  // to itself.
  for (int i = 0; i < 39; ++i) m[0x81 + i] = table[i];
  return m;
}

// This is not the reverse of the upper-case map. 0x83 goes up to 'A', but 'A' comes down to 'a',
// so an accent lost on the way up does not return.
std::map<int, int> Lower437Changes() {
  std::map<int, int> m;
  for (int c = 'A'; c <= 'Z'; ++c) m[c] = c + 32;
  m[0x80] = 0x87;  // Ç
  m[0x8E] = 0x84;  // Ä
  m[0x8F] = 0x86;  // Å
  m[0x90] = 0x82;  // É
  m[0x92] = 0x91;  // Æ
  m[0x99] = 0x94;  // Ö
  m[0x9A] = 0x81;  // Ü
  m[0xA5] = 0xA4;  // Ñ
  return m;
}

TEST(TextUtils, UpperCharOverAllBytes) {
  const auto changes = Upper437Changes();
  for (int c = 0; c < 256; ++c) {
    const auto it = changes.find(c);
    EXPECT_EQ(UpperChar(static_cast<uint8_t>(c)), it == changes.end() ? c : it->second) << c;
  }
  EXPECT_EQ(UpperChar(0x82), 0x90);  // é to É
  EXPECT_EQ(UpperChar(0x83), 'A');   // â to A
  EXPECT_EQ(UpperChar(0xE1), 0xE1);  // ß unchanged
}

TEST(TextUtils, LowerCharOverAllBytes) {
  const auto changes = Lower437Changes();
  for (int c = 0; c < 256; ++c) {
    const auto it = changes.find(c);
    EXPECT_EQ(LowerChar(static_cast<uint8_t>(c)), it == changes.end() ? c : it->second) << c;
  }
}

TEST(TextUtils, CaseOfStrings) {
  // Both accented bytes have capitals of their own, 0x90 and 0x80, so the next line can get them
  // back.
  EXPECT_EQ(UpperString(B("Logo.lgo \x82\x87")), B("LOGO.LGO \x90\x80"));
  EXPECT_EQ(LowerString(B("LOGO.LGO \x90\x80")), B("logo.lgo \x82\x87"));
  EXPECT_EQ(UpperString(B("")), B(""));
}

}  // namespace
}  // namespace tav
