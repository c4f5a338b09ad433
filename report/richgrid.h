#pragma once

#include <cstddef>
#include <string>

#include "report/report.h"

namespace report {

inline constexpr const char* Cr = "\r\n";
inline constexpr int CellIndent = 55;
inline constexpr int CellWidth = 1900;

// The definition of one RTF table row of `columnCount` cells: every cell has
// a single-line border on all four sides and ends at k * CellWidth twips,
// whatever its text. CR LF after each piece.
std::string rtfRowDefinition(std::size_t columnCount);

// The RTF table fragment of a rendered grid, byte for byte: "{\rtf1..." with
// CR LF after each piece and "}" last. Cell texts are copied as they stand
// (UTF-8 here; writers convert on output).
std::string getRichGrid(const Table& table);

}  // namespace report
