#pragma once
// LogFont: a font as the program asks for one, the logical font description of the
// system the program was made for: height (negative: the character height, positive: the
// cell height, 0: the default), width, angles in tenths of a degree, weight (400 normal,
// 700 bold), style bytes, the character set, the pitch and family byte and a face name
// of at most 31 characters. Character sets are the system's numbers; the code page of a
// set says which characters a font must carry to support it.

#include <cstdint>
#include <string>

#include "platform/byte_string.h"

namespace tav {

inline constexpr uint8_t kAnsiCharset = 0;
inline constexpr uint8_t kDefaultCharset = 1;
inline constexpr uint8_t kSymbolCharset = 2;
inline constexpr uint8_t kRussianCharset = 204;
inline constexpr uint8_t kEastEuropeCharset = 238;
inline constexpr uint8_t kBalticCharset = 186;

// Pitch in the low bits, family in the high ones.
inline constexpr uint8_t kDefaultPitch = 0;
inline constexpr uint8_t kFixedPitch = 1;
inline constexpr uint8_t kVariablePitch = 2;
inline constexpr uint8_t kFamilyRoman = 0x10;
inline constexpr uint8_t kFamilySwiss = 0x20;
inline constexpr uint8_t kFamilyModern = 0x30;

inline constexpr int kFaceNameLength = 31;
inline constexpr int kBoldWeight = 700;

struct LogFont {
  int16_t height = 0;
  int16_t width = 0;
  int16_t escapement = 0;
  int16_t orientation = 0;
  int16_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = kAnsiCharset;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = kDefaultPitch;
  ByteString faceName;
  friend bool operator==(const LogFont&, const LogFont&) = default;
};

// The Windows code page whose characters a character set stands for: 1257 for 186, 1250
// for 238, 1251 for 204, 1252 for 0; 0 for a set we know no code page of.
int CodePageOfCharset(uint8_t charset);
// The printable characters of such a code page (blank to tilde and the defined
// characters of its upper half), in byte order; empty for another code page.
std::u32string CodePageCharacters(int codePage);

}  // namespace tav
