/*
 * Answers whether the bytes of a word spell a number literal, and converts them to a value. The
 * strict check walks a small state machine and computes nothing. The conversion tries the
 * whole-number reader first and falls back to the real reader, which rebuilds the text in a plain
 * form for strtold and calls the whole-number reader again for the exponent. Results reach the
 * caller's variables only on success, so a failed first attempt leaves nothing behind for the
 * second.
 */
#include "core/data/number_parse.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tav {

namespace {

constexpr size_t kMaxText = 255;
constexpr int kFail = -1;

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

int HexDigitValue(uint8_t c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The strict syntax as a table: states 0..7, columns sign, digit, point, exponent letter.
// The accepting states are 5 (whole digits), 6 (fraction digits), 7 (exponent digits).
constexpr int kStrictMachine[8][4] = {
    {1, 5, 2, kFail},          // 0 start
    {kFail, 5, kFail, kFail},  // 1 after a sign
    {kFail, 6, kFail, kFail},  // 2 after a leading point
    {4, 7, kFail, kFail},      // 3 after the exponent letter
    {kFail, 7, kFail, kFail},  // 4 after the exponent sign
    {kFail, 5, 6, 3},          // 5 whole digits
    {kFail, 6, kFail, 3},      // 6 fraction digits
    {kFail, 7, kFail, kFail},  // 7 exponent digits
};

// Signs and digits are tested before the separator, so they keep their meaning whatever separator
// is set.
int StrictColumn(uint8_t c, uint8_t separator) {
  if (c == '+' || c == '-') return 0;
  if (IsDigit(c)) return 1;
  if (c == '.' || c == separator) return 2;
  if (c == 'e' || c == 'E') return 3;
  return kFail;
}

ParseResult Ok() { return {true, 0}; }
ParseResult FailAt(size_t index) { return {false, index + 1}; }

// strtold of the program's own canonical text; the C locale keeps "." the point whatever
// locale the application has set.
long double CanonicalToReal(const std::string& canonical, bool& overflow) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  // strtold_l sets errno only when something goes wrong, so an old ERANGE would otherwise be taken
  // for this call's.
  errno = 0;
  const long double value = strtold_l(canonical.c_str(), nullptr, cLocale);
  // ERANGE can also report an underflow; only an infinite result is an overflow.
  overflow = errno == ERANGE && std::isinf(value);
  return value;
}

}  // namespace

bool IsNumberBytes(const uint8_t* bytes, size_t length, uint8_t separator) {
  int state = 0;
  for (size_t i = 0; i < length; ++i) {
    const int column = StrictColumn(bytes[i], separator);
    if (column == kFail) return false;
    // For 1e-3 the states run 0, 5, 3, 4, 7 and the word is accepted; -.5 fails at the point,
    // because state 1 takes nothing but a digit.
    state = kStrictMachine[state][column];
    if (state == kFail) return false;
  }
  // The empty word is still in state 0, and 1e ends in state 3, so both are refused. 1. ends in
  // state 6 and passes without fraction digits.
  return state >= 5;
}

bool IsNumberText(const ByteString& text, uint8_t separator) {
  return IsNumberBytes(text.data(), text.size() < kMaxText ? text.size() : kMaxText, separator);
}

