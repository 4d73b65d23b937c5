#pragma once
// The 6-byte real of the turtle records and of dialog transfer buffers. Byte 0 is the
// exponent biased by 129, and 0 there means the value 0 whatever the other bytes hold;
// bytes 1..5 read as a 40-bit little-endian number hold the 39-bit fraction below an
// implicit leading 1 in bits 0..38 and the sign in bit 39:
//   value = ±1.fraction × 2^(exponent − 129).
// So the magnitudes run from 2^-128 (about 2.9e-39) to just below 2^127 (about 1.7e38)
// with 40 significant bits (about 12 decimal digits).
//
// Converting into the format rounds to the nearest value (ties to even). A magnitude too
// large, an infinity or a NaN is a floating-point fault (kErrorFloatingPoint); a
// magnitude too small becomes 0, which is no fault.

#include <array>
#include <cstdint>

namespace tav {

using Real48Bytes = std::array<uint8_t, 6>;

// The largest magnitude the format holds: (2 − 2^-39) × 2^126.
long double Real48Max();

// `value` rounded to the nearest 6-byte real, still as an extended real.
[[nodiscard]] int RoundToReal48(long double value, long double& rounded);

[[nodiscard]] int PackReal48(long double value, Real48Bytes& bytes);
long double UnpackReal48(const Real48Bytes& bytes);
long double UnpackReal48(const uint8_t* bytes);

}  // namespace tav
