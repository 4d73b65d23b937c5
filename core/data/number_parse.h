#pragma once
// Reading numbers from text. There are two syntaxes, and they differ on purpose:
//
// - The strict number syntax decides whether a word in an instruction is a number
//   literal. It accepts only signs, digits, one point (or the decimal separator) and an
//   exponent: 12, -1.5, .5, 1., 1e-3; not -.5, 1e, $FF or the empty word.
// - The conversion that arithmetic uses is looser: first the whole-number form (leading
//   blanks, a sign, decimal digits or "$" and hexadecimal digits, within 32 bits), then
//   the real form (leading blanks, sign, digits, point, digits, and an exponent written
//   in the whole-number form, so 1e$A is 1e10). So -.5 and $FF convert although they
//   are no literals.
//
// Positions in failures are 1-based, as the text utilities report them: the offending
// character, or the length + 1 when the text ended too early.

#include <cstddef>
#include <cstdint>

#include "core/data/number_record.h"
#include "platform/byte_string.h"

namespace tav {

// The strict syntax over the bytes of a word (no length limit; the caller walks the
// word). `separator` counts as a decimal point beside ".".
bool IsNumberBytes(const uint8_t* bytes, size_t length, uint8_t separator);
// The same for a string; only its first 255 characters are looked at.
bool IsNumberText(const ByteString& text, uint8_t separator);

struct ParseResult {
  bool ok = false;
  size_t errorPosition = 0;  // 1-based, when !ok
};

// The whole-number form; the text must be consumed entirely.
ParseResult ReadWholeNumber(const uint8_t* bytes, size_t length, int32_t& value);
// The real form with "." as the point. An exponent outside -4998..4998 or a value too
// large for the extended format fails (position length + 1); an underflow gives a tiny
// value or 0.
ParseResult ReadRealNumber(const uint8_t* bytes, size_t length, long double& value);

// The conversion of a text word for arithmetic: at most its first 255 characters, the
// whole-number form, then the first `separator` turned into "." and the real form.
// False for the empty text, for "." and for anything that is no number; sets no error.
bool TextToNumber(const ByteString& text, uint8_t separator, NumberRecord& number);
bool TextToNumber(const uint8_t* bytes, size_t length, uint8_t separator, NumberRecord& number);

}  // namespace tav
