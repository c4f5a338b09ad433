#include "calc/fivedecimals.h"

#include <cfenv>
#include <cmath>

namespace calc {

long double atFiveDecimals(long double x) {
    std::fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    // The volatile store keeps the scaling before the flags are restored.
    volatile long double scaled = std::nearbyintl(x * 100000.0L);
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    return scaled;
}

bool lessAtFiveDecimals(long double a, long double b) {
    return atFiveDecimals(a) < atFiveDecimals(b);
}

bool greaterAtFiveDecimals(long double a, long double b) {
    return atFiveDecimals(a) > atFiveDecimals(b);
}

}  // namespace calc
