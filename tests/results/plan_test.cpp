// The year's production plan: batches, hours, load and verdict, the checks
// of its inputs, and the texts built on it.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calc/calculate.h"
#include "form/form.h"
#include "form/plan.h"
#include "numbers/numbers.h"
#include "project/projectfile.h"
#include "report/memoryreport.h"
#include "results/plan.h"
#include "results/planchart.h"
#include "results/summarycsv.h"
#include "results/summarytext.h"
#include "results/variantrun.h"
#include "tests/rowprint.h"

namespace {

using ::testing::HasSubstr;
using Output = std::optional<long double>;

// One product of a case: its batch size [kg], cycle time [h] and output [t].
struct CaseProduct {
    long double batchSize;
    long double cycleHours;
    Output output;
};

struct PlanCase {
    const char* name;
    long double fund;
    std::vector<CaseProduct> products;
    std::vector<long double> batches;  // of the products in the plan, in order
    std::vector<long double> hours;
    long double total;
    long double load;
    bool fits;
    long double parallel;
    int busiest;  // product number; 0 for none
};

results::PlanResults planOf(const PlanCase& c) {
    results::CycleResults cycles;
    form::PlanInputs inputs;
    inputs.fund = c.fund;
    for (std::size_t i = 0; i < c.products.size(); ++i) {
        results::ProductCycle cycle;
        cycle.number = static_cast<int>(i) + 1;
        cycle.batchSize = c.products[i].batchSize;
        cycle.cycleHours = c.products[i].cycleHours;
        cycles.products.push_back(cycle);
        inputs.outputs.push_back(c.products[i].output);
    }
    return results::planResults(inputs, cycles);
}

class PlanCases : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanCases, GiveBatchesHoursLoadAndVerdict) {
    const PlanCase& c = GetParam();
    const results::PlanResults plan = planOf(c);
    ASSERT_EQ(plan.products.size(), c.batches.size());
    for (std::size_t i = 0; i < c.batches.size(); ++i) {
        EXPECT_EQ(plan.products[i].batches, c.batches[i]) << "product " << i;
        EXPECT_NEAR(static_cast<double>(plan.products[i].hours), static_cast<double>(c.hours[i]),
                    1e-9)
            << "product " << i;
    }
    EXPECT_NEAR(static_cast<double>(plan.hours), static_cast<double>(c.total), 1e-9);
    EXPECT_NEAR(static_cast<double>(plan.load), static_cast<double>(c.load), 1e-12);
    EXPECT_NEAR(static_cast<double>(plan.reserve), static_cast<double>(c.fund - c.total), 1e-9);
    EXPECT_EQ(plan.fits, c.fits);
    EXPECT_EQ(plan.parallelApparatus, c.parallel);
    const results::ProductPlan* busiest = plan.busiest();
    EXPECT_EQ(busiest ? busiest->number : 0, c.busiest);
    const std::string verdict = results::verdictText(plan, ',');
    EXPECT_THAT(verdict, HasSubstr(c.fits ? "План выполним" : "План не выполним"));
    if (!c.fits) {
        EXPECT_THAT(verdict, HasSubstr("работающих параллельно: " +
                                       std::to_string(static_cast<int>(c.parallel))));
    }
}

const Output kOut = std::nullopt;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, PlanCases, ::testing::Values(
    PlanCase{"ExactMultiple",       7920, {{1500, 4.83611L, 300}},
             {200}, {967.222L}, 967.222L, 967.222L / 7920, true, 1, 1},
    PlanCase{"OneKilogramOver",     7920, {{1500, 4.83611L, 300.001L}},
             {201}, {201 * 4.83611L}, 201 * 4.83611L, 201 * 4.83611L / 7920, true, 1, 1},
    PlanCase{"ProductLeftOut",      100,  {{1000, 2, 10}, {1000, 5, kOut}, {500, 1, 2}},
             {10, 4}, {20, 4}, 24, 0.24L, true, 1, 1},
    PlanCase{"EveryProductLeftOut", 100,  {{1000, 2, kOut}, {1000, 5, kOut}},
             {}, {}, 0, 0, true, 1, 0},
    PlanCase{"JustUnderTheFund",    10.00001L, {{1000, 10, 1}},
             {1}, {10}, 10, 10 / 10.00001L, true, 1, 1},
    PlanCase{"ExactlyTheFund",      10,   {{1000, 4, 1}, {1000, 6, 1}},
             {1, 1}, {4, 6}, 10, 1, true, 1, 2},
    PlanCase{"JustOverTheFund",     9.99999L, {{1000, 10, 1}},
             {1}, {10}, 10, 10 / 9.99999L, false, 2, 1},
    PlanCase{"OnePointZeroOneFund", 100,  {{1000, 1.01L, 100}},
             {100}, {101}, 101, 1.01L, false, 2, 1},
    PlanCase{"TwiceTheFund",        100,  {{1000, 2, 100}},
             {100}, {200}, 200, 2, false, 2, 1},
    PlanCase{"EqualHoursFirstWins", 100,  {{1000, 3, 5}, {1000, 3, 5}},
             {5, 5}, {15, 15}, 30, 0.3L, true, 1, 1}),
    rowprint::byName);