ParseResult ReadWholeNumber(const uint8_t* bytes, size_t length, int32_t& value) {
  size_t i = 0;
  while (i < length && bytes[i] == ' ') ++i;
  bool negative = false;
  if (i < length && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
  if (i < length && bytes[i] == '$') {
    ++i;
    // A "$" with no digit after it fails at length + 1.
    if (i == length) return FailAt(i);
    uint64_t v = 0;
    for (; i < length; ++i) {
      const int d = HexDigitValue(bytes[i]);
      if (d < 0) return FailAt(i);
      v = v * 16 + static_cast<uint64_t>(d);
      // Testing after each digit keeps v within 32 bits before the next step, so the 64-bit
      // product cannot overflow however long the text is.
      if (v > 0xFFFFFFFFu) return FailAt(i);
    }
    // Two's complement: $FFFFFFFF is -1, and a sign negates the 32-bit value.
    const auto bits = static_cast<uint32_t>(v);
    // The subtraction is unsigned because it must wrap: -$1 gives -1, -$FFFFFFFF gives 1, and
    // -$80000000 stays -2147483648.
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return Ok();
  }
  // Reached by an empty text, by blanks alone and by a lone sign.
  if (i == length) return FailAt(i);
  const uint64_t limit = negative ? 2147483648u : 2147483647u;
  uint64_t v = 0;
  for (; i < length; ++i) {
    if (!IsDigit(bytes[i])) return FailAt(i);
    v = v * 10 + (bytes[i] - '0');
    // The position is that of the digit that passes the limit: 2147483648 without a minus fails at
    // 10.
    if (v > limit) return FailAt(i);
  }
  // Negated in 64 bits, since 2147483648 has no positive 32-bit form.
  value = static_cast<int32_t>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
  return Ok();
}

ParseResult ReadRealNumber(const uint8_t* bytes, size_t length, long double& value) {
  size_t i = 0;
  while (i < length && bytes[i] == ' ') ++i;
  std::string canonical;
  if (i < length && (bytes[i] == '+' || bytes[i] == '-')) {
    if (bytes[i] == '-') canonical += '-';
    ++i;
  }
  // Counts digits on both sides of the point, so that 5. and .5 both count as having some.
  size_t digits = 0;
  std::string mantissa;
  for (; i < length && IsDigit(bytes[i]); ++i, ++digits) mantissa += static_cast<char>(bytes[i]);
  bool point = false;
  if (i < length && bytes[i] == '.') {
    point = true;
    mantissa += '.';
    ++i;
    for (; i < length && IsDigit(bytes[i]); ++i, ++digits) mantissa += static_cast<char>(bytes[i]);
  }
  if (digits == 0 && !point) return FailAt(i);
  // A point without digits ("." or "-.") reads as zero.
  canonical += digits == 0 ? std::string("0") : mantissa;
  if (i < length && (bytes[i] == 'e' || bytes[i] == 'E')) {
    ++i;
    int32_t exponent = 0;
    const ParseResult e = ReadWholeNumber(bytes + i, length - i, exponent);
    // The inner position counts from the byte after the exponent letter, so i is added: 1e gives 2
    // + 1 = 3, the length + 1.
    if (!e.ok) return {false, i + e.errorPosition};
    if (exponent <= -4999 || exponent >= 4999) return FailAt(length);
    canonical += 'e';
    // Written out again in decimal, because strtold would not understand an exponent such as $A.
    canonical += std::to_string(exponent);
    i = length;
  }
  if (i < length) return FailAt(i);
  bool overflow = false;
  const long double v = CanonicalToReal(canonical, overflow);
  if (overflow) return FailAt(length);
  value = v;
  return Ok();
}

bool TextToNumber(const uint8_t* bytes, size_t length, uint8_t separator, NumberRecord& number) {
  if (length > kMaxText) length = kMaxText;
  if (length == 0) return false;
  int32_t whole = 0;
  // The order decides the kind: 12 becomes whole, while 3000000000 exceeds the whole-number limit
  // and is then read as a real.
  if (ReadWholeNumber(bytes, length, whole).ok) {
    number = NumberRecord::Whole(whole);
    return true;
  }
  ByteString text(bytes, length);
  // Only the first separator is changed. With a comma set, 1,5 reads as 1.5, while 1,5,2 fails at
  // the second comma.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      text.at(i) = '.';
      break;
    }
  }
  // The real reader would take a lone point as zero. The test comes after the replacement, so a
  // lone separator is refused too.
  if (text.size() == 1 && text[0] == '.') return false;
  long double real = 0.0L;
  if (!ReadRealNumber(text.data(), text.size(), real).ok) return false;
  number = NumberRecord::Real(real);
  return true;
}

bool TextToNumber(const ByteString& text, uint8_t separator, NumberRecord& number) {
  return TextToNumber(text.data(), text.size(), separator, number);
}

}  // namespace tav
