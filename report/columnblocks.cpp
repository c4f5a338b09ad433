/*
 * Splits a table's columns into blocks that fit the page width, repeating column 0 as the label in
 * each block. If all columns fit at their preferred widths, one block is returned. Otherwise
 * blocks are filled greedily with the needed widths, and only then is the room left in each shared
 * out.
 */
#include "report/columnblocks.h"

#include <algorithm>
#include <numeric>

namespace report {

namespace {

double sumOf(const std::vector<double>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

ColumnBlock preferredBlock(const std::vector<double>& need, double preferred) {
    ColumnBlock block;
    for (std::size_t c = 0; c < need.size(); ++c) {
        block.columns.push_back(static_cast<int>(c));
        block.widths.push_back(std::max(need[c], preferred));
    }
    return block;
}

// Columns grow up to the preferred width, as far as the page allows; the
// data columns of a block get one width where their widest text allows, as
// a standard series reads best with columns alike.
void shareSpareRoom(ColumnBlock& block, double preferred, double pageWidth) {
    // The block must hold at least the label column, or this subtraction wraps around.
    const std::size_t data = block.widths.size() - 1;
    const double label = block.widths.front();
    const double widest =
        data > 0 ? *std::max_element(block.widths.begin() + 1, block.widths.end()) : 0.0;
    // With page 100, preferred 30, label 20 and data 25 and 10, two columns of 25 fit, so both
    // become 30 and the label grows to 30.
    if (data > 0 && label + widest * static_cast<double>(data) <= pageWidth) {
        const double even =
            std::max(widest, std::min(preferred, (pageWidth - label) / static_cast<double>(data)));
        std::fill(block.widths.begin() + 1, block.widths.end(), even);
        block.widths.front() =
            std::min(std::max(label, preferred),
                     std::max(label, pageWidth - even * static_cast<double>(data)));
        return;
    }
    const double spare = pageWidth - sumOf(block.widths);
    if (spare <= 0) {
        return;
    }
    // Widths never shrink here. With page 100, preferred 30 and widths 20, 50 and 10, the share is
    // 6.67: the first and last grow to 26.67 and 16.67, and 50 stays.
    const double share = spare / static_cast<double>(block.widths.size());
    for (double& width : block.widths) {
        width = std::max(width, std::min(width + share, preferred));
    }
}

ColumnBlock startBlock(const std::vector<double>& need) {
    ColumnBlock block;
    if (!need.empty()) {
        block.columns.push_back(0);
        block.widths.push_back(need[0]);
    }
    return block;
}

}  // namespace

std::vector<ColumnBlock> columnBlocks(const std::vector<double>& need, double preferred,
                                      double pageWidth) {
    ColumnBlock whole = preferredBlock(need, preferred);
    if (sumOf(whole.widths) <= pageWidth || need.size() <= 1) {
        return {whole};
    }
    std::vector<ColumnBlock> blocks;
    ColumnBlock block = startBlock(need);
    for (std::size_t c = 1; c < need.size(); ++c) {
        const bool hasData = block.columns.size() > 1;
        // A block is closed only once it has a data column, so a column too wide for the page
        // still gets placed beside the label instead of leaving a block with the label alone.
        if (hasData && sumOf(block.widths) + need[c] > pageWidth) {
            blocks.push_back(block);
            block = startBlock(need);
        }
        block.columns.push_back(static_cast<int>(c));
        block.widths.push_back(need[c]);
    }
    blocks.push_back(block);
    for (ColumnBlock& each : blocks) {
        shareSpareRoom(each, preferred, pageWidth);
    }
    return blocks;
}

}  // namespace report
