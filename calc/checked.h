#pragma once

namespace calc {

// Checks the floating-point flags (FloatFaults::check) once `value` has been
// computed and hands it back. Taking the value as an argument pins the
// computation before the check, so a fault is raised right after the
// operation that caused it and before any line that shows its result.
long double checked(long double value);
double checked(double value);

}  // namespace calc
