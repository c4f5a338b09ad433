#include "calc/checked.h"

#include "numbers/floatfaults.h"

namespace calc {

using numbers::FloatFaults;

// Kept out of line so the caller must finish the computation before the call.
[[gnu::noinline]] long double checked(long double value) {
    FloatFaults::check();
    return value;
}

[[gnu::noinline]] double checked(double value) {
    FloatFaults::check();
    return value;
}

}  // namespace calc
