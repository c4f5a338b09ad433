/*
 * Writes a rendered grid as an RTF table: getRichGrid opens each row with a definition sized to
 * that row, then adds its cells.
 */
#include "report/richgrid.h"

namespace report {

std::string rtfRowDefinition(std::size_t columnCount) {
    std::string rtf = "\\trowd\\trgaph" + std::to_string(CellIndent) + Cr;
    for (std::size_t k = 1; k <= columnCount; ++k) {
        // \cellx takes the cell's right edge, not its width: three cells end at 1900, 3800 and
        // 5700.
        rtf += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
               std::to_string(k * CellWidth) + Cr;
    }
    return rtf;
}

std::string getRichGrid(const Table& table) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1251";
    rtf += Cr;
    for (const std::vector<std::string>& row : table) {
        rtf += rtfRowDefinition(row.size());
        rtf += "\\pard\\intbl";
        rtf += Cr;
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
