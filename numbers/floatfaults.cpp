/*
 * Turns the calling thread's floating-point exception flags into PlatformError. The flags are
 * sticky, so a fault left from before clear would be blamed on the computation checked next.
 */
#include "numbers/floatfaults.h"

#include <cfenv>

#include "numbers/errors.h"

namespace numbers {

void FloatFaults::clear() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void FloatFaults::check() {
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    if (raised == 0) {
        return;
    }
    // Cleared before the throw, so that a caught fault is not reported again by the next check.
    std::feclearexcept(FE_ALL_EXCEPT);
    if ((raised & FE_DIVBYZERO) != 0) {
        throw PlatformError("Floating point division by zero");
    }
    if ((raised & FE_INVALID) != 0) {
        throw PlatformError("Invalid floating point operation");
    }
    throw PlatformError("Floating point overflow");
}

}  // namespace numbers
