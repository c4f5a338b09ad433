#pragma once

#include <string_view>

namespace fuzz {

// Whether `text` is one JSON value as RFC 8259 defines it, with nothing but
// blanks around it: no NaN or Infinity, no trailing commas, no control
// characters inside strings.
bool isValidJson(std::string_view text);

}  // namespace fuzz
