#pragma once

#include <vector>

namespace report {

// How a table is laid out across a page: its columns in blocks, each block
// printed as a table of its own that repeats the label column 0, with the
// width of every column of the block.
struct ColumnBlock {
    std::vector<int> columns;
    std::vector<double> widths;
};

// Splits columns with the least widths `need` (column 0 the labels) into
// blocks no wider than `pageWidth`. A table that fits with every column at
// `preferred` (or its need, if more) stays whole at those widths; otherwise
// the columns of a block share its spare room, each up to `preferred`. A column that
// does not fit beside the labels even alone still gets a block of its own.
std::vector<ColumnBlock> columnBlocks(const std::vector<double>& need, double preferred,
                                      double pageWidth);

}  // namespace report
