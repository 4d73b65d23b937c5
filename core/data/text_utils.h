#pragma once
// Conversions between plain strings and numbers, trimming, hexadecimal text and the
// code page 437 letter case, for the places that handle strings rather than Logo words:
// file names, dialog fields, settings and dumps. Strings are at most 255 characters;
// the conversions to numbers read a longer input as its first 255.
//
// The whole-number and real forms are those of number_parse.h, with "." as the point
// whatever the decimal separator is.

#include <cstdint>

#include "platform/byte_string.h"

namespace tav {

// Four and eight upper-case hexadecimal digits, high digit first.
ByteString WordToHex(uint16_t value);
ByteString LongToHex(uint32_t value);

// Trailing blanks (code 32) cut, then the whole-number form. On success the low 16 bits
// of the value; on failure false, and `value` is the 1-based position of the offending
// character.
bool TextToInt(const ByteString& text, int16_t& value);
// Trailing blanks cut, then the real form. On failure false, and `value` is the position
// of the offending character.
bool TextToReal(const ByteString& text, long double& value);

// Decimal, "-" for negatives, no padding.
ByteString IntToText(int32_t value);
// The conversion's fixed form with `decimals` places (decimals ≥ 0), or its scientific
// form with 17 decimals (decimals < 0), padded on the left with blanks to `width`.
ByteString RealToText(long double value, int width, int decimals);

// Without the characters of code 32 or below at either end.
ByteString TrimText(const ByteString& text);

// Letter case of code page 437: a–z and A–Z by the offset 32, the accented letters
// 0x81..0xA7 (upper) and 0x80..0xA5 (lower) by the program's own tables, which turn
// letters without a capital form into the plain capital; every other byte unchanged.
uint8_t UpperChar(uint8_t c);
uint8_t LowerChar(uint8_t c);
ByteString UpperString(const ByteString& text);
ByteString LowerString(const ByteString& text);

// The characters that end a word where a user edits text (the line editor and the
// editors' word-wise moves, double clicks and colouring): NUL, blank, the double quote
// and ( ) * + - / ; < = > [ ] ~. Letters, digits, ":", ".", "," and every byte above 127
// belong to words.
bool IsWordDelimiter(uint8_t c);

}  // namespace tav
