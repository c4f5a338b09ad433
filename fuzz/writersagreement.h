#pragma once

#include <string>
#include <vector>

#include "report/memoryreport.h"

namespace fuzz {

// Reads the output of each report writer back into entries and compares them
// with the entries written, as far as each format keeps them (RTF drops
// control characters, plain text keeps only whether a line is red). Returns
// an empty text when all four agree, otherwise what differs.
std::string writersDisagreement(const std::vector<report::Entry>& entries);

}  // namespace fuzz
