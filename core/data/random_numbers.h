#pragma once
// The random generator of `random`, `pick` and `shuffle`: a 32-bit linear congruence,
//   seed := seed × 134775813 + 1 (modulo 2^32),
// whose result for a range n is (new seed × n) div 2^32. The seed is 0 when the program
// starts, so every run produces the same numbers until `randomize` reseeds from the time
// of day. Every draw steps the seed, also a draw below 0 or 1.

#include <cstdint>

namespace tav {

// A whole number from 0 to n − 1; 0 for n = 0.
uint32_t RandomBelow(uint32_t n);

// The seed `randomize` takes from a time of day: the low half holds hour × 256 + minute,
// the high half second × 256 + hundredths.
uint32_t SeedFromTimeOfDay(int hour, int minute, int second, int hundredths);
// Reseeds from the local time of day.
void Randomize();

uint32_t RandomSeed();
void SetRandomSeed(uint32_t seed);

}  // namespace tav
