#include "calc/fivedecimals.h"

#include <cmath>

namespace calc {

// rint rounds to nearest with ties to even under the default mode. Unlike
// nearbyint it does not save and restore the float environment, which made
// the comparisons the slowest step of a calculation; the only flag it may
// add is "inexact", which fault detection ignores.
long double atFiveDecimals(long double x) {
    // Beyond this the scaling would overflow; such values compare as infinite.
    constexpr long double kLargestScalable = 1e4900L;
    if (std::fabs(x) > kLargestScalable) {
        return x > 0 ? HUGE_VALL : -HUGE_VALL;
    }
    return std::rint(x * 100000.0L);
}

bool lessAtFiveDecimals(long double a, long double b) {
    return atFiveDecimals(a) < atFiveDecimals(b);
}

bool greaterAtFiveDecimals(long double a, long double b) {
    return atFiveDecimals(a) > atFiveDecimals(b);
}

}  // namespace calc
