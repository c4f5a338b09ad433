#include "report/richgrid.h"

namespace report {

namespace {

// Every cell has a single-line border on all four sides and ends at
// k * CellWidth twips, whatever its text.
void appendRowDefinition(std::string& rtf, std::size_t columnCount) {
    rtf += "\\trowd\\trgaph" + std::to_string(CellIndent) + Cr;
    for (std::size_t k = 1; k <= columnCount; ++k) {
        rtf += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
               std::to_string(k * CellWidth) + Cr;
    }
    rtf += "\\pard\\intbl";
    rtf += Cr;
}

}  // namespace

std::string getRichGrid(const Table& table) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1251";
    rtf += Cr;
    for (const std::vector<std::string>& row : table) {
        appendRowDefinition(rtf, row.size());
        for (const std::string& cell : row) {
            rtf += cell + "\\cell" + Cr;
        }
        rtf += "\\row";
        rtf += Cr;
    }
    rtf += "}";
    return rtf;
}

}  // namespace report
