// The one Calculate command: how each run ends, with what text, and which
// input it refused.

#include <new>
#include <optional>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form/form.h"
#include "form/messages.h"
#include "form/plan.h"
#include "project/projectfile.h"
#include "report/memoryreport.h"
#include "results/calculation.h"
#include "results/variantrun.h"
#include "tests/rowprint.h"

namespace {

using results::Calculation;
using results::VariantRun;
using Ending = results::VariantRun::Ending;

// The form's decimal separator is a comma, as in the example files, so tests that pass ',' to the
// calculation read numbers the way they were written. The path comes from the source folder, which
// makes the tests independent of the working directory.
form::Form exampleForm(const std::string& name) {
    form::Form form(',');
    project::loadProject(form, std::string(KALMENO_SOURCE_DIR) + "/examples/" + name);
    return form;
}

struct EndingCase {
    // Names the test and also selects the edit made in editedForm.
    const char* name;
    const char* file;
    Ending ending;
    const char* text;  // the whole text
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name << ": " << c.file << " -> " << results::endingName(c.ending) << " "
        << rowprint::quoted(c.text);
}

// Loads the case's example and spoils one input according to the case's name. Names without a
// branch here, such as "solved", use the example unchanged, so renaming an edited case silently
// drops its edit.
form::Form editedForm(const EndingCase& c) {
    form::Form form = exampleForm(c.file);
    // A std::string, because == on two char pointers would compare addresses and not the text.
    const std::string name = c.name;
    if (name == "emptyBatchSize") {
        form.StringGrid1.setCell(1, 2, "");
    } else if (name == "fundZero") {
        form.plan.fund = "0";
    } else if (name == "fillFactorOnePart") {
        // A fill factor cell normally holds two numbers separated by a semicolon. With just one
        // there is no part at index 1, which is the index named in the expected error text.
        form.StringGrid14.setCell(1, 1, "0,6");
    } else if (name == "impossibleHeating") {
        form.rowListHeat[0].agentTemp = "10";
    }
    return form;
}

class CalculateEnding : public ::testing::TestWithParam<EndingCase> {};

// The command and the variant comparison end alike and with the same text.
TEST_P(CalculateEnding, EndsWithItsTextInTheCommandAndTheComparison) {
    // Const, so the comparison further down starts from exactly the input the command had.
    const form::Form form = editedForm(GetParam());
    calc::CalcState state;
    report::MemoryReport report;
    const Calculation done = results::calculateCommand(form, state, report, ',');
    EXPECT_EQ(done.run.ending, GetParam().ending);
    EXPECT_EQ(done.run.text, GetParam().text);
    // A dead end or a missing solution counts as a calculation carried through; only a message or
    // an error ends it early. Results exist for a solved run alone, so the other endings must
    // leave them empty.
    EXPECT_EQ(done.endedEarly(),
              GetParam().ending == Ending::Message || GetParam().ending == Ending::Error);
    EXPECT_EQ(done.run.results.has_value(), GetParam().ending == Ending::Solved);

    const VariantRun compared = results::runVariant(form, false, ',');
    EXPECT_EQ(compared.ending, GetParam().ending);
    EXPECT_EQ(compared.text, GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Results, CalculateEnding, ::testing::Values(
    EndingCase{"solved",            "plan.ini",         Ending::Solved,     ""},
    EndingCase{"noSolution",        "no-solution.ini",  Ending::NoSolution, "Решение было не найдено"},
    EndingCase{"noApparatus",       "no-apparatus.ini", Ending::DeadEnd,
        "Для продукта 2 аппарат подходящего размера не найден\nПределы размера аппарата [м^3]: 9,24444 <= V <= 13,86667"},
    EndingCase{"impossibleHeating", "demo.ini",         Ending::DeadEnd,
        "Для продукта №1: нагревание невозможно при заданных температурах"},
    EndingCase{"emptyBatchSize",    "demo.ini",         Ending::Message,    form::kMsgBatchSizes},
    EndingCase{"fundZero",          "plan.ini",         Ending::Message,
        "План производства: поле \"Эффективный фонд рабочего времени, ч/год\" заполнено неверно: "
        "нужно число больше нуля"},
    EndingCase{"fillFactorOnePart", "demo.ini",         Ending::Error,      "List index out of bounds (1)"}),
    rowprint::byName);
// clang-format on

TEST(CalculateCommand, ARefusedCellIsNamedWithTheMessage) {
    form::Form form = exampleForm("demo.ini");
    form.StringGrid1.setCell(1, 1, "");
    calc::CalcState state;
    report::MemoryReport report;
    const Calculation done = results::calculateCommand(form, state, report, ',');
    ASSERT_TRUE(done.faultyCell.has_value());
    // The grid is identified by its address inside the form that was passed in, so the form must
    // outlive the use of faultyCell.
    EXPECT_EQ(done.faultyCell->grid, &form.StringGrid1);
    EXPECT_EQ(done.faultyCell->row, 1);
    EXPECT_FALSE(done.faultyPlanInput().has_value());
    // The input is refused before the first line is written, leaving no half-finished report.
    EXPECT_TRUE(report.entries().empty());
}

TEST(CalculateCommand, ARefusedPlanInputIsNamedByItsProduct) {
    form::Form form = exampleForm("plan.ini");
    // Outputs are counted from zero, so this is product 2, and the plan input expected below
    // carries the same index 1.
    form.plan.outputs[1] = "-5";
    form.RadioGroup1 = 1;
    calc::CalcState state;
    report::MemoryReport report;
    const Calculation done = results::calculateCommand(form, state, report, ',');
    EXPECT_EQ(done.run.ending, Ending::Message);
    EXPECT_TRUE(done.run.searchMaxApp) << "the variant chosen, though nothing was calculated";
    // The parentheses around the braced value keep its comma from splitting the macro's arguments.
    EXPECT_EQ(done.faultyPlanInput(), (Calculation::PlanInput{1, form::PlanField::Output}));
    EXPECT_TRUE(report.entries().empty());
}

TEST(CalculateCommand, AnUnreadableNumberNamesTheCellHoldingIt) {
    form::Form form = exampleForm("demo.ini");
    calc::CalcState state;
    report::MemoryReport report;
    // The texts were written with a decimal comma but are read here with a point, so the first
    // number converted, "0,62", fails. This ends as an error and not as a message, yet the cell is
    // still found.
    const Calculation done = results::calculateCommand(form, state, report, '.');
    EXPECT_EQ(done.run.ending, Ending::Error);
    EXPECT_EQ(done.run.text, "'0,62' is not a valid floating point value");
    EXPECT_TRUE(done.faultyCell.has_value());
}

// A report that cannot take another line: memory ran out on the way.
class FullReport : public report::Report {
public:
    // Both ways of writing throw, so the run fails at its first output, whether that is a line or
    // a table.
    void AddColoredLine(std::string_view, report::Color) override { throw std::bad_alloc(); }
    void insertTable(const report::Table&) override { throw std::bad_alloc(); }
};

TEST(CalculateCommand, OutOfMemoryEndsItAsAnErrorWithTheSameTextEverywhere) {
    const form::Form form = exampleForm("demo.ini");
    calc::CalcState state;
    FullReport report;
    // The exception must be caught inside the command: if it came through, the test would fail
    // here. It is turned into an error with a fixed text, and noResultsReason then explains the
    // lack of results as for any interrupted run.
    const Calculation done = results::calculateCommand(form, state, report, ',');
    EXPECT_EQ(done.run.ending, Ending::Error);
    EXPECT_EQ(done.run.text, "Недостаточно памяти");
    EXPECT_EQ(results::noResultsReason(done.run),
              "Последний расчет прерван сообщением или ошибкой: результатов нет");
}

TEST(CalculateCommand, AppendsThePlanAfterASolvedRun) {
    const form::Form form = exampleForm("plan.ini");
    calc::CalcState state;
    report::MemoryReport report;
    const Calculation done = results::calculateCommand(form, state, report, ',');
    // plan.ini brings its own production plan, which demo.ini lacks. An assertion, since looking
    // for the plan's title makes sense only once a plan was computed.
    ASSERT_TRUE(done.run.computedPlan() != nullptr);
    bool planTitle = false;
    for (const report::Entry& entry : report.entries()) {
        // Once found, the title stays found: the flag is carried through the remaining entries,
        // wherever in the report the plan begins.
        planTitle = planTitle || entry.text == "План производства";
    }
    EXPECT_TRUE(planTitle);
}

}  // namespace