// clang-format on

// ---- the inputs ----

struct FaultCase {
    const char* name;
    std::string fund;
    std::string output2;
    char separator;
    int product;  // -1 for the fund
};

class PlanFaults : public ::testing::TestWithParam<FaultCase> {};

form::Form threeProducts(const std::string& fund, const std::string& output2) {
    form::Form form(',');
    form.setSpinEdit3(3);
    form.plan.fund = fund;
    form.plan.outputs[0] = "300";
    form.plan.outputs[1] = output2;
    return form;
}

TEST_P(PlanFaults, NameTheFundOrTheProduct) {
    const FaultCase& c = GetParam();
    const form::Form form = threeProducts(c.fund, c.output2);
    try {
        form::readPlan(form, c.separator);
        FAIL() << "no rejection";
    } catch (const form::PlanRejected& rejected) {
        EXPECT_EQ(rejected.product(), c.product);
        EXPECT_EQ(std::string(rejected.what()),
                  c.product < 0 ? form::planFundMessage() : form::planOutputMessage(1));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, PlanFaults, ::testing::Values(
    FaultCase{"FundNoNumber",       "много", "540",  ',', -1},
    FaultCase{"FundNegative",       "-7920", "540",  ',', -1},
    FaultCase{"FundZero",           "0",     "540",  ',', -1},
    FaultCase{"FundZeroWithComma",  "0,0",   "540",  ',', -1},
    FaultCase{"FundTooLarge",       "1e5000", "540", ',', -1},
    FaultCase{"OutputNoNumber",     "7920",  "abc",  ',', 1},
    FaultCase{"OutputNegative",     "7920",  "-5",   ',', 1},
    FaultCase{"OutputOtherSeparator", "7920", "5,5", '.', 1},
    FaultCase{"OutputTwoNumbers",   "7920",  "5;5",  ',', 1},
    FaultCase{"FundBeforeOutput",   "0",     "abc",  ',', -1}),
    rowprint::byName);
// clang-format on

TEST(PlanInputs, NoFundIsNoPlanWhateverTheOutputs) {
    EXPECT_FALSE(form::readPlan(threeProducts("", "abc"), ',').has_value());
}

TEST(PlanInputs, OutputsBeyondTheCountAreNeitherReadNorLost) {
    form::Form form = threeProducts("7920", "540");
    form.plan.outputs[2] = "x";
    form.setSpinEdit3(2);
    const auto inputs = form::readPlan(form, ',');
    ASSERT_TRUE(inputs.has_value());
    EXPECT_EQ(inputs->outputs.size(), 2u);
    EXPECT_EQ(*inputs->outputs[1], 540);
    form.setSpinEdit3(3);
    EXPECT_EQ(form.plan.outputs[2], "x");
}

TEST(PlanInputs, ZeroOutputIsInThePlanWithoutBatches) {
    const auto inputs = form::readPlan(threeProducts("7920", "0"), ',');
    ASSERT_TRUE(inputs.has_value());
    EXPECT_EQ(*inputs->outputs[1], 0);
    EXPECT_FALSE(inputs->outputs[2].has_value());
}

// ---- on the examples ----

form::Form exampleForm(const std::string& name) {
    form::Form form(',');
    project::loadProject(form, std::string(KALMENO_SOURCE_DIR) + "/examples/" + name);
    return form;
}

// The report of a Calculate as the window and kalmeno-calc write it: the
// engine's lines, then the plan's.
report::MemoryReport reportWithPlan(const form::Form& form) {
    report::MemoryReport report;
    calc::CalcState state;
    form::readPlan(form, ',');
    const calc::CalcOutcome outcome = calc::calculate(form, state, report, ',');
    results::writePlanOutcome(report, form, results::variantRun(form, state, outcome, ','), ',');
    return report;
}

std::vector<report::Entry> engineOnly(const form::Form& form) {
    report::MemoryReport report;
    calc::CalcState state;
    calc::calculate(form, state, report, ',');
    return report.entries();
}

bool sameEntries(const std::vector<report::Entry>& a, const std::vector<report::Entry>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].text != b[i].text || a[i].color != b[i].color ||
            a[i].table != b[i].table) {
            return false;
        }
    }
    return true;
}

