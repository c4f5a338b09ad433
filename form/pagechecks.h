#pragma once

#include <optional>
#include <string>

#include "form/form.h"

namespace form {

// The checks behind the three "&Далее" buttons: the message of the first
// cell that fails CheckString, or nothing when the page may be left.
std::optional<std::string> Button2Click(const Form& form);
std::optional<std::string> Button6Click(const Form& form);
std::optional<std::string> Button7Click(const Form& form);

}  // namespace form
