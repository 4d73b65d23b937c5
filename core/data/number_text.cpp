/*
 * Writes numbers as decimal text. A real is first reduced to 18 significant digits and an
 * exponent; the fixed and scientific writers take their digits from that and round them once more
 * by hand, so the second rounding sees decimal digits and not the binary value. NumberToText picks
 * the form, strips and shortens it, and puts in the decimal separator near the end, because the
 * earlier steps look for a point.
 */
#include "core/data/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tav {

namespace {

constexpr int kSignificant = 18;

// A finite value rounded to 18 significant digits: ±d0.d1…d17 × 10^exponent.
struct Decimal18 {
  bool negative = false;
  char digits[kSignificant] = {};
  int exponent = 0;
};

// The value must be finite, as the parsing relies on fixed positions in the text. 1234.5 gives the
// digits 12345 followed by zeros, and exponent 3.
Decimal18 ToDecimal18(long double value) {
  // to_chars rounds correctly to nearest and does not depend on the locale.
  char buffer[64];  // "-d.17 digits e-dddd" and a terminator
  // One byte is held back for the terminator that strtol needs, since to_chars writes none.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific,
                    kSignificant - 1);
  Decimal18 d;
  const char* p = buffer;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  d.digits[0] = *p++;
  ++p;  // the point
  for (int k = 1; k < kSignificant; ++k) d.digits[k] = *p++;
  ++p;  // the 'e'
  *result.ptr = '\0';
  d.exponent = static_cast<int>(std::strtol(p, nullptr, 10));
  return d;
}

// The digit of `d` at decimal place q (10^q); 0 outside the 18 significant ones.
int DigitAtPlace(const Decimal18& d, int q) {
  // For 1234.5 with exponent 3, place 0 is index 3, the digit 4, and place -1 is index 4, the
  // digit 5.
  const int k = d.exponent - q;
  return k >= 0 && k < kSignificant ? d.digits[k] - '0' : 0;
}

// Adds one at the last digit of a digit string held most significant first; true when
// the carry ran out of the front.
bool IncrementDigits(std::vector<int>& digits) {
  // 1 9 9 becomes 2 0 0 and returns false; 9 9 becomes 0 0 and returns true, and the caller must
  // put the 1 in front.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] < 9) {
      ++digits[i];
      return false;
    }
    digits[i] = 0;
  }
  return true;
}

void AppendExponent(ByteString& text, int exponent) {
  text.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = std::abs(exponent);
  char four[5];
  // The remainder keeps the number to four digits, which with the terminator fill the buffer.
  std::snprintf(four, sizeof four, "%04d", magnitude % 10000);
  text.appendAscii(four);
}

// The program's short form of a scientific text: " 1.50000E-0025" becomes "1.5e-25".
ByteString ShortScientific(const ByteString& text) {
  std::string s = text.bytes();
  // The text must contain an 'E'; the caller tests for it first.
  const size_t e = s.find('E');
  std::string mantissa = s.substr(0, e);
  std::string exponent = s.substr(e + 1);
  while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  // Stripping the zeros of 1.00000 leaves a bare point, which goes as well.
  if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  const size_t first = mantissa.find_first_not_of(' ');
  mantissa = first == std::string::npos ? std::string() : mantissa.substr(first);
  std::string sign;
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
    if (exponent[0] == '-') sign = "-";
    exponent.erase(0, 1);
  }
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return ByteString(mantissa + "e" + sign + exponent);
}

