#include "core/data/text_utils.h"

#include <array>
#include <string>

#include "core/data/number_parse.h"
#include "core/data/number_text.h"

namespace tav {

namespace {

constexpr size_t kMaxText = 255;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Upper case of 0x81..0xA7, one entry per code in turn.
constexpr std::array<uint8_t, 0xA7 - 0x81 + 1> kUpper437 = {
    0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49,
    0x8E, 0x8F, 0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99, 0x9A,
    0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5, 0x41, 0x4F};

// Lower case of 0x80..0xA5.
constexpr std::array<uint8_t, 0xA5 - 0x80 + 1> kLower437 = {
    0x87, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C,
    0x8D, 0x84, 0x86, 0x82, 0x91, 0x91, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x94,
    0x81, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA4};

// The string's first 255 characters without its trailing blanks.
ByteString CutTrailingBlanks(const ByteString& text) {
  size_t n = text.size() < kMaxText ? text.size() : kMaxText;
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

}  // namespace

ByteString WordToHex(uint16_t value) {
  ByteString text;
  for (int shift = 12; shift >= 0; shift -= 4) text.push_back(kHexDigits[(value >> shift) & 0xF]);
  return text;
}

ByteString LongToHex(uint32_t value) {
  return WordToHex(static_cast<uint16_t>(value >> 16)) + WordToHex(static_cast<uint16_t>(value));
}

bool TextToInt(const ByteString& text, int16_t& value) {
  const ByteString cut = CutTrailingBlanks(text);
  int32_t whole = 0;
  const ParseResult result = ReadWholeNumber(cut.data(), cut.size(), whole);
  if (!result.ok) {
    value = static_cast<int16_t>(result.errorPosition);
    return false;
  }
  value = static_cast<int16_t>(static_cast<uint16_t>(whole));
  return true;
}

bool TextToReal(const ByteString& text, long double& value) {
  const ByteString cut = CutTrailingBlanks(text);
  long double real = 0.0L;
  const ParseResult result = ReadRealNumber(cut.data(), cut.size(), real);
  value = result.ok ? real : static_cast<long double>(result.errorPosition);
  return result.ok;
}

ByteString IntToText(int32_t value) { return ByteString(std::to_string(value)); }

ByteString RealToText(long double value, int width, int decimals) {
  ByteString digits = decimals >= 0 ? RealFixedText(value, decimals) : RealScientificText(value, 17);
  if (width > static_cast<int>(kMaxText)) width = static_cast<int>(kMaxText);
  ByteString text;
  while (static_cast<int>(text.size() + digits.size()) < width) text.push_back(' ');
  return text + digits;
}

ByteString TrimText(const ByteString& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] <= 32) ++begin;
  while (end > begin && text[end - 1] <= 32) --end;
  return text.substr(begin, end - begin);
}

uint8_t UpperChar(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  if (c >= 0x81 && c <= 0xA7) return kUpper437[c - 0x81];
  return c;
}

uint8_t LowerChar(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c >= 0x80 && c <= 0xA5) return kLower437[c - 0x80];
  return c;
}

ByteString UpperString(const ByteString& text) {
  ByteString result = text;
  for (size_t i = 0; i < result.size(); ++i) result.at(i) = UpperChar(result[i]);
  return result;
}

ByteString LowerString(const ByteString& text) {
  ByteString result = text;
  for (size_t i = 0; i < result.size(); ++i) result.at(i) = LowerChar(result[i]);
  return result;
}

bool IsWordDelimiter(uint8_t c) {
  switch (c) {
    case 0: case ' ': case '"': case '(': case ')': case '*': case '+': case '-': case '/':
    case ';': case '<': case '=': case '>': case '[': case ']': case '~':
      return true;
    default:
      return false;
  }
}

}  // namespace tav
