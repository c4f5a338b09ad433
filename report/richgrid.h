#pragma once

#include <string>

#include "report/report.h"

namespace report {

inline constexpr const char* Cr = "\r\n";
inline constexpr int CellIndent = 55;
inline constexpr int CellWidth = 1900;

// The RTF table fragment of a rendered grid, byte for byte: "{\rtf1..." with
// CR LF after each piece and "}" last. Cell texts are copied as they stand
// (UTF-8 here; writers convert on output).
std::string getRichGrid(const Table& table);

}  // namespace report
