/*
 * Sends every case change to the code page 1257 letter functions, one byte at a time.
 */
#include "core/data/char_case.h"

#include "platform/letter_case.h"

namespace tav {

uint8_t AnsiUpperChar(uint8_t c) { return UpperLetter1257(c); }
uint8_t AnsiLowerChar(uint8_t c) { return LowerLetter1257(c); }

uint8_t FoldChar(uint8_t c, bool caseFolding) { return caseFolding ? UpperLetter1257(c) : c; }

}  // namespace tav