bool Contains(const ByteString& text, uint8_t c) {
  return text.view().find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

ByteString NonFiniteText(long double value) {
  if (std::isnan(value)) return ByteString::Ascii("NAN");
  if (std::isinf(value)) return ByteString::Ascii(value < 0 ? "-INF" : "INF");
  return ByteString();
}

ByteString RealScientificText(long double value, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (decimals < 0) decimals = 0;
  // Only 18 digits exist, one of them before the point.
  if (decimals > kSignificant - 1) decimals = kSignificant - 1;
  const Decimal18 d = ToDecimal18(value);
  const int keep = decimals + 1;
  std::vector<int> digits;
  for (int k = 0; k < keep; ++k) digits.push_back(d.digits[k] - '0');
  int exponent = d.exponent;
  // The next digit alone decides, whatever the sign. 9.996 with 2 decimals keeps 9 9 9, sees 6 and
  // carries out, giving " 1.00E+0001".
  if (keep < kSignificant && d.digits[keep] >= '5' && IncrementDigits(digits)) {
    // 9.99… rounded up to 10.0…: one digit more in front, one place up.
    digits.insert(digits.begin(), 1);
    digits.pop_back();
    ++exponent;
  }
  ByteString text;
  text.push_back(d.negative ? '-' : ' ');
  text.push_back(static_cast<uint8_t>('0' + digits[0]));
  if (decimals > 0) {
    text.push_back('.');
    for (int k = 1; k < keep; ++k) text.push_back(static_cast<uint8_t>('0' + digits[k]));
  }
  text.push_back('E');
  AppendExponent(text, exponent);
  return text;
}

ByteString RealFixedText(long double value, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (std::fabs(value) >= 1e36L) return RealScientificText(value, kSignificant - 1);
  if (decimals < 0) decimals = 0;
  const Decimal18 d = ToDecimal18(value);
  // Places from the highest integer place (at least 10^0) down to 10^-decimals.
  const int top = d.exponent > 0 ? d.exponent : 0;
  std::vector<int> digits;
  for (int q = top; q >= -decimals; --q) digits.push_back(DigitAtPlace(d, q));
  // The first place left out decides: 2.345 with 2 decimals sees the 5 and becomes 2.35.
  if (DigitAtPlace(d, -decimals - 1) >= 5 && IncrementDigits(digits)) {
    digits.insert(digits.begin(), 1);
  }
  // Counted after a possible carry, so the new front digit falls before the point: 9.99 with 1
  // decimal holds 1 0 0 and is written 10.0.
  const size_t integerDigits = digits.size() - static_cast<size_t>(decimals);
  size_t start = 0;
  while (start + 1 < integerDigits && digits[start] == 0) ++start;
  ByteString text;
  // The sign is that of the value before rounding, so -0.001 with 2 decimals gives -0.00.
  if (d.negative) text.push_back('-');
  for (size_t i = start; i < integerDigits; ++i) text.push_back(static_cast<uint8_t>('0' + digits[i]));
  if (decimals > 0) {
    text.push_back('.');
    for (size_t i = integerDigits; i < digits.size(); ++i) {
      text.push_back(static_cast<uint8_t>('0' + digits[i]));
    }
  }
  return text;
}

ByteString NumberToText(const NumberRecord& number, bool formatted, const NumberSettings& settings) {
  if (number.IsWhole()) return ByteString(std::to_string(number.whole));
  const long double value = number.real;
  if (!std::isfinite(value)) return NonFiniteText(value);
  int decimals = formatted ? settings.numberPrecision : kSignificant;
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  ByteString text = RealFixedText(value, decimals);
  if (!Contains(text, 'E')) {
    // Without this test a text with no decimals would lose zeros that count, and 100 would become
    // 1.
    if (Contains(text, '.')) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    const bool zeroText = text == ByteString::Ascii("0") || text == ByteString::Ascii("-0");
    // A nonzero value too small for 18 decimals would read as zero, so the unformatted text turns
    // to scientific: 1.5e-25 instead of 0. Formatted text keeps the 0.
    if (zeroText && value != 0.0L && !formatted) text = RealScientificText(value, 14);
  }
  if (Contains(text, 'E')) text = ShortScientific(text);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') {
      text.at(i) = settings.decimalSeparator;
      break;
    }
  }
  // Negative zero, and a small negative value rounded away by the format, are written without the
  // sign.
  if (text == ByteString::Ascii("-0")) text = ByteString::Ascii("0");
  return text;
}

}  // namespace tav
