#include "core/data/real48.h"

#include <cmath>

#include "core/data/number_record.h"

namespace tav {

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;

// The parts of a real48: a biased exponent 1..255 (0 for the value 0), the fraction and
// the sign.
struct Real48Parts {
  int exponent = 0;
  uint64_t fraction = 0;
  bool negative = false;
};

int Decompose(long double value, Real48Parts& parts) {
  parts = {};
  if (std::isnan(value) || std::isinf(value)) return kErrorFloatingPoint;
  if (value == 0.0L) return 0;
  const bool negative = std::signbit(value);
  int e = 0;
  // frexpl: |value| = m × 2^e with m in [0.5, 1); so 1.f = 2m and the exponent is e − 1.
  const long double m = std::frexp(std::fabs(value), &e);
  // 40 significant bits, rounded to nearest with ties to even (the unit's mode). rint
  // rounds the same way; unlike nearbyint it does not save and restore the exception
  // flags, and the inexact flag it may raise is no fault.
  auto significand = static_cast<uint64_t>(std::rint(std::ldexp(m, kFractionBits + 1)));
  if (significand == (uint64_t{1} << (kFractionBits + 1))) {
    significand >>= 1;
    ++e;
  }
  const int biased = e - 1 + kBias;
  if (biased > 255) return kErrorFloatingPoint;
  if (biased < 1) return 0;  // too small: the value 0
  parts.exponent = biased;
  parts.fraction = significand & ((uint64_t{1} << kFractionBits) - 1);
  parts.negative = negative;
  return 0;
}

long double Compose(const Real48Parts& parts) {
  if (parts.exponent == 0) return 0.0L;
  const long double significand =
      1.0L + std::ldexp(static_cast<long double>(parts.fraction), -kFractionBits);
  const long double magnitude = std::ldexp(significand, parts.exponent - kBias);
  return parts.negative ? -magnitude : magnitude;
}

}  // namespace

long double Real48Max() {
  Real48Parts parts;
  parts.exponent = 255;
  parts.fraction = (uint64_t{1} << kFractionBits) - 1;
  return Compose(parts);
}

int RoundToReal48(long double value, long double& rounded) {
  Real48Parts parts;
  const int error = Decompose(value, parts);
  rounded = error != 0 ? 0.0L : Compose(parts);
  return error;
}

int PackReal48(long double value, Real48Bytes& bytes) {
  Real48Parts parts;
  const int error = Decompose(value, parts);
  bytes = {};
  if (error != 0 || parts.exponent == 0) return error;
  bytes[0] = static_cast<uint8_t>(parts.exponent);
  uint64_t rest = parts.fraction | (parts.negative ? uint64_t{1} << kFractionBits : 0);
  for (int i = 1; i < 6; ++i) {
    bytes[i] = static_cast<uint8_t>(rest);
    rest >>= 8;
  }
  return 0;
}

long double UnpackReal48(const uint8_t* bytes) {
  uint64_t rest = 0;
  for (int i = 5; i >= 1; --i) rest = (rest << 8) | bytes[i];
  Real48Parts parts;
  parts.exponent = bytes[0];
  parts.fraction = rest & ((uint64_t{1} << kFractionBits) - 1);
  parts.negative = (rest >> kFractionBits) & 1;
  return Compose(parts);
}

long double UnpackReal48(const Real48Bytes& bytes) { return UnpackReal48(bytes.data()); }

}  // namespace tav
