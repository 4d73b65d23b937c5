#pragma once
// Letter case of Windows-1257, the program's code page: A to Z and a to z, and the
// Baltic and Western letters of the upper half (ą/Ą … ž/Ž at 0xE0–0xFE/0xC0–0xDE, ø/Ø,
// ŗ/Ŗ, æ/Æ at 0xB8/0xA8, 0xBA/0xAA, 0xBF/0xAF) change case; ß, µ, ÷/× and everything
// else stay. The pairs are exact inverses. The one table for words, names and paths.

#include <cstdint>

namespace tav {

uint8_t UpperLetter1257(uint8_t c);
uint8_t LowerLetter1257(uint8_t c);

}  // namespace tav
