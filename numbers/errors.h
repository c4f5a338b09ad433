#pragma once

#include <stdexcept>
#include <string>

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

// A conversion error of one input that passed its character check ("1.5"
// under a decimal comma, a fill factor without its upper limit): the same
// error, plus the address of the input's own text, so that the window can
// show the user which cell it was.
class UnreadableInput : public PlatformError {
public:
    UnreadableInput(const std::string& what, const std::string* text)
        : PlatformError(what), text_(text) {}
    const std::string* text() const { return text_; }

private:
    const std::string* text_;
};

}  // namespace numbers
