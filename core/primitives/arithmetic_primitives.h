#pragma once
// The arithmetic, mathematical, ordering and random primitives of the data group, with
// the infix operators under their own codes. Inputs are numbers in any word form, taken
// with the conversion for arithmetic; a pair, a list of exactly two numbers, is a
// vector: most operations act on it componentwise, some have a vector meaning of their
// own (the dot product, a turn, a length). Results are new number words, except that
// `int`, `round` and `abs` answer a whole or non-negative input itself.
//
// Errors: 4098 an input that is no number, 4354 and 3074 a bad pair, 14 division by
// zero, 27 a real too large for a whole number, 2050 a word or list where an ordering
// needs the other, the domain errors of `sqrt`, `ln` and `tan`; overflow and invalid
// operations are floating-point faults, which jump to the catch point with error 28.

#include <span>

#include "core/primitives/data_primitive_entry.h"

namespace tav {

// Degrees to radians as the trigonometric primitives have always converted them.
inline constexpr long double kRadiansPerDegree = 0.01745329252L;

std::span<const DataPrimitiveEntry> ArithmeticPrimitiveTable();

}  // namespace tav
