#pragma once
// Conversion between the program's code page (Windows-1257) and Unicode. Every byte maps
// to one code point: the twelve bytes that Windows-1257 leaves undefined map to the C1
// control of the same number, so any byte string survives the round trip.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_string.h"

class QString;

namespace tav {

char32_t CodePointOfByte(uint8_t byte);
// The character of a byte of the upper half, 0 for the bytes Windows-1257 leaves undefined.
char32_t DefinedCodePointOfByte(uint8_t byte);
// The byte for a code point, or false when Windows-1257 has no such character.
bool ByteOfCodePoint(char32_t cp, uint8_t* byte);

std::string ToUtf8(const ByteString& text);
// Characters that Windows-1257 lacks become `missing`; `lossless` tells whether any did.
ByteString FromUtf8(std::string_view utf8, uint8_t missing = '?', bool* lossless = nullptr);

QString ToQString(const ByteString& text);
ByteString FromQString(const QString& text, uint8_t missing = '?', bool* lossless = nullptr);

}  // namespace tav
