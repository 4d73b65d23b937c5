#pragma once
// Writing numbers as text. Whole numbers are their decimal digits. A real goes through
// the conversion of the run time, which first rounds the value to 18 significant decimal
// digits (to nearest) and then rounds that digit string half up at the last place asked
// for; places beyond the 18 significant digits are "0". On top of that the program
// writes its own short forms: no trailing zeros, no point left last, exponents such as
// 1e40 and 1.5e-25, and the decimal separator in place of the point.
//
// Every text here is at most 255 characters; the longest is well below that.

#include "core/data/number_record.h"
#include "platform/byte_string.h"

namespace tav {

// The text of a number word. `formatted` writes reals with settings.numberPrecision
// decimals, otherwise with 18; whole numbers ignore both settings.
ByteString NumberToText(const NumberRecord& number, bool formatted, const NumberSettings& settings);

// The conversion's own forms, before the program shortens them:
// fixed, "-" for a negative value and no leading blank, `decimals` places after the point
// (no point for 0 decimals); a magnitude of 1e36 or more is written as
// RealScientificText(value, 17) instead.
ByteString RealFixedText(long double value, int decimals);
// Scientific, a blank or "-", one digit, "." and `decimals` places, "E", the exponent's
// sign and four digits: " 1.50000000000000E-0025". `decimals` is 0..17; with 0 there is
// no point.
ByteString RealScientificText(long double value, int decimals);
// NAN, INF or -INF for the values that are not finite; empty for the others.
ByteString NonFiniteText(long double value);

}  // namespace tav