class ExampleWithoutPlan : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleWithoutPlan, KeepsItsReportUnchanged) {
    const form::Form form = exampleForm(GetParam());
    ASSERT_FALSE(form.plan.hasAnyValue());
    EXPECT_TRUE(sameEntries(reportWithPlan(form).entries(), engineOnly(form)));
}

INSTANTIATE_TEST_SUITE_P(Plan, ExampleWithoutPlan,
                         ::testing::Values("demo.ini", "iterations.ini", "largest.ini",
                                           "no-apparatus.ini", "no-solution.ini"));

struct ExamplePlan {
    const char* file;
    std::vector<long double> batches;
    std::vector<std::string> hours;
    std::string total;
    bool fits;
};

class ExamplePlans : public ::testing::TestWithParam<ExamplePlan> {};

// The report's own batch sizes and cycle times make the plan, and its
// section follows the durations.
TEST_P(ExamplePlans, EndTheReportAfterTheDurations) {
    const ExamplePlan& c = GetParam();
    const form::Form form = exampleForm(c.file);
    const std::vector<report::Entry> entries = reportWithPlan(form).entries();
    const std::vector<report::Entry> engine = engineOnly(form);
    ASSERT_GT(entries.size(), engine.size());
    EXPECT_TRUE(sameEntries({entries.begin(), entries.begin() + engine.size()}, engine));
    EXPECT_EQ(entries[engine.size() + 1].text, "План производства");
    const report::Entry& table = entries[engine.size() + 3];
    ASSERT_EQ(table.kind, report::Entry::Kind::Table);
    ASSERT_EQ(table.table.size(), c.batches.size() + 2);
    for (std::size_t i = 0; i < c.batches.size(); ++i) {
        EXPECT_EQ(table.table[i + 1][3], numbers::numberToText(c.batches[i], ','));
        EXPECT_EQ(table.table[i + 1][5], c.hours[i]);
    }
    EXPECT_EQ(table.table.back()[5], c.total);
    const report::Entry& verdict = entries[entries.size() - 2];
    EXPECT_EQ(verdict.color, c.fits ? report::clBlack : report::clRed);
    EXPECT_THAT(verdict.text, HasSubstr(c.fits ? "План выполним" : "План не выполним"));
}

// Hand-checked: 300 t / 1500 kg = 200 batches x 4,83611 h; 540 t / 1800 kg =
// 300 x 6,89083 h; 500 t / 1650 kg = 303,03 -> 304 x 4,91417 h.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, ExamplePlans, ::testing::Values(
    ExamplePlan{"plan.ini", {200, 300, 304},
                {"967,222", "2067,249", "1493,90768"}, "4528,37868", true},
    ExamplePlan{"plan-overloaded.ini", {600, 750, 485},
                {"2901,666", "5168,1225", "2383,37245"}, "10453,16095", false}),
    rowprint::byFile);
// clang-format on

TEST(PlanReport, WithoutASolutionSaysThereIsNoPlan) {
    form::Form form = exampleForm("no-solution.ini");
    form.plan.fund = "7920";
    const std::vector<report::Entry> entries = reportWithPlan(form).entries();
    EXPECT_EQ(entries.back().text, results::kNoPlanResults);
}

TEST(PlanComparison, ShowsLoadAndVerdictOfBothVariants) {
    const auto variants = results::compareVariants(exampleForm("plan-overloaded.ini"), ',');
    const results::TextTable table = results::comparisonTable(variants, ',');
    const auto& load = table.rows[1];
    const auto& verdict = table.rows[2];
    EXPECT_EQ(load[0], "План: загрузка");
    EXPECT_EQ(load[1], "131,98 %");
    EXPECT_THAT(verdict[2], HasSubstr("не выполним"));
}

TEST(PlanExport, CsvAndPictureHoldThePlan) {
    const form::Form form = exampleForm("plan-overloaded.ini");
    const results::VariantRun run = results::runVariant(form, false, ',');
    ASSERT_TRUE(run.plan.has_value());
    const std::string csv = results::planCsv(*run.plan, ',');
    EXPECT_THAT(csv, HasSubstr("План производства\r\n"));
    EXPECT_THAT(csv, HasSubstr("Итого;;;;;10453,16095;131,98 %\r\n"));
    const std::string bar = results::planBarSvg(*run.plan, ',');
    EXPECT_THAT(bar, HasSubstr("class=\"overflow\""));
    EXPECT_THAT(bar, ::testing::Not(HasSubstr("class=\"reserve\"")));
    const std::string fits =
        results::planBarSvg(*results::runVariant(exampleForm("plan.ini"), false, ',').plan, ',');
    EXPECT_THAT(fits, HasSubstr("class=\"reserve\""));
    EXPECT_THAT(fits, ::testing::Not(HasSubstr("class=\"overflow\"")));
}

}  // namespace
