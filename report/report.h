#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "form/grid.h"

namespace report {

// 24-bit colour written 0x00BBGGRR.
using Color = std::uint32_t;
inline constexpr Color clBlack = 0;
inline constexpr Color clRed = 255;

// The channels of a colour, which is packed as 0x00BBGGRR: red in the lowest
// byte.
struct Rgb {
    unsigned red = 0;
    unsigned green = 0;
    unsigned blue = 0;
};

constexpr Rgb unpackColor(Color color) {
    return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
}

inline constexpr std::string_view kTablePlaceholder = "#table#";

// A grid as the report shows it: every row and column up to the grid's
// counts, fixed ones included; an empty data cell (column and row not 0)
// reads " -", empty header cells stay empty.
using Table = std::vector<std::vector<std::string>>;
Table renderGrid(const form::Grid& grid);

// Where the Calculate command writes. The window implements it on its
// rich-text pane; the command-line program and the tests keep it in memory.
class Report {
public:
    virtual ~Report() = default;
    // Appends one line in the given colour; an empty text is an empty line.
    virtual void AddColoredLine(std::string_view text, Color color) = 0;
    // Appends the placeholder line "#table#" in black and then replaces every
    // placeholder in the report by the table.
    virtual void insertTable(const Table& table) = 0;
    // The same for a table of the report's own summaries (not an input
    // grid), which a pane may narrow to what its texts need so that it fits.
    virtual void insertTableToFit(const Table& table) { insertTable(table); }
};

}  // namespace report
