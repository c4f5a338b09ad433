// The Calculate command written into the report pane, against the
// command-line calculator that runs the same command into memory.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/richedit.h"
#include "calc/calculate.h"
#include "form/form.h"
#include "form/messages.h"
#include "numbers/errors.h"
#include "project/projectfile.h"
#include "report/writers.h"
#include "tests/rowprint.h"

namespace {

// Built from the source folder, so the tests do not depend on the directory they are started in.
std::string examplePath(const std::string& name) {
    return std::string(KALMENO_SOURCE_DIR) + "/examples/" + name;
}

// Blank lines inside the text are kept, but a final line break adds no extra line: "a\n\nb\n"
// gives "a", "" and "b". Texts that differ only in that last break compare equal.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// kalmeno-calc on the project in a comma locale; lines that stand for a
// message or error box are left out, since those are boxes, not report lines.
std::vector<std::string> calculatorOutput(const std::string& project, const char* format) {
    QProcess process;
    process.start(KALMENO_CALC_BINARY, {QString::fromStdString(project), "--format", format,
                                        "--decimal-separator", ","});
    // EXPECT rather than ASSERT, since the fatal form needs a function that returns void.
    EXPECT_TRUE(process.waitForFinished(60000));
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(process.readAllStandardOutput().toStdString())) {
        if (line.rfind("{\"message\":", 0) != 0 && line.rfind("{\"error\":", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The comma given to the form must agree with the separator passed to calculate and to the
// calculator.
form::Form loadExample(const std::string& name) {
    form::Form form(',');
    project::loadProject(form, examplePath(name));
    return form;
}

struct Example {
    const char* name;
    const char* file;
};

void PrintTo(const Example& c, std::ostream* os) {
    *os << c.name << ": " << c.file;
}

class ExampleReport : public ::testing::TestWithParam<Example> {};

// Line for line the same text and, through the JSON lines, the same colours
// and the same cells as the command-line calculator.
TEST_P(ExampleReport, PaneHoldsTheCalculatorsReport) {
    const form::Form form = loadExample(GetParam().file);
    // New for each example, as it is in the calculator's separate process.
    calc::CalcState state;
    RichEdit pane;
    calc::calculate(form, state, pane, ',');
    const std::vector<report::Entry> entries = pane.entries();
    const std::string project = examplePath(GetParam().file);
    EXPECT_EQ(linesOf(report::toText(entries, false)), calculatorOutput(project, "text"));
    EXPECT_EQ(linesOf(report::toJsonl(entries)), calculatorOutput(project, "jsonl"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, ExampleReport, ::testing::Values(
    Example{"Demo",        "demo.ini"},
    Example{"Iterations",  "iterations.ini"},
    Example{"NoSolution",  "no-solution.ini"},
    Example{"NoApparatus", "no-apparatus.ini"}),
    rowprint::byName);
// clang-format on

class CalculateIntoPane : public ::testing::Test {
protected:
    // Reuses the same state and pane on each call, so a second calculation is added below the
    // first.
    void calculate() { calc::calculate(form, state, pane, ','); }

    // Ends the report, then collects the tables in document order. Only direct children of the
    // root frame are looked at, and a frame that is no table casts to null and is skipped. The
    // document keeps ownership of the tables.
    std::vector<QTextTable*> tables() {
        pane.endReport();
        std::vector<QTextTable*> found;
        for (QTextFrame* frame : pane.document()->rootFrame()->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                found.push_back(table);
            }
        }
        return found;
    }

    // Loaded anew for each test, so a test may change cells freely.
    form::Form form = loadExample("demo.ini");
    calc::CalcState state;
    RichEdit pane;
};

TEST_F(CalculateIntoPane, TablesHaveTheShapesOfTheEchoedGrids) {
    calculate();
    // In the order the command writes them, since tables and grids are matched by position.
    const std::vector<const form::Grid*> grids = {
        &form.StringGrid1,  &form.StringGrid2, &form.StringGrid3,  &form.StringGrid4,
        &form.StringGrid5,  &form.StringGrid6, &form.StringGrid11, &form.StringGrid12,
        &form.StringGrid13, &form.Capacity,    &form.Apparatus,    &form.StringGrid14};
    const std::vector<QTextTable*> shown = tables();
    // Fatal, because the loop below indexes the shown tables by the number of grids.
    ASSERT_EQ(shown.size(), grids.size());
    for (std::size_t i = 0; i < grids.size(); ++i) {
        EXPECT_EQ(shown[i]->rows(), grids[i]->RowCount()) << "table " << i + 1;
        EXPECT_EQ(shown[i]->columns(), grids[i]->ColCount()) << "table " << i + 1;
    }
}

// Every written line shows in the colour the command gave it, as the
// document holds it (not as the pane reads it back).
TEST_F(CalculateIntoPane, LinesShowInTheColoursTheCommandGaveThem) {
    form = loadExample("no-solution.ini");
    // The same command run into memory says which lines and colours to expect.
    report::MemoryReport expected;
    calc::calculate(form, state, expected, ',');
    calculate();
    pane.endReport();
    std::vector<std::pair<std::string, QColor>> wanted;
    for (const report::Entry& entry : expected.entries()) {
        // Tables and blank lines are left out here, just as the walk over the document leaves them
        // out below.
        if (entry.kind == report::Entry::Kind::Line && !entry.text.empty()) {
            // The red as it reads on the white paper.
            wanted.emplace_back(entry.text, entry.color == report::clRed ? QColor(0xb7, 0x1c, 0x1c)
                                                                         : QColor(Qt::black));
        }
    }
    std::vector<std::pair<std::string, QColor>> shown;
    for (QTextFrame::iterator it = pane.document()->rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        // The iterator also stops at child frames such as tables, where the current block is not
        // valid.
        if (block.isValid() && !block.text().isEmpty()) {
            // The colour of the first fragment stands for the whole line.
            shown.emplace_back(block.text().toStdString(),
                               block.begin().fragment().charFormat().foreground().color());
        }
    }
    EXPECT_EQ(shown, wanted);
    // Guards the comparison: with black lines alone it would say nothing about colours.
    EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                           [](const auto& line) { return line.second != Qt::black; }),
              shown.end());
}

TEST_F(CalculateIntoPane, TwoCalculationsLeaveTwoReportsAndClearEmptiesThePane) {
    calculate();
    const std::string once = report::toJsonl(pane.entries());
    calculate();
    // The second report is added to the first and equals it, although the calculation state is
    // used again.
    EXPECT_EQ(report::toJsonl(pane.entries()), once + once);
    pane.clear();
    EXPECT_TRUE(pane.entries().empty());
    calculate();
    EXPECT_EQ(report::toJsonl(pane.entries()), once);
}

TEST_F(CalculateIntoPane, RejectedCellLeavesTheReportUntouched) {
    calculate();
    const std::string before = report::toJsonl(pane.entries());
    // The blank inside the number makes the cell invalid. The rejection has to come before
    // anything is written to the pane.
    form.StringGrid1.setCell(1, 2, "1 500");
    try {
        calculate();
        // FAIL records the failure and returns, so the catch below sees only the exception of
        // calculate.
        FAIL() << "the faulty cell was accepted";
    } catch (const numbers::InputRejected& rejected) {
        EXPECT_STREQ(rejected.what(), form::kMsgBatchSizes);
    }
    EXPECT_EQ(report::toJsonl(pane.entries()), before);
}

TEST_F(CalculateIntoPane, PlatformErrorKeepsTheLinesWrittenSoFar) {
    calculate();
    const std::string first = report::toJsonl(pane.entries());
    form.StringGrid2.setCell(1, 1, "0");  // an input density of zero divides by zero
    // The same faulty form run into memory gives the lines written before the error, which the
    // pane must hold after the first report.
    report::MemoryReport expected;
    EXPECT_THROW(calc::calculate(form, state, expected, ','), numbers::PlatformError);
    // If the error came before any line, the last comparison would not show that partial output is
    // kept.
    ASSERT_FALSE(expected.entries().empty());
    EXPECT_THROW(calculate(), numbers::PlatformError);
    EXPECT_EQ(report::toJsonl(pane.entries()), first + report::toJsonl(expected.entries()));
}

}  // namespace
