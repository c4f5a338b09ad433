#pragma once

namespace calc {

// Comparisons of a computed value with a typed one at five decimals: each side
// is multiplied by 100000 in long double and rounded to the nearest integer,
// ties to even. Values that print alike then compare alike, whether they come
// from a 64-bit formula result or an 80-bit typed limit. The operands are
// values already checked for faults, so the comparison raises none of its own.
long double atFiveDecimals(long double x);

bool lessAtFiveDecimals(long double a, long double b);
bool greaterAtFiveDecimals(long double a, long double b);

}  // namespace calc
