#pragma once
// Letter case of words: the upper and lower casing of the Windows-1257 code page, in
// which the interpreter keeps every word. A to Z and a to z, and the Baltic and Western
// letters of the upper half (ą/Ą … ž/Ž at 0xE0–0xFE/0xC0–0xDE, ø/Ø, ŗ/Ŗ, æ/Æ at
// 0xB8/0xA8, 0xBA/0xAA, 0xBF/0xAF) change case; ß, µ, ÷/× and everything else stay.
// The pairs are exact inverses: AnsiLowerChar(AnsiUpperChar(c)) == c for every small
// letter and the other way round.
//
// The code page 437 tables of the text utilities are another thing: they serve only the
// plain strings that those utilities handle (text_utils.h).

#include <cstdint>

namespace tav {

uint8_t AnsiUpperChar(uint8_t c);
uint8_t AnsiLowerChar(uint8_t c);

// The character as word comparisons see it: upper-cased when case folding is on (the
// setting `DataOptions.CaseFolding` is 1), else unchanged.
uint8_t FoldChar(uint8_t c, bool caseFolding);

}  // namespace tav
