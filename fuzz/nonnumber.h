#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "report/memoryreport.h"

namespace fuzz {

// Whether a text shows "nan" or "inf" in any case: a number that is none.
bool mentionsNonNumber(std::string text);

// What in the entries from `from` on shows a number that is none; empty when
// nothing does.
std::string nonNumberIn(const std::vector<report::Entry>& entries, std::size_t from);

}  // namespace fuzz
