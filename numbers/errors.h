#pragma once

#include <stdexcept>

namespace numbers {

// A rejected input: its message is shown in a modal message box with an OK
// button, and the running command ends.
class InputRejected : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An error raised by the platform layer (a failed number conversion, a list
// index out of range, a floating-point fault). It ends the running command
// through the standard error box; report lines already written stay.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace numbers
