#pragma once

namespace numbers {

// Floating-point faults are read from the exception flags of <cfenv>, never
// from traps or signals. Clear before a computation, check right after it and
// before any report line that depends on it.
class FloatFaults {
public:
    static void clear();
    // Throws PlatformError with "Floating point division by zero",
    // "Invalid floating point operation" or "Floating point overflow" when the
    // matching flag is raised (checked in that order); clears the flags first.
    static void check();
};

}  // namespace numbers
