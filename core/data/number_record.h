#pragma once
// NumberRecord: a Logo number taken out of its word for computing. A whole number is a
// signed 32-bit value; every other kind holds an 80-bit extended real (x86-64
// `long double`). The kind byte matches the subtype of the number word it came from:
// 1 whole, 2 real, 3 and 4 the special words, which every operation treats as reals.
// The record is plain data, passed by value or by reference, never a heap cell.
//
// Error convention of the number units: a routine that can fail returns an `int` error
// number (0 = none) and leaves its results in reference parameters. The caller moves a
// non-zero number into the error state, or, for kErrorFloatingPoint, jumps to the
// current catch point; nothing here throws.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/codes/error_numbers.h"
#include "platform/byte_string.h"

namespace tav {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "reals are the 80-bit extended format of the x87 unit");

// Error numbers the number routines give.

inline constexpr uint8_t kWholeNumber = 1;
inline constexpr uint8_t kRealNumber = 2;

// The settings that decide how numbers are read and written: the option "decimal" and
// the precision that `setformat` sets. The defaults are those of a fresh start.
struct NumberSettings {
  uint8_t decimalSeparator = '.';
  int numberPrecision = 2;  // 0..20
};

struct NumberRecord {
  uint8_t kind = kWholeNumber;
  int32_t whole = 0;       // kind 1
  long double real = 0.0L;  // every other kind

  static NumberRecord Whole(int32_t value) { return {kWholeNumber, value, 0.0L}; }
  static NumberRecord Real(long double value) { return {kRealNumber, 0, value}; }

  bool IsWhole() const { return kind == kWholeNumber; }
  // The value as an extended real; exact for every whole number.
  long double AsReal() const { return IsWhole() ? static_cast<long double>(whole) : real; }
};

// The byte form of a record: the kind byte, then 10 payload bytes. A whole number fills
// the first 4 of them (little-endian), the rest are 0; a real fills all 10.
inline constexpr size_t kNumberRecordBytes = 11;
std::array<uint8_t, kNumberRecordBytes> PackNumberRecord(const NumberRecord& number);
NumberRecord UnpackNumberRecord(const uint8_t* bytes);

// The stored bytes of a number word: 4 for a whole number, else 10.
ByteString NumberPayload(const NumberRecord& number);
// The record of a number word of `subtype` 1..4 from its stored bytes. Missing bytes
// count as 0, extra ones are ignored.
NumberRecord NumberFromPayload(uint8_t subtype, const uint8_t* bytes, size_t length);

// The 80-bit extended format, low byte first. Encodings the x87 unit refuses as
// operands (an exponent without the explicit integer bit) read as a quiet NaN.
void StoreExtended(long double value, uint8_t* bytes);
long double LoadExtended(const uint8_t* bytes);

}  // namespace tav
