#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace numbers {

// For a conversion error ("'0,62' is not a valid floating point value") whose
// text reads as a number with the other decimal separator: one line in
// Russian saying which separator this system uses, that the project was
// written with the other one, and how kalmeno-calc reads it. Nothing for any
// other error.
std::optional<std::string> separatorHint(std::string_view error, char decimalSeparator);

}  // namespace numbers
