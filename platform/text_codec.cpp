#include "platform/text_codec.h"

#include <QString>
#include <array>

namespace tav {
namespace {

// Code points of the bytes 0x80..0xFF; 0 marks a byte that Windows-1257 leaves undefined.
constexpr std::array<uint16_t, 128> kHighHalf = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0000, 0x2039, 0x0000, 0x00A8, 0x02C7, 0x00B8,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0000, 0x203A, 0x0000, 0x00AF, 0x02DB, 0x0000,
    0x00A0, 0x0000, 0x00A2, 0x00A3, 0x00A4, 0x0000, 0x00A6, 0x00A7,
    0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,
    0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,
    0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,
    0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,
};

// The byte of each code point 0x80..0x17F (Latin-1 and Latin Extended-A, where the
// letters of the Baltic languages lie), 0 for one without a byte; an undefined byte
// stands for the code point of its own value, as CodePointOfByte says. The few code
// points above (quotes, dashes, the euro sign) are looked up in the table itself.
constexpr char32_t kLatinEnd = 0x180;
constexpr std::array<uint8_t, kLatinEnd - 0x80> kByteOfLatin = [] {
  std::array<uint8_t, kLatinEnd - 0x80> bytes{};
  // Downwards, so that the lowest byte of a code point is the one kept.
  for (int i = 127; i >= 0; --i) {
    const char32_t defined = kHighHalf[static_cast<size_t>(i)];
    const char32_t cp = defined != 0 ? defined : static_cast<char32_t>(0x80 + i);
    if (cp < kLatinEnd) bytes[cp - 0x80] = static_cast<uint8_t>(0x80 + i);
  }
  return bytes;
}();

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `i`; a malformed byte decodes as U+FFFD and is skipped.
// Only the shortest form of a code point is valid: an overlong form would let "\xC0\xAF"
// pass for "/" or "\xC0\x80" for NUL in names and paths. So C0, C1 and F5 to FF never
// begin a sequence, and surrogates and code points beyond U+10FFFF are refused too.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  static constexpr char32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
  auto b0 = static_cast<uint8_t>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF5 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  if (cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

}  // namespace

char32_t DefinedCodePointOfByte(uint8_t byte) { return byte < 0x80 ? byte : kHighHalf[byte - 0x80]; }

char32_t CodePointOfByte(uint8_t byte) {
  if (byte < 0x80) return byte;
  uint16_t cp = kHighHalf[byte - 0x80];
  return cp ? cp : byte;
}

bool ByteOfCodePoint(char32_t cp, uint8_t* byte) {
  if (cp < 0x80) {
    *byte = static_cast<uint8_t>(cp);
    return true;
  }
  if (cp < kLatinEnd) {
    *byte = kByteOfLatin[cp - 0x80];
    return *byte != 0;
  }
  for (int i = 0; i < 128; ++i) {
    if (CodePointOfByte(static_cast<uint8_t>(0x80 + i)) == cp) {
      *byte = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  }
  return false;
}

std::string ToUtf8(const ByteString& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) AppendUtf8(out, CodePointOfByte(text[i]));
  return out;
}

ByteString FromUtf8(std::string_view utf8, uint8_t missing, bool* lossless) {
  ByteString out;
  out.reserve(utf8.size());
  bool all = true;
  for (size_t i = 0; i < utf8.size();) {
    // A run of ASCII is the same bytes in both encodings: copied whole.
    size_t end = i;
    while (end < utf8.size() && static_cast<uint8_t>(utf8[end]) < 0x80) ++end;
    if (end > i) {
      out.append(reinterpret_cast<const uint8_t*>(utf8.data() + i), end - i);
      i = end;
      continue;
    }
    uint8_t b;
    if (ByteOfCodePoint(NextCodePoint(utf8, i), &b)) {
      out.push_back(b);
    } else {
      out.push_back(missing);
      all = false;
    }
  }
  if (lossless) *lossless = all;
  return out;
}

QString ToQString(const ByteString& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (size_t i = 0; i < text.size(); ++i) out.append(QChar(static_cast<char16_t>(CodePointOfByte(text[i]))));
  return out;
}

ByteString FromQString(const QString& text, uint8_t missing, bool* lossless) {
  return FromUtf8(text.toStdString(), missing, lossless);
}

}  // namespace tav
