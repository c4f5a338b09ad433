/*
 * Runs columnBlocks on small tables and compares the returned column numbers and widths with
 * expected ones, then tries one large table. Column 0 holds the labels and comes first in each
 * expected block. The cases go from preferred widths through even narrowing to a split.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "report/columnblocks.h"

namespace {

struct BlockCase {
    const char* name;
    std::vector<double> need;
    double preferred;
    // SplitRepeatsTheLabels: four even columns of 260 / 4 = 65 would fall below the need of 100,
    // so the table is split instead of narrowed.
    double page;
    std::vector<std::vector<int>> columns;
    // Needs one entry per entry of columns, since the test indexes both by block.
    std::vector<std::vector<double>> widths;
};

std::ostream& operator<<(std::ostream& out, const BlockCase& c) {
    return out << c.name;
}

class ColumnBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ColumnBlocks, SplitsOnlyWhatDoesNotFitAndRepeatsTheLabels) {
    const BlockCase& c = GetParam();
    const std::vector<report::ColumnBlock> blocks =
        report::columnBlocks(c.need, c.preferred, c.page);
    // Stops here on a mismatch, because the loop indexes the expected columns by block.
    ASSERT_EQ(blocks.size(), c.columns.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].columns, c.columns[i]) << i;
        EXPECT_THAT(blocks[i].widths, ::testing::Pointwise(::testing::DoubleEq(), c.widths[i]))
            << i;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tables, ColumnBlocks, ::testing::Values(
    BlockCase{"FitsAtThePreferredWidth", {50, 50, 50},         100, 400, {{0, 1, 2}},          {{100, 100, 100}}},
    BlockCase{"WideTextKeepsItsNeed",    {50, 150},            100, 400, {{0, 1}},             {{100, 150}}},
    BlockCase{"NarrowedToEvenColumns",   {60, 40, 40, 40, 40}, 100, 300, {{0, 1, 2, 3, 4}},    {{60, 60, 60, 60, 60}}},
    BlockCase{"SplitRepeatsTheLabels",   {50, 100, 100, 100},  100, 260, {{0, 1, 2}, {0, 3}},  {{60, 100, 100}, {100, 100}}},
    BlockCase{"TooWideAloneStaysWhole",  {50, 400},            100, 300, {{0, 1}},             {{50, 400}}},
    BlockCase{"LabelsOnly",              {500},                100, 300, {{0}},                {{500}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The widest standard series in RTF: label and twenty columns of 1900 twips
// on an A4 page less 2 cm margins.
TEST(ColumnBlocksRtf, TwentyColumnsComeInBlocksOfFourThatFitThePage) {
    const std::vector<double> need(21, 1900);
    // The page leaves 9638 twips, room for five columns of 1900: the label and four others, so 20
    // / 4 = 5 blocks.
    const auto blocks = report::columnBlocks(need, 1900, 11906 - 2 * 1134);
    ASSERT_EQ(blocks.size(), 5u);
    for (const report::ColumnBlock& block : blocks) {
        EXPECT_EQ(block.columns.front(), 0);
        EXPECT_EQ(block.columns.size(), 5u);
        EXPECT_LE(std::accumulate(block.widths.begin(), block.widths.end(), 0.0), 11906 - 2 * 1134);
    }
}

}  // namespace
