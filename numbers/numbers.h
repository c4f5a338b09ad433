#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numbers {

// Rounds to 5 decimal places: x * 100000 in long double, to nearest with ties
// to even, times the long double nearest to 0.00001.
long double round5(long double x);

// True for a non-empty text made only of the digits 0-9, ',', '.' and ';'.
bool CheckString(std::string_view str);

// Locale-style conversion with the given decimal separator (',' or '.'):
// optional blanks, optional sign, digits with at most one separator (at least
// one digit), optional exponent, optional blanks; correctly rounded, below the
// normal range too (subnormal values, and zero of the text's sign for a text
// below half the smallest subnormal). A value beyond the largest long double
// and anything else throws PlatformError("'TEXT' is not a valid floating point value").
long double textToNumber(std::string_view text, char decimalSeparator);

// The value of `text` as textToNumber reads it, or nothing where it throws:
// for the inputs whose unreadable text means "not given".
std::optional<long double> numberIn(std::string_view text, char decimalSeparator);

// General format: at most 15 significant digits, no trailing zeros, fixed
// notation for magnitudes from 0.00001 with at most 15 integer digits,
// scientific otherwise ("1,5E-6", "1E20"); zero of either sign is "0".
std::string numberToText(long double value, char decimalSeparator);

// Rounds to the nearest 32-bit integer, ties to even. A value outside the
// 32-bit range (or NaN) throws PlatformError("Invalid floating point operation").
std::int32_t roundToInt32(long double value);

}  // namespace numbers
