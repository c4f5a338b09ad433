// The year's production plan: batches, hours, load and verdict, the checks
// of its inputs, and the texts built on it.

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calc/calculate.h"
#include "form/form.h"
#include "form/plan.h"
#include "numbers/numbers.h"
#include "project/projectfile.h"
#include "report/memoryreport.h"
#include "results/calculation.h"
#include "results/jsonbuild.h"
#include "results/plan.h"
#include "results/planchart.h"
#include "results/resultsjson.h"
#include "results/studyoutput.h"
#include "results/summarycsv.h"
#include "results/summarytext.h"
#include "results/variantrun.h"
#include "tests/results/svgelements.h"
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

// ---- the plant's own times ----

struct ExtraTimeCase {
    const char* name;
    const char* auxiliary;  // h per batch, as typed; "" for none
    const char* changeover;
    const char* campaigns;
    long double output;  // t; 1000 kg batches of a 2 h cycle
    long double hours;
    long double campaignsCounted;
};

class ExtraTimeCases : public ::testing::TestWithParam<ExtraTimeCase> {};

form::Form oneProductPlan(const ExtraTimeCase& c) {
    form::Form form(',');
    form.setSpinEdit3(1);
    form.plan.fund = "100";
    form.plan.outputs[0] = numbers::numberToText(c.output, ',');
    form.plan.auxiliary[0] = c.auxiliary;
    form.plan.changeover[0] = c.changeover;
    form.plan.campaigns[0] = c.campaigns;
    return form;
}

results::CycleResults oneCycle(long double batchSize, long double cycleHours) {
    results::CycleResults cycles;
    results::ProductCycle cycle;
    cycle.number = 1;
    cycle.batchSize = batchSize;
    cycle.cycleHours = cycleHours;
    cycles.products.push_back(cycle);
    return cycles;
}

// Worked by hand: n = 10 batches of T = 2 h; t = n (T + aux) + k c.
TEST_P(ExtraTimeCases, AddToTheHoursOfTheYear) {
    const ExtraTimeCase& c = GetParam();
    const auto inputs = form::readPlan(oneProductPlan(c), ',');
    ASSERT_TRUE(inputs.has_value());
    const results::PlanResults plan = results::planResults(*inputs, oneCycle(1000, 2));
    ASSERT_EQ(plan.products.size(), 1u);
    EXPECT_EQ(plan.products[0].hours, c.hours);
    EXPECT_EQ(plan.products[0].campaigns, c.campaignsCounted);
    EXPECT_EQ(plan.hours, c.hours);
    EXPECT_EQ(plan.reserve, 100 - c.hours);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, ExtraTimeCases, ::testing::Values(
    ExtraTimeCase{"NoneTyped",             "",    "",  "",  10, 20, 1},
    ExtraTimeCase{"ZerosAsToday",          "0",   "0", "1", 10, 20, 1},
    ExtraTimeCase{"AuxiliaryPerBatch",     "0,5", "",  "",  10, 25, 1},
    ExtraTimeCase{"OneChangeover",         "",    "3", "",  10, 23, 1},
    ExtraTimeCase{"FourCampaigns",         "",    "3", "4", 10, 32, 4},
    ExtraTimeCase{"AllThree",              "0,5", "3", "4", 10, 37, 4},
    ExtraTimeCase{"NoBatchesNoChangeover", "0,5", "3", "4", 0,  0,  0}),
    rowprint::byName);
// clang-format on

// ---- apparatus in parallel and the load limit ----

// One product of 1000 kg batches and a 2 h cycle on a fund of 100 h: Q t is
// Q batches, 2 Q h. N apparatus out of phase share the batches, but each
// runs every campaign and so has every changeover: one apparatus works
// 2 Q / N + k c h, which must stay within MaxLoad % of the fund.
struct ParallelCase {
    const char* name;
    long double output;      // t per year
    const char* changeover;  // h per campaign, as typed
    const char* campaigns;
    const char* maxLoad;  // %, as typed; "" for none
    long double hours;
    long double reserve;  // to the limit
    std::optional<long double> parallel;
    const char* verdict;
};

void PrintTo(const ParallelCase& c, std::ostream* os) {
    *os << c.name;
}

class ParallelRule : public ::testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelRule, CountsEveryChangeoverOnEachApparatus) {
    const ParallelCase& c = GetParam();
    form::Form form(',');
    form.setSpinEdit3(1);
    form.plan.fund = "100";
    form.plan.maxLoad = c.maxLoad;
    form.plan.outputs[0] = numbers::numberToText(c.output, ',');
    form.plan.changeover[0] = c.changeover;
    form.plan.campaigns[0] = c.campaigns;
    const auto inputs = form::readPlan(form, ',');
    ASSERT_TRUE(inputs.has_value());
    const results::PlanResults plan = results::planResults(*inputs, oneCycle(1000, 2));
    EXPECT_EQ(plan.hours, c.hours);
    EXPECT_NEAR(static_cast<double>(plan.reserve), static_cast<double>(c.reserve), 1e-9);
    EXPECT_EQ(plan.load, c.hours / 100);
    EXPECT_EQ(plan.parallelApparatus, c.parallel);
    EXPECT_EQ(plan.fits, c.parallel == 1);
    EXPECT_EQ(results::verdictText(plan, ','), c.verdict);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, ParallelRule, ::testing::Values(
    // 160 + 15 = 175 h; two: 80 + 15 = 95 h.
    ParallelCase{"ChangeoversOnEachOfTwo", 80, "15", "", "", 175, -75, 2,
                 "План не выполним: загрузка 175,0 %, не хватает 75,0 ч/год; нужно аппаратов, "
                 "работающих параллельно: 2"},
    // 170 + 20 = 190 h, less than two funds; but two: 85 + 20 = 105 h, three:
    // 56,67 + 20 = 76,67 h.
    ParallelCase{"ChangeoversNeedAThird", 85, "20", "", "", 190, -90, 3,
                 "План не выполним: загрузка 190,0 %, не хватает 90,0 ч/год; нужно аппаратов, "
                 "работающих параллельно: 3"},
    // 70 h within 80 h.
    ParallelCase{"WithinTheLimit", 35, "", "", "80", 70, 10, 1,
                 "План выполним: загрузка 70,0 %, резерв до предела загрузки 80 %: 10,0 ч/год"},
    // 90 h within the fund without a limit.
    ParallelCase{"NoLimitOneFits", 45, "", "", "", 90, 10, 1,
                 "План выполним: загрузка 90,0 %, резерв 10,0 ч/год"},
    // 90 h within the fund, over 80 h; two: 45 h.
    ParallelCase{"LimitMovesOneToTwo", 45, "", "", "80", 90, -10, 2,
                 "План не выполним: загрузка 90,0 %, до предела загрузки 80 % не хватает 10,0 "
                 "ч/год; нужно аппаратов, работающих параллельно: 2"},
    // 90 h within 90,5 h.
    ParallelCase{"DecimalLimit", 45, "", "", "90,5", 90, 0.5L, 1,
                 "План выполним: загрузка 90,0 %, резерв до предела загрузки 90,5 %: 0,5 ч/год"},
    // 3 x 30 = 90 h of changeovers alone pass 80 h: 20 / N + 90 never fits.
    ParallelCase{"ChangeoversAlonePassTheLimit", 10, "30", "3", "80", 110, -30, std::nullopt,
                 "План не выполним: загрузка 110,0 %, до предела загрузки 80 % не хватает 30,0 "
                 "ч/год; переналадки одни занимают 90,0 ч/год, больше предела загрузки аппарата "
                 "80,0 ч/год: параллельные аппараты не помогают"},
    // 2 x 40 = 80 h of changeovers leave nothing of 80 h for 10 h of batches.
    ParallelCase{"ChangeoversEqualToTheLimit", 5, "40", "2", "80", 90, -10, std::nullopt,
                 "План не выполним: загрузка 90,0 %, до предела загрузки 80 % не хватает 10,0 "
                 "ч/год; переналадки одни занимают 80,0 ч/год, больше предела загрузки аппарата "
                 "80,0 ч/год: параллельные аппараты не помогают"}),
    rowprint::byName);
// clang-format on

// ---- the margin of a design ----

// The same product on a fund of 100 h: Q t need ceil(Q f) batches of 2 h
// when every output is raised by the factor f. The headroom is the largest
// f, in steps of 0,001, with which the N apparatus still make the plan.
struct HeadroomCase {
    const char* name;
    long double output;
    const char* changeover;
    const char* maxLoad;
    long double units;
    std::optional<long double> headroom;
};

void PrintTo(const HeadroomCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputHeadroom : public ::testing::TestWithParam<HeadroomCase> {};

TEST_P(OutputHeadroom, IsTheLargestFactorTheApparatusStillMake) {
    const HeadroomCase& c = GetParam();
    form::Form form(',');
    form.setSpinEdit3(1);
    form.plan.fund = "100";
    form.plan.maxLoad = c.maxLoad;
    form.plan.outputs[0] = numbers::numberToText(c.output, ',');
    form.plan.changeover[0] = c.changeover;
    const auto inputs = form::readPlan(form, ',');
    ASSERT_TRUE(inputs.has_value());
    EXPECT_EQ(results::outputHeadroom(*inputs, oneCycle(1000, 2), c.units), c.headroom);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, OutputHeadroom, ::testing::Values(
    // 2 ceil(40 f) <= 100: 40 f <= 50, f = 1,25.
    HeadroomCase{"quarterMore",              40, "",   "",   1, 1.25L},
    // 2 ceil(35 f) <= 100: f <= 50 / 35 = 1,42857; 1,429 would need 51.
    HeadroomCase{"roundedDownToATenth",      35, "",   "",   1, 1.428L},
    // 2 ceil(35 f) <= 80: f <= 40 / 35 = 1,142857.
    HeadroomCase{"withinTheLoadLimit",       35, "",   "80", 1, 1.142L},
    // Two apparatus, each with the 15 h changeover: ceil(80 f) + 15 <= 100,
    // f <= 85 / 80 = 1,0625.
    HeadroomCase{"changeoversOnEachOfTwo",   80, "15", "",   2, 1.062L},
    // 160 h need two: one apparatus makes nothing more.
    HeadroomCase{"moreApparatusNeeded",      80, "",   "",   1, 1.0L},
    // No output takes time: no bound.
    HeadroomCase{"nothingToMake",            0,  "",   "",   1, std::nullopt}),
    rowprint::byName);
// clang-format on

// 175 h of one product with a 15 h changeover: two apparatus work 80 + 15 =
// 95 h each, 5 h (5 %) in reserve; one alone would lack 75 h (75 %).
TEST(DesignMargin, StatesOneApparatussHoursAndReserveWithNAndOneFewer) {
    form::Form form(',');
    form.setSpinEdit3(1);
    form.plan.fund = "100";
    form.plan.outputs[0] = "80";
    form.plan.changeover[0] = "15";
    const auto inputs = form::readPlan(form, ',');
    ASSERT_TRUE(inputs.has_value());
    const results::PlanResults plan = results::planResults(*inputs, oneCycle(1000, 2));
    EXPECT_EQ(plan.hoursPerApparatus(2), 95.0L);
    EXPECT_EQ(plan.reserveWith(2), 5.0L);
    EXPECT_EQ(plan.reserveWith(1), -75.0L);
    EXPECT_EQ(results::reserveWithText(plan, 2, ','), "резерв 5,0 ч (5,0 %)");
    EXPECT_EQ(results::reserveWithText(plan, 1, ','), "не хватает 75,0 ч (75,0 %)");
}

TEST(ParallelRule, TheShortVerdictNamesTheLimit) {
    form::PlanInputs inputs;
    inputs.fund = 100;
    inputs.maxLoad = 80;
    inputs.outputs = {45};
    const results::PlanResults over = results::planResults(inputs, oneCycle(1000, 2));
    EXPECT_EQ(results::shortVerdictText(over, ','),
              "не выполним, до предела загрузки 80 % не хватает 10,0 ч; аппаратов: 2");
    inputs.outputs = {35};
    const results::PlanResults within = results::planResults(inputs, oneCycle(1000, 2));
    EXPECT_EQ(results::shortVerdictText(within, ','),
              "выполним, резерв до предела загрузки 80 %: 10,0 ч");
}

TEST(PlanExtraTimes, ThePlanWithoutThemGivesTodaysNumbersExactly) {
    const PlanCase c{"", 7920, {{1500, 4.83611L, 300}, {1650, 4.91417L, 500}}, {}, {}, 0, 0, true,
                     1,  0};
    const results::PlanResults without = planOf(c);
    form::PlanInputs inputs;
    inputs.fund = 7920;
    inputs.outputs = {300, 500};
    inputs.auxiliary = {0, 0};
    inputs.changeover = {0, 0};
    inputs.campaigns = {1, 1};
    results::CycleResults cycles;
    cycles.products = {oneCycle(1500, 4.83611L).products[0], oneCycle(1650, 4.91417L).products[0]};
    cycles.products[1].number = 2;
    const results::PlanResults with = results::planResults(inputs, cycles);
    EXPECT_EQ(with.products[0].hours, 200 * 4.83611L);
    EXPECT_EQ(with.products[1].hours, 304 * 4.91417L);
    EXPECT_EQ(with.hours, without.hours);
    EXPECT_EQ(with.reserve, without.reserve);
}

TEST(PlanExtraTimes, TheBarHatchesTheChangeoverAndTheAuxiliaryTime) {
    ExtraTimeCase c{"", "0,5", "3", "4", 10, 37, 4};
    const auto inputs = form::readPlan(oneProductPlan(c), ',');
    const std::string bar =
        results::planBarSvg(results::planResults(*inputs, oneCycle(1000, 2)), ',');
    // 960 px for the fund of 100 h: 12 h of changeover, 20 h of cycles, 5 h aux.
    EXPECT_THAT(bar, HasSubstr("<rect class=\"changeover\" x=\"20\" y=\"70\" width=\"115.2\""));
    EXPECT_THAT(bar, HasSubstr("<rect class=\"campaign\" x=\"135.2\" y=\"70\" width=\"192\""));
    EXPECT_THAT(bar, HasSubstr("<rect class=\"auxiliary\" x=\"327.2\" y=\"70\" width=\"48\""));
    EXPECT_THAT(bar, HasSubstr("class=\"hatch\""));
    EXPECT_THAT(bar, HasSubstr("+ 5,0 ч вспом. + 12,0 ч переналадки = 37,0 ч/год"));
}

// A product without a campaigns figure has one campaign a year: 10 batches
// of 2 h and one changeover of 3 h.
TEST(PlanExtraTimes, NoCampaignsFigureIsOneCampaign) {
    form::PlanInputs inputs;
    inputs.fund = 100;
    inputs.outputs = {10};
    inputs.changeover = {3};
    const results::PlanResults plan = results::planResults(inputs, oneCycle(1000, 2));
    EXPECT_EQ(plan.products.at(0).hours, 23);
}

// The reserve is named inside its segment only where 120 px hold the name:
// on a fund of 100 h (9,6 px per hour) 20 h are 192 px, 6 h only 57,6 px.
class ReserveLabel : public ::testing::TestWithParam<std::pair<long double, const char*>> {};

TEST_P(ReserveLabel, ShowsWhereTheSegmentHoldsIt) {
    form::PlanInputs inputs;
    inputs.fund = 100;
    inputs.outputs = {GetParam().first};
    const auto svg = svgtest::elements(
        results::planBarSvg(results::planResults(inputs, oneCycle(1000, 2)), ','));
    const auto labels =
        svgtest::rows(svg,
                      [](const svgtest::Element& e) {
                          return e.name == "text" && e.at("#text").starts_with("резерв");
                      },
                      {"#text"});
    EXPECT_EQ(labels, GetParam().second ? std::vector<std::string>{GetParam().second}
                                        : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Plan, ReserveLabel,
                         ::testing::Values(std::pair<long double, const char*>{40, "резерв 20,0 ч"},
                                           std::pair<long double, const char*>{47, nullptr}));

// ---- small figures and figures beyond the range ----

struct ShortfallCase {
    long double hours;
    const char* text;
};

class Shortfall : public ::testing::TestWithParam<ShortfallCase> {};

TEST_P(Shortfall, ShowsAsManyDecimalsAsMakeItNonZero) {
    EXPECT_EQ(results::shortfallText(GetParam().hours, ','), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, Shortfall, ::testing::Values(
    ShortfallCase{0,          "0,0"},
    ShortfallCase{0.04L,      "0,04"},
    ShortfallCase{0.049L,     "0,05"},
    ShortfallCase{0.06L,      "0,1"},
    ShortfallCase{0.004L,     "0,004"},
    ShortfallCase{0.00002L,   "0,00002"},
    ShortfallCase{0.000015L,  "0,00002"},
    ShortfallCase{0.000004L,  "4E-6"},
    ShortfallCase{24,         "24,0"}));
// clang-format on

// The audit's case: a fund of 967,22 h against 967,26 h needed.
TEST(Shortfall, AFourHundredthOfAnHourIsNotZero) {
    form::PlanInputs inputs;
    inputs.fund = 967.22L;
    inputs.outputs = {1};
    const results::PlanResults plan = results::planResults(inputs, oneCycle(1000, 967.26L));
    ASSERT_FALSE(plan.fits);
    EXPECT_THAT(results::verdictText(plan, ','), HasSubstr("не хватает 0,04 ч/год"));
    EXPECT_THAT(results::planBarSvg(plan, ','), HasSubstr("сверх фонда 0,04 ч"));
}

// Hours 200 times the fund put the fund's mark at x = 24,8 (4,8 px per hour
// from x = 20): the label centred on it would start left of the picture.
TEST(PlanBar, TheFundsLabelStaysInsideThePictureWhenTheHoursFarExceedIt) {
    form::PlanInputs inputs;
    inputs.fund = 1;
    inputs.outputs = {200};
    const auto svg = svgtest::elements(
        results::planBarSvg(results::planResults(inputs, oneCycle(1000, 1)), ','));
    const auto labels =
        svgtest::rows(svg, [](const svgtest::Element& e) { return e.text.rfind("фонд ", 0) == 0; },
                      {"x", "text-anchor", "#text"});
    // "фонд 1,0 ч", 10 characters of at most 7 px, centred 4 px from the edge.
    EXPECT_EQ(labels, std::vector<std::string>{"39 middle фонд 1,0 ч"});
}

// A figure of the plan beyond the range a double shows is refused with the
// message of the input it comes from, as an unreadable input is.
TEST(PlanRange, WaterTonnesBeyondTheRangeAreRefusedAsTheWaterRise) {
    form::PlanInputs inputs;
    inputs.fund = 8000;
    inputs.outputs = {1};
    inputs.waterRise = 1e-4900L;
    results::CycleResults cycles = oneCycle(1000, 2);
    results::HeatDuty duty;
    duty.heatPerBatchMJ = 100;
    cycles.products[0].coolingDuty = duty;
    const results::PlanOutcome outcome = results::planOutcome(inputs, cycles);
    const auto* refusal = std::get_if<results::PlanRefusal>(&outcome);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text,
              "План производства: поле \"Нагрев охлаждающей воды, K\" заполнено неверно: с этим "
              "значением числа плана выходят за пределы, доступные расчету");
    ASSERT_TRUE(refusal->input.has_value());
    EXPECT_EQ(refusal->input->field, form::PlanField::WaterRise);
    EXPECT_EQ(refusal->input->product, -1);
}

TEST(PlanRange, SteamTonnesBeyondTheRangeAreRefusedAsTheSteamHeat) {
    form::PlanInputs inputs;
    inputs.fund = 8000;
    inputs.outputs = {1};
    inputs.steamHeat = 1e-4900L;
    results::CycleResults cycles = oneCycle(1000, 2);
    results::HeatDuty duty;
    duty.heatPerBatchMJ = 100;
    cycles.products[0].heatingDuty = duty;
    const results::PlanOutcome outcome = results::planOutcome(inputs, cycles);
    const auto* refusal = std::get_if<results::PlanRefusal>(&outcome);
    ASSERT_NE(refusal, nullptr);
    ASSERT_TRUE(refusal->input.has_value());
    EXPECT_EQ(refusal->input->field, form::PlanField::SteamHeat);
}

// Hours beyond the range have no one input as their cause.
TEST(PlanRange, HoursBeyondTheRangeNameNoInput) {
    form::PlanInputs inputs;
    inputs.fund = 8000;
    inputs.outputs = {1e306L};
    const results::PlanOutcome outcome = results::planOutcome(inputs, oneCycle(1000, 2));
    const auto* refusal = std::get_if<results::PlanRefusal>(&outcome);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->text, results::kPlanTooLarge);
    EXPECT_FALSE(refusal->input.has_value());
}

// ---- the year bar's geometry, worked by hand ----

struct BarCase {
    const char* name;
    long double fund;
    std::vector<std::string> campaigns;  // x y width height
    std::vector<std::string> rest;       // the reserve or the overflow: class x y width height
    std::string fundLine;                // x1 y1 x2 y2
    std::string fundAnchor;
    std::vector<std::string> texts;  // x y text
};

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanBar : public ::testing::TestWithParam<BarCase> {};

// 20 h and 28 h (10 batches of 2 h, 7 of 4 h) on a bar of 960 px from
// x = 20: a fund of 96 h gives 10 px per hour and 48 h of reserve; a fund
// of 24 h is drawn at the 48 h of the plan, 20 px per hour, and the 24 h
// past the fund are the overflow.
TEST_P(PlanBar, PlacesCampaignsReserveOrOverflowAndTheFund) {
    const BarCase& c = GetParam();
    const PlanCase plan{c.name, c.fund, {{1000, 2, 10}, {1000, 4, 7}}, {}, {}, 0, 0, true, 1, 0};
    const auto svg = svgtest::elements(results::planBarSvg(planOf(plan), ','));
    using svgtest::named;
    using svgtest::rows;
    EXPECT_EQ(rows(svg, named("rect", "campaign"), {"x", "y", "width", "height"}), c.campaigns);
    EXPECT_EQ(rows(svg,
                   [](const svgtest::Element& e) {
                       return e.at("class") == "reserve" || e.at("class") == "overflow";
                   },
                   {"class", "x", "y", "width", "height"}),
              c.rest);
    EXPECT_EQ(rows(svg, named("line", "fund"), {"x1", "y1", "x2", "y2"}),
              std::vector<std::string>{c.fundLine});
    EXPECT_EQ(rows(svg, named("text"), {"x", "y", "#text"}), c.texts);
    EXPECT_EQ(rows(svg, [](const svgtest::Element& e) { return e.text.rfind("фонд ", 0) == 0; },
                   {"text-anchor"}),
              std::vector<std::string>{c.fundAnchor});
    // Legend rows 22 px apart from y = 160, the swatch 11 px above the text.
    EXPECT_EQ(rows(svg, named("rect", "legend"), {"x", "y", "width", "height"}),
              (std::vector<std::string>{"20 149 22 14", "20 171 22 14"}));
    EXPECT_EQ(rows(svg, named("svg"), {"height"}), std::vector<std::string>{"248"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, PlanBar, ::testing::Values(
    BarCase{"Fits", 96,
            {"20 70 200 40", "220 70 280 40"},
            {"reserve 500 70 480 40"},
            "980 58 980 122", "end",
            {"20 22 План производства: Эффективный фонд рабочего времени: 96 ч/год",
             "20 42 План выполним: загрузка 50,0 %, резерв 48,0 ч/год",
             "120 94 №1", "360 94 №2",
             "740 94 резерв 48,0 ч",
             "20 134 0 ч", "980 54 фонд 96,0 ч",
             "48 160 Продукт №1: 10 партий × 2 ч = 20,0 ч/год",
             "48 182 Продукт №2: 7 партий × 4 ч = 28,0 ч/год"}},
    BarCase{"DoesNotFit", 24,
            {"20 70 400 40", "420 70 560 40"},
            {"overflow 500 64 480 52"},
            "500 58 500 122", "middle",
            {"20 22 План производства: Эффективный фонд рабочего времени: 24 ч/год",
             "20 42 План не выполним: загрузка 200,0 %, не хватает 24,0 ч/год; нужно аппаратов, "
             "работающих параллельно: 2",
             "220 94 №1", "700 94 №2",
             "720 134 сверх фонда 24,0 ч",
             "20 134 0 ч", "500 54 фонд 24,0 ч",
             "48 160 Продукт №1: 10 партий × 2 ч = 20,0 ч/год",
             "48 182 Продукт №2: 7 партий × 4 ч = 28,0 ч/год"}}),
    rowprint::byName);
// clang-format on

// The same 48 h on a fund of 96 h, 10 px per hour: the reserve and the
// overflow reach to the load limit (72 h at x = 740, 24 h at x = 260), not
// to the fund.
TEST(PlanBar, WithALoadLimitTheReserveAndTheOverflowEndAtIt) {
    using svgtest::rows;
    const auto rest = [](const svgtest::Element& e) {
        return e.at("class") == "reserve" || e.at("class") == "overflow";
    };
    const auto restLabel = [](const svgtest::Element& e) {
        return e.text.rfind("резерв", 0) == 0 || e.text.rfind("сверх", 0) == 0;
    };
    form::PlanInputs inputs;
    inputs.fund = 96;
    inputs.outputs = {10, 7};
    results::CycleResults cycles = oneCycle(1000, 2);
    cycles.products.push_back(oneCycle(1000, 4).products[0]);
    cycles.products[1].number = 2;
    inputs.maxLoad = 75;
    const auto within =
        svgtest::elements(results::planBarSvg(results::planResults(inputs, cycles), ','));
    EXPECT_EQ(rows(within, rest, {"class", "x", "y", "width", "height"}),
              std::vector<std::string>{"reserve 500 70 240 40"});
    EXPECT_EQ(rows(within, restLabel, {"x", "#text"}),
              std::vector<std::string>{"620 резерв 24,0 ч"});
    inputs.maxLoad = 25;
    const auto over =
        svgtest::elements(results::planBarSvg(results::planResults(inputs, cycles), ','));
    EXPECT_EQ(rows(over, rest, {"class", "x", "y", "width", "height"}),
              std::vector<std::string>{"overflow 260 64 240 52"});
    EXPECT_EQ(rows(over, restLabel, {"x", "#text"}),
              std::vector<std::string>{"260 сверх предела загрузки 24,0 ч"});
}

// A fund of 960 h; 10 batches of 2 h, 0,1 h each besides, one campaign after
// 0,5 h.
form::PlanInputs shortExtraTimes() {
    form::PlanInputs inputs;
    inputs.fund = 960;
    inputs.outputs = {10};
    inputs.auxiliary = {0.1L};
    inputs.changeover = {0.5L};
    inputs.campaigns = {1};
    return inputs;
}

// A changeover of half a pixel and an auxiliary time of one are still drawn,
// hatched, and named in the legend: a fund of 960 h is 1 px per hour; 10
// batches of 2 h, 0,1 h each besides, one campaign after 0,5 h.
TEST(PlanBar, DrawsAndHatchesTheShortestExtraTimes) {
    const form::PlanInputs inputs = shortExtraTimes();
    const auto svg = svgtest::elements(
        results::planBarSvg(results::planResults(inputs, oneCycle(1000, 2)), ','));
    using svgtest::named;
    using svgtest::rows;
    const auto bars = [](const svgtest::Element& e) {
        return e.name == "rect" && (e.at("class") == "changeover" || e.at("class") == "campaign" ||
                                    e.at("class") == "auxiliary");
    };
    EXPECT_EQ(rows(svg, bars, {"class", "x", "y", "width", "height"}),
              // The half-pixel changeover drawn 4 px wide, taken from the cycles.
              (std::vector<std::string>{"changeover 20 70 4 40", "campaign 24 70 16.5 40",
                                        "auxiliary 40.5 70 1 40"}));
    // Lines rising at 45 degrees every 7 px from half a step left of the
    // segment minus the bar's height, cut to the segment.
    // clang-format off
    EXPECT_EQ(rows(svg, named("line", "hatch"), {"x1", "y1", "x2", "y2"}),
              (std::vector<std::string>{
                  "20 73.5 23.5 70",     "20 80.5 24 76.5",     "20 87.5 24 83.5",
                  "20 94.5 24 90.5",     "20 101.5 24 97.5",    "20 108.5 24 104.5",
                  "40.5 73.5 41.5 72.5", "40.5 80.5 41.5 79.5", "40.5 87.5 41.5 86.5",
                  "40.5 94.5 41.5 93.5", "40.5 101.5 41.5 100.5", "40.5 108.5 41.5 107.5"}));
    // clang-format on
    const auto legend = rows(
        svg,
        [](const svgtest::Element& e) { return e.name == "text" && std::stod(e.at("y")) >= 160; },
        {"x", "y", "#text"});
    EXPECT_EQ(legend,
              (std::vector<std::string>{
                  "48 160 Продукт №1: 10 партий × 2 ч + 1,0 ч вспом. + 0,5 ч переналадки = 21,5 "
                  "ч/год",
                  "48 182 штриховка: переналадка перед кампанией и вспомогательное время партий"}));
    // Each legend swatch stands 11 px above its text's baseline.
    EXPECT_EQ(rows(svg, named("rect", "legend"), {"x", "y", "width", "height"}),
              (std::vector<std::string>{"20 149 22 14", "20 171 22 14"}));
}

// The columns of the auxiliary and changeover hours show for any such time,
// however short.
TEST(PlanTexts, TheTableShowsShortExtraTimesInTheirColumns) {
    const form::PlanInputs inputs = shortExtraTimes();
    const results::TextTable table =
        results::planTable(results::planResults(inputs, oneCycle(1000, 2)), ',');
    EXPECT_EQ(table.header, (std::vector<std::string>{
                                "Продукт", "Годовой выпуск, т/год", "Размер партии, кг",
                                "Партий в год", "Длительность цикла, ч", "Вспом. время, ч/год",
                                "Перенал., ч/год", "Часов в год", "Доля фонда"}));
    // 21,5 h of 960 h.
    EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{
                              {"1", "10", "1000", "10", "2", "1,0", "0,5", "21,5", "2,2 %"},
                              {"Итого", "", "", "", "", "", "", "21,5", "2,2 %"}}));
}

// Each product's hours over the fund, worked by hand.
struct ShareCase {
    const char* name;
    long double fund;
    std::vector<CaseProduct> products;
    std::vector<long double> shares;
    long double load;
};

void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanShares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(PlanShares, AreTheHoursOverTheFund) {
    const ShareCase& c = GetParam();
    const results::PlanResults plan =
        planOf(PlanCase{c.name, c.fund, c.products, {}, {}, 0, 0, true, 1, 0});
    ASSERT_EQ(plan.products.size(), c.shares.size());
    for (std::size_t i = 0; i < c.shares.size(); ++i) {
        EXPECT_EQ(plan.products[i].share, c.shares[i]) << "product " << i;
    }
    EXPECT_EQ(plan.load, c.load);
}

// 1000 kg batches: 10 t are 10 batches.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, PlanShares, ::testing::Values(
    ShareCase{"QuarterAndHalf",   80,   {{1000, 2, 10}, {1000, 4, 10}}, {0.25L, 0.5L},  0.75L},
    ShareCase{"OverTheFund",      8,    {{1000, 2, 10}},                {2.5L},         2.5L},
    ShareCase{"FundBelowOneHour", 0.5L, {{1000, 1, 1}},                 {2},            2},
    ShareCase{"NoBatchesNoShare", 80,   {{1000, 2, 0}, {1000, 4, 10}},  {0, 0.5L},      0.5L}),
    rowprint::byName);
// clang-format on

// ---- decisions at five decimals ----

struct DecisionCase {
    const char* name;
    long double fund;
    std::vector<CaseProduct> products;
    long double batches;  // of the first product
    bool fits;
    long double reserve;
    long double parallel;
};

class PlanDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(PlanDecisions, AreMadeAtFiveDecimals) {
    const DecisionCase& c = GetParam();
    const results::PlanResults plan =
        planOf(PlanCase{c.name, c.fund, c.products, {}, {}, 0, 0, true, 1, 0});
    EXPECT_EQ(plan.products[0].batches, c.batches);
    EXPECT_EQ(plan.fits, c.fits);
    EXPECT_EQ(plan.parallelApparatus, c.parallel);
    if (c.fits) {
        EXPECT_NEAR(static_cast<double>(plan.reserve), static_cast<double>(c.reserve), 1e-9);
        EXPECT_GE(plan.reserve, 0);
    }
}

// 39 kg / 1,3 kg is 30 batches, though 1000 * 0,039 / 1,3 is a little over
// 30 in binary; 9 x 0,1 h is a little over the fund of 0,9 h in binary, and
// over two funds of 0,45 h.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, PlanDecisions, ::testing::Values(
    DecisionCase{"BatchesOfAnInexactQuotient", 7920,  {{1.3L, 1, 0.039L}},  30, true,  7890, 1},
    DecisionCase{"FundEqualToTheHours",        0.9L,  {{1000, 0.1L, 9}},     9,  true,  0,    1},
    DecisionCase{"ExactlyTwoFunds",            0.45L, {{1000, 0.1L, 9}},     9,  false, 0,    2},
    DecisionCase{"JustOverTwoFunds",           0.45L, {{1000, 0.10001L, 9}}, 9,  false, 0,    3}),
    rowprint::byName);
// clang-format on

// Every figure stated by hand: 20 h and 30 h of an 80 h fund; the reserve
// (30 h), the total (50 h), the shares and the load all differ.
TEST(PlanTexts, StateSharesReserveAndBusiestByHand) {
    const PlanCase c{"", 80, {{1000, 2, 10}, {1000, 3, 10}}, {}, {}, 0, 0, true, 1, 0};
    const results::PlanResults plan = planOf(c);
    const results::TextTable table = results::planTable(plan, ',');
    EXPECT_EQ(table.rows[0].back(), "25,0 %");
    EXPECT_EQ(table.rows[1].back(), "37,5 %");
    EXPECT_EQ(table.rows[2][5], "50,0");
    EXPECT_EQ(table.rows[2].back(), "62,5 %");
    EXPECT_EQ(results::verdictText(plan, ','), "План выполним: загрузка 62,5 %, резерв 30,0 ч/год");
    EXPECT_EQ(results::shortVerdictText(plan, ','), "выполним, резерв 30,0 ч");
    EXPECT_EQ(results::busiestText(plan, ','),
              "Больше всего времени занимает продукт №2: 30,0 ч/год (37,5 %)");
}

TEST(PlanTexts, StateTheShortfallAndTheApparatusByHand) {
    const PlanCase c{"", 40, {{1000, 2, 10}, {1000, 3, 10}}, {}, {}, 0, 0, true, 1, 0};
    const results::PlanResults plan = planOf(c);
    EXPECT_EQ(results::verdictText(plan, ','),
              "План не выполним: загрузка 125,0 %, не хватает 10,0 ч/год; нужно аппаратов, "
              "работающих параллельно: 2");
    EXPECT_EQ(results::shortVerdictText(plan, ','), "не выполним, не хватает 10,0 ч; аппаратов: 2");
}

TEST(PlanTexts, NoHoursNoBusiestProduct) {
    const PlanCase c{"", 100, {{1000, 2, 0}, {1000, 3, 0}}, {}, {}, 0, 0, true, 1, 0};
    const results::PlanResults plan = planOf(c);
    EXPECT_EQ(plan.busiest(), nullptr);
    EXPECT_EQ(results::busiestText(plan, ','),
              "Продукты плана не занимают времени: годовой выпуск нулевой");
}

struct DecimalCase {
    const char* name;
    long double value;
    const char* text;
};

class OneDecimal : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(OneDecimal, ShowsHoursWithOneDecimal) {
    EXPECT_EQ(results::hoursText(GetParam().value, ','), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, OneDecimal, ::testing::Values(
    DecimalCase{"FiveDecimals",   1493.90768L, "1493,9"},
    DecimalCase{"Whole",          967,         "967,0"},
    DecimalCase{"Zero",           0,           "0,0"},
    DecimalCase{"RoundsUp",       2067.249L,   "2067,2"},
    DecimalCase{"CarriesOver",    9.96L,       "10,0"},
    DecimalCase{"SmallNegative",  -0.06L,      "-0,1"},
    DecimalCase{"NegativeZero",   -0.04L,      "0,0"},
    DecimalCase{"Negative",       -12.34L,     "-12,3"},
    DecimalCase{"Huge",           1e20L,       "1E20"},
    // Up to 16 digits of tenths the decimal is written; past them the number.
    DecimalCase{"LastWithTenths", 999999999999999.9L, "999999999999999,9"},
    DecimalCase{"FirstWithout",   1e15L,       "1E15"}),
    rowprint::byName);
// clang-format on

TEST(PlanResultsJson, StatesShareAndParallelApparatusByHand) {
    const PlanCase c{"", 40, {{1000, 2, 10}, {1000, 3, 10}}, {}, {}, 0, 0, true, 1, 0};
    results::VariantRun run;
    run.results = results::CycleResults{};
    for (int i = 0; i < 2; ++i) {
        results::ProductCycle cycle;
        cycle.number = i + 1;
        cycle.batchSize = 1000;
        cycle.cycleHours = i == 0 ? 2 : 3;
        run.results->products.push_back(cycle);
    }
    run.plan = planOf(c);
    const std::string json = results::resultsJson({run});
    EXPECT_THAT(json, HasSubstr("\"hours\": 20, \"share\": 0.5,"));
    EXPECT_THAT(json, HasSubstr("\"hours\": 30, \"share\": 0.75,"));
    EXPECT_THAT(json, HasSubstr("\"reserve\": -10, \"fits\": false, \"parallelApparatus\": 2,"));
}

TEST(PlanRefusal, AnOutputTooLargeToComputeIsRefused) {
    form::PlanInputs inputs;
    inputs.fund = 7920;
    inputs.outputs = {numbers::textToNumber("1e4930", ',')};
    EXPECT_THROW(results::planResults(inputs, oneCycle(1000, 2)), results::PlanRefused);
}

// From 10^18 on a count no longer steps by one, so a plan that needs that
// many batches or apparatus is refused from exactly there. Batches of 1 kg:
// 10^15 t is 10^18 batches; 10^15 batches of 1000 h against a fund of 1 h
// need 10^18 apparatus.
struct CountingCase {
    const char* name;
    long double fund;
    long double output;
    long double cycleHours;
    bool refused;
};

void PrintTo(const CountingCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanCountingLimit : public ::testing::TestWithParam<CountingCase> {};

TEST_P(PlanCountingLimit, RefusesCountsFromTheLimitOn) {
    form::PlanInputs inputs;
    inputs.fund = GetParam().fund;
    inputs.outputs = {GetParam().output};
    const results::CycleResults cycles = oneCycle(1, GetParam().cycleHours);
    if (GetParam().refused) {
        EXPECT_THROW(results::planResults(inputs, cycles), results::PlanRefused);
    } else {
        EXPECT_NO_THROW(results::planResults(inputs, cycles));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, PlanCountingLimit, ::testing::Values(
    CountingCase{"BatchesAtTheLimit",      7920, 1e15L, 2,    true},
    CountingCase{"BatchesBelowIt",         7920, 1e14L, 2,    false},
    CountingCase{"ApparatusAtTheLimit",    1,    1e12L, 1000, true},
    CountingCase{"ApparatusBelowIt",       1,    1e12L, 100,  false}),
    rowprint::byName);
// clang-format on

TEST(PlanRefusal, AFundTooSmallToDrawIsRefusedByTheBar) {
    form::PlanInputs inputs;
    inputs.fund = numbers::textToNumber("1e-400", ',');
    inputs.outputs = {std::nullopt};
    const results::PlanResults plan = results::planResults(inputs, oneCycle(1000, 2));
    EXPECT_TRUE(results::planChartRefusal(plan, ',').has_value());
    EXPECT_THROW(results::planBarSvg(plan, ','), results::ChartError);
}

// A product that takes under an hour a year, or none, still gets its bar.
TEST(PlanRefusal, AProductOfLessThanAnHourIsDrawn) {
    results::PlanResults plan;
    plan.fund = 7920;
    for (const long double hours : {0.0L, 0.5L, 12.0L}) {
        results::ProductPlan product;
        product.number = static_cast<int>(plan.products.size()) + 1;
        product.hours = hours;
        plan.hours += hours;
        plan.products.push_back(product);
    }
    EXPECT_EQ(results::planChartRefusal(plan, ','), std::nullopt);
}

// A product the plan has no output for is left out, even where the outputs'
// storage runs on past their end (a vector that shrank keeps its old values
// there: reading one would put product 3 back into the plan).
TEST(PlanProducts, AProductBeyondThePlansOutputsIsLeftOut) {
    form::PlanInputs inputs;
    inputs.fund = 7920;
    inputs.outputs = {100, 100, 100};
    inputs.outputs.pop_back();
    results::CycleResults cycles;
    for (int number = 1; number <= 3; ++number) {
        cycles.products.push_back(oneCycle(1000, 2).products[0]);
        cycles.products.back().number = number;
    }
    const results::PlanResults plan = results::planResults(inputs, cycles);
    ASSERT_EQ(plan.products.size(), 2U);
    EXPECT_EQ(plan.hours, 2 * 100 * 2);  // 100 batches of 1 t, 2 h each, per product
}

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

// The steam and water figures belong to the whole plan: no product (-1), and
// the field, so that the window focuses their edit.
TEST(PlanFaults, TheSteamAndWaterFiguresNameNoProduct) {
    const std::pair<form::PlanField, void (*)(form::Form&)> cases[] = {
        {form::PlanField::SteamHeat, [](form::Form& f) { f.plan.steamHeat = "пар"; }},
        {form::PlanField::WaterRise, [](form::Form& f) { f.plan.waterRise = "-10"; }},
    };
    for (const auto& [field, spoil] : cases) {
        form::Form form = threeProducts("7920", "540");
        spoil(form);
        try {
            form::readPlan(form, ',');
            ADD_FAILURE() << "no rejection";
        } catch (const form::PlanRejected& rejected) {
            EXPECT_EQ(rejected.product(), -1);
            EXPECT_EQ(rejected.field(), field);
            EXPECT_EQ(std::string(rejected.what()), form::planFieldMessage(field, -1));
        }
    }
}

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
    const auto inputs = form::readPlan(form, ',');
    const calc::CalcOutcome outcome = calc::calculate(form, state, report, ',');
    results::writePlanOutcome(
        report, results::variantRun(state, outcome, form.searchMaxApp(), inputs), ',');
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
        EXPECT_EQ(table.table[i + 1][table.table[i + 1].size() - 2], c.hours[i]);
    }
    EXPECT_EQ(table.table.back()[table.table.back().size() - 2], c.total);
    const report::Entry& verdict = entries[engine.size() + 4];
    EXPECT_EQ(verdict.color, c.fits ? report::clBlack : report::clRed);
    EXPECT_THAT(verdict.text, HasSubstr(c.fits ? "План выполним" : "План не выполним"));
}

// Hand-checked: 300 t / 1500 kg = 200 batches x 4,83611 h; 540 t / 1800 kg =
// 300 x 6,89083 h (plan.ini: + 2 changeovers of 6 h); 500 t / 1650 kg =
// 303,03 -> 304 x 4,91417 h (plan.ini: + 304 x 0,5 h of cleaning).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, ExamplePlans, ::testing::Values(
    ExamplePlan{"plan.ini", {200, 300, 304},
                {"967,2", "2079,2", "1645,9"}, "4692,4", true},
    ExamplePlan{"plan-overloaded.ini", {600, 750, 485},
                {"2901,7", "5168,1", "2383,4"}, "10453,2", false}),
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
    EXPECT_EQ(load[1], "132,0 %");
    EXPECT_THAT(verdict[2], HasSubstr("не выполним"));
}

// Each variant's batches and hours per year, worked by hand: 10 batches of
// 2 h and of 3 h.
// The comparison's rows of the year's plan, per product.
std::vector<std::vector<std::string>> planRowsOf(const results::TextTable& table) {
    std::vector<std::vector<std::string>> planRows;
    for (const auto& row : table.rows) {
        if (row[0].find("в год") != std::string::npos) {
            planRows.push_back(row);
        }
    }
    return planRows;
}

TEST(PlanComparison, ProductRowsShowEachVariantsBatchesAndHours) {
    std::array<results::VariantRun, 2> variants;
    for (int v = 0; v < 2; ++v) {
        const long double cycle = v == 0 ? 2 : 3;
        variants[v].searchMaxApp = v == 1;
        variants[v].ending = results::VariantRun::Ending::Solved;
        variants[v].results = oneCycle(1000, cycle);
        variants[v].plan = planOf(PlanCase{"", 100, {{1000, cycle, 10}}, {}, {}, 0, 0, true, 1, 0});
    }
    const results::TextTable table = results::comparisonTable(variants, ',');
    EXPECT_EQ(planRowsOf(table),
              (std::vector<std::vector<std::string>>{{"Продукт №1: партий в год", "10", "10"},
                                                     {"Продукт №1: часов в год", "20", "30"}}));
}

// A solved variant shows its batch size and cycle; one stopped after the
// batch sizes were read shows the size it began with and no cycle.
TEST(VariantComparison, ProductRowsShowEachBatchSizeAndCycle) {
    std::array<results::VariantRun, 2> variants;
    variants[0].ending = results::VariantRun::Ending::Solved;
    variants[0].results = oneCycle(1000, 2.5L);
    variants[1].searchMaxApp = true;
    variants[1].ending = results::VariantRun::Ending::NoSolution;
    variants[1].batchSizes = {1500};
    const results::TextTable table = results::comparisonTable(variants, ',');
    std::vector<std::vector<std::string>> productRows;
    for (const auto& row : table.rows) {
        if (row[0].starts_with("Продукт №1")) {
            productRows.push_back(row);
        }
    }
    EXPECT_EQ(productRows, (std::vector<std::vector<std::string>>{
                               {"Продукт №1: размер партии, кг", "1000", "1500"},
                               {"Продукт №1: длительность цикла, ч", "2,5", "—"}}));
}

// The fewest whole units whose amount, at five decimals, reaches the amount
// sought. Below a step of 0,00001 a unit's amount rounds half to even, so the
// plain quotient falls one short.
struct WholeUnitsCase {
    const char* name;
    long double amount;
    long double unit;
    long double lowest;
    long double units;
};

void PrintTo(const WholeUnitsCase& c, std::ostream* out) {
    *out << c.name;
}

class WholeUnits : public ::testing::TestWithParam<WholeUnitsCase> {};

TEST_P(WholeUnits, AreTheFewestThatHoldTheAmount) {
    const WholeUnitsCase& c = GetParam();
    EXPECT_EQ(results::wholeUnitsHolding(c.amount, c.unit, c.lowest), c.units);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Amounts, WholeUnits, ::testing::Values(
    WholeUnitsCase{"Exact",            20,        2,         0, 10},
    WholeUnitsCase{"OneStepOver",      20.00001L, 2,         0, 11},
    WholeUnitsCase{"QuotientBelow",    0.3L,      0.1L,      0, 3},
    WholeUnitsCase{"NothingButLowest", 0,         2,         1, 1},
    // 0,000005 -> 0,5 step -> 0; two units -> 1 step.
    WholeUnitsCase{"HalfStepUnit",     0.00001L,  0.000005L, 0, 2},
    // 3 x 0,000015 -> 4,5 steps -> 4 < 5; four units -> 6 steps.
    WholeUnitsCase{"ThreeHalfSteps",   0.00005L,  0.000015L, 0, 4}),
    rowprint::byName);
// clang-format on

// One variant stopped before its plan: the comparison still shows the other's.
TEST(PlanComparison, APlanOfOneVariantIsShownBesideTheOtherWithout) {
    std::array<results::VariantRun, 2> variants;
    for (int v = 0; v < 2; ++v) {
        variants[v].searchMaxApp = v == 1;
        variants[v].ending = results::VariantRun::Ending::Solved;
        variants[v].results = oneCycle(1000, 2);
    }
    variants[1].plan = planOf(PlanCase{"", 100, {{1000, 2, 10}}, {}, {}, 0, 0, true, 1, 0});
    const results::TextTable table = results::comparisonTable(variants, ',');
    EXPECT_EQ(planRowsOf(table),
              (std::vector<std::vector<std::string>>{{"Продукт №1: партий в год", "—", "10"},
                                                     {"Продукт №1: часов в год", "—", "20"}}));
}

// The chart and the year bar in one picture: the wider width, the heights
// added, the bar moved down by the chart's height, each keeping its font.
TEST(PlanExport, TheStackedPictureHoldsBothDrawingsOneBelowTheOther) {
    const std::string top =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"40\" "
        "font-family=\"DejaVu Sans\"><rect class=\"a\"/></svg>";
    const std::string bottom =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"30\" "
        "font-size=\"11\"><rect class=\"b\"/></svg>";
    const std::string stacked = results::stackedSvg(top, bottom);
    EXPECT_THAT(stacked, HasSubstr("width=\"120\" height=\"70\" viewBox=\"0 0 120 70\""));
    EXPECT_THAT(stacked, HasSubstr("<g transform=\"translate(0 0)\" font-family=\"DejaVu Sans\">\n"
                                   "<rect class=\"a\"/></g>"));
    EXPECT_THAT(stacked, HasSubstr("<g transform=\"translate(0 40)\" font-size=\"11\">\n"
                                   "<rect class=\"b\"/></g>"));
    // A drawing without a size adds none.
    const std::string unsized = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>";
    EXPECT_THAT(results::stackedSvg(top, unsized),
                HasSubstr("width=\"100\" height=\"40\" viewBox=\"0 0 100 40\""));
}

TEST(PlanExport, CsvAndPictureHoldThePlan) {
    const form::Form form = exampleForm("plan-overloaded.ini");
    const results::VariantRun run = results::runVariant(form, false, ',');
    ASSERT_TRUE(run.computedPlan() != nullptr);
    const std::string csv = results::planCsv(*run.computedPlan(), ',');
    EXPECT_THAT(csv, HasSubstr("План производства\r\n"));
    EXPECT_THAT(csv, HasSubstr("Итого;;;;;10453,2;132,0 %\r\n"));
    const std::string bar = results::planBarSvg(*run.computedPlan(), ',');
    EXPECT_THAT(bar, HasSubstr("class=\"overflow\""));
    EXPECT_THAT(bar, ::testing::Not(HasSubstr("class=\"reserve\"")));
    const std::string fits = results::planBarSvg(
        *results::runVariant(exampleForm("plan.ini"), false, ',').computedPlan(), ',');
    EXPECT_THAT(fits, HasSubstr("class=\"reserve\""));
    EXPECT_THAT(fits, ::testing::Not(HasSubstr("class=\"overflow\"")));
}

TEST(PlanRefusal, TheReportSaysSoInRed) {
    form::Form form = exampleForm("plan.ini");
    form.plan.outputs[0] = "1" + std::string(4930, '0');
    const std::vector<report::Entry> entries = reportWithPlan(form).entries();
    EXPECT_EQ(entries.back().text, results::kPlanTooLarge);
    EXPECT_EQ(entries.back().color, report::clRed);
}

// ---- the plan's outcome: one value, shown alike by every writer ----

struct OutcomeCase {
    const char* name;
    const char* example;
    std::function<void(form::Form&)> edit;
    std::size_t outcome;  // the alternative of results::PlanOutcome
    // The "input" of "planRefusal" in results-json; nothing when the plan was
    // not refused and results-json has no such key.
    std::optional<std::string> refusedInput;
    std::string refusalText;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanOutcomeOfACalculation : public ::testing::TestWithParam<OutcomeCase> {};

constexpr std::size_t kNotSet = 0;
constexpr std::size_t kUnsolved = 1;
constexpr std::size_t kInterrupted = 2;
constexpr std::size_t kRefused = 3;
constexpr std::size_t kComputed = 4;

const std::string kHuge = "1" + std::string(4000, '9');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PlanOutcomeOfACalculation, ::testing::Values(
    OutcomeCase{"NoPlan", "demo.ini", [](form::Form&) {}, kNotSet, std::nullopt, ""},
    OutcomeCase{"Computed", "plan.ini", [](form::Form&) {}, kComputed, std::nullopt, ""},
    OutcomeCase{"NoSolution", "no-solution.ini", [](form::Form& f) { f.plan.fund = "7920"; },
                kUnsolved, std::nullopt, ""},
    OutcomeCase{"AnotherInputRejected", "plan.ini",
                [](form::Form& f) { f.StringGrid1.setCell(1, 1, ""); }, kInterrupted,
                std::nullopt, ""},
    OutcomeCase{"TooLarge", "plan.ini", [](form::Form& f) { f.plan.outputs[0] = kHuge; },
                kRefused, "null", results::kPlanTooLarge},
    OutcomeCase{"FundZero", "plan.ini", [](form::Form& f) { f.plan.fund = "0"; }, kRefused,
                R"({"field": "fund", "product": null})",
                form::planFieldMessage(form::PlanField::Fund, -1)},
    OutcomeCase{"SecondOutput", "plan.ini", [](form::Form& f) { f.plan.outputs[1] = "-5"; },
                kRefused, R"({"field": "output", "product": 2})",
                form::planFieldMessage(form::PlanField::Output, 1)},
    OutcomeCase{"ThirdCampaigns", "plan.ini", [](form::Form& f) { f.plan.campaigns[2] = "x"; },
                kRefused, R"({"field": "campaigns", "product": 3})",
                form::planFieldMessage(form::PlanField::Campaigns, 2)},
    OutcomeCase{"SteamHeat", "plan.ini", [](form::Form& f) { f.plan.steamHeat = "-1"; },
                kRefused, R"({"field": "steamHeat", "product": null})",
                form::planFieldMessage(form::PlanField::SteamHeat, -1)},
    OutcomeCase{"WaterRise", "plan.ini", [](form::Form& f) { f.plan.waterRise = "0"; },
                kRefused, R"({"field": "waterRise", "product": null})",
                form::planFieldMessage(form::PlanField::WaterRise, -1)}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_P(PlanOutcomeOfACalculation, IsOneValueAndResultsJsonTellsTheRefusal) {
    form::Form form = exampleForm(GetParam().example);
    GetParam().edit(form);
    const results::VariantRun run = results::runVariant(form, false, ',');
    EXPECT_EQ(run.plan.index(), GetParam().outcome);
    EXPECT_EQ(run.computedPlan() != nullptr, GetParam().outcome == kComputed);
    const std::string json = results::resultsJson({run});
    if (!GetParam().refusedInput) {
        EXPECT_THAT(json, ::testing::Not(HasSubstr("planRefusal")));
        EXPECT_EQ(run.planRefusal(), nullptr);
        return;
    }
    ASSERT_NE(run.planRefusal(), nullptr);
    EXPECT_EQ(run.planRefusal()->text, GetParam().refusalText);
    EXPECT_THAT(json, HasSubstr("\"plan\": null, \"planRefusal\": {\"text\": " +
                                results::json::text(GetParam().refusalText) +
                                ", \"input\": " + *GetParam().refusedInput + "}}"));
}

TEST(PlanOutcomeOfACalculation, TheRefusedInputOpensThePlanDialogThere) {
    form::Form form = exampleForm("plan.ini");
    form.plan.changeover[2] = "-1";
    calc::CalcState state;
    report::MemoryReport report;
    const results::Calculation done = results::calculateCommand(form, state, report, ',');
    EXPECT_EQ(done.faultyPlanInput(), (results::PlanInput{2, form::PlanField::Changeover}));
    form.plan.changeover[2] = "";
    form.plan.outputs[0] = kHuge;
    const results::Calculation tooLarge = results::calculateCommand(form, state, report, ',');
    EXPECT_EQ(tooLarge.faultyPlanInput(), std::nullopt) << "no input is at fault alone";
    ASSERT_NE(tooLarge.run.planRefusal(), nullptr);
}

// ---- heat duties and utilities ----

// plan.ini, worked by hand. Product 1 is heated from 20 to 80 °C by a
// carrier at 120 °C: Q = (1500 kg * 3200 + 500 * 2900 kg) * 60 K = 375 MJ
// (the common apparatus of 2900 kg); over its 2551 s that is 147,0 kW; the
// jacket of 6,4142 m^2 (the surface the heating time was computed on) at
// K = 350 and 100 K gives 224,5 kW at the start; 200 batches take 75 GJ,
// 75 000 MJ / 2100 kJ/kg = 35,7 t of steam. Product 3 is cooled from 90 to
// 30 °C by water at 15 °C: Q = (1650 * 3500 + 500 * 2900) * 60 = 433,5 MJ,
// the apparatus mass again the common one its cooling time takes; 4636 s
// give 93,5 kW; 6,27 m^2 at K = 400 and 75 K give 188,1 kW; 304 batches
// take 131,784 GJ, 131 784 000 kJ / (4,19 * 10) = 3145,2 t of water.
TEST(PlanUtilities, HeatingAndCoolingWorkedByHand) {
    const results::VariantRun run = results::runVariant(exampleForm("plan.ini"), false, ',');
    ASSERT_TRUE(run.computedPlan() != nullptr);
    const results::ProductPlan& first = *run.computedPlan()->product(1);
    ASSERT_TRUE(first.heating.has_value());
    EXPECT_FALSE(first.cooling.has_value());
    EXPECT_NEAR(static_cast<double>(first.heating->duty.heatPerBatchMJ), 375.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(first.heating->duty.meanKW), 375000.0 / 2551, 1e-9);
    EXPECT_NEAR(static_cast<double>(first.heating->duty.peakKW), 350 * 6.4142 * 100 / 1000, 0.05);
    EXPECT_NEAR(static_cast<double>(first.heating->perYearGJ), 75.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(first.heating->tonnesPerYear), 75000.0 / 2100, 1e-9);

    const results::ProductPlan& third = *run.computedPlan()->product(3);
    EXPECT_FALSE(third.heating.has_value());
    ASSERT_TRUE(third.cooling.has_value());
    EXPECT_NEAR(static_cast<double>(third.cooling->duty.heatPerBatchMJ), 433.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(third.cooling->duty.meanKW), 433500.0 / 4636, 1e-9);
    EXPECT_NEAR(static_cast<double>(third.cooling->duty.peakKW), 188.1, 0.05);
    EXPECT_NEAR(static_cast<double>(third.cooling->perYearGJ), 131.784, 1e-9);
    EXPECT_NEAR(static_cast<double>(third.cooling->tonnesPerYear), 131784000.0 / 41900, 1e-6);

    EXPECT_NEAR(static_cast<double>(run.computedPlan()->utilities.steamTonnes), 75000.0 / 2100,
                1e-9);
    EXPECT_NEAR(static_cast<double>(run.computedPlan()->utilities.waterTonnes), 131784000.0 / 41900,
                1e-6);
}

// With K = 1 000 000 the heating of product 1 lasts 2551 s * 350 / 10^6,
// which the durations take as one whole second: the mean duty is the whole
// 375 MJ over that second.
TEST(PlanUtilities, AHeatingOfOneSecondHasItsMeanDuty) {
    form::Form form = exampleForm("plan.ini");
    form.StringGrid11.setCell(1, 1, "1000000");
    const results::VariantRun run = results::runVariant(form, false, ',');
    ASSERT_TRUE(run.computedPlan() != nullptr);
    const results::ProductPlan& first = *run.computedPlan()->product(1);
    ASSERT_TRUE(first.heating.has_value());
    EXPECT_NEAR(static_cast<double>(first.heating->duty.meanKW), 375000.0, 1e-6);
}

// Self-heating and self-cooling rows have no duty: a dash in every column.
TEST(PlanUtilities, SelfRowsShowADash) {
    const results::VariantRun run = results::runVariant(exampleForm("plan.ini"), false, ',');
    const results::ProductPlan& second = *run.computedPlan()->product(2);
    EXPECT_FALSE(second.heating.has_value());
    EXPECT_FALSE(second.cooling.has_value());
    const results::TextTable table = results::utilitiesTable(*run.computedPlan(), ',');
    const std::vector<std::string> selfHeating = table.rows[2];
    EXPECT_EQ(selfHeating[0], "2");
    EXPECT_EQ(selfHeating[1], "Самонагревание");
    EXPECT_EQ(selfHeating[2], "—");
    EXPECT_EQ(selfHeating[6], "—");
    EXPECT_EQ(table.rows[0][2], "375,0");
    EXPECT_EQ(table.rows[0][6], "35,7");
    EXPECT_EQ(table.rows[5][7], "3145,2");
    const std::string csv = results::planCsv(*run.computedPlan(), ',');
    EXPECT_THAT(csv, HasSubstr("Теплоносители\r\n"));
    EXPECT_THAT(csv, HasSubstr("1;Нагревание;375,0;147,0;224,5;75,0;35,7;\r\n"));
}

TEST(PlanUtilities, ChangeTheSteamAndWaterFiguresTyped) {
    form::Form form = exampleForm("plan.ini");
    form.plan.steamHeat = "2000";
    form.plan.waterRise = "5";
    const results::VariantRun run = results::runVariant(form, false, ',');
    EXPECT_NEAR(static_cast<double>(run.computedPlan()->utilities.steamTonnes), 75000.0 / 2000,
                1e-9);
    EXPECT_NEAR(static_cast<double>(run.computedPlan()->utilities.waterTonnes), 131784000.0 / 20950,
                1e-6);
}

TEST(PlanUtilities, AProjectWithoutAPlanShowsNone) {
    const form::Form form = exampleForm("demo.ini");
    const std::vector<report::Entry> entries = reportWithPlan(form).entries();
    for (const report::Entry& entry : entries) {
        EXPECT_EQ(entry.text.find(results::kUtilitiesTitle), std::string::npos);
    }
    EXPECT_EQ(results::runVariant(form, false, ',').computedPlan(), nullptr);
}

// Hours equal to the typed fund fit with nothing over, as printed.
TEST(PlanDecisionsOnTheExample, AFundEqualToTheHoursFits) {
    form::Form form = exampleForm("plan.ini");
    form.plan.fund = "149,54354";
    form.plan.outputs[0] = "1,5";
    form.plan.outputs[1] = "37,8";
    form.plan.outputs[2] = "";
    form.plan.changeover[1] = "";
    form.plan.campaigns[1] = "";
    const results::VariantRun run = results::runVariant(form, false, ',');
    ASSERT_TRUE(run.computedPlan() != nullptr);
    EXPECT_TRUE(run.computedPlan()->fits);
    EXPECT_EQ(run.computedPlan()->reserve, 0);
    EXPECT_EQ(results::verdictText(*run.computedPlan(), ','),
              "План выполним: загрузка 100,0 %, резерв 0,0 ч/год");
}

// ---- contrast ----

double luminance(const std::string& hex) {
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double contrast(const std::string& a, const std::string& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class AlarmContrast : public ::testing::TestWithParam<const char*> {};

// The window's light and dark backgrounds, paper, and a near-black whose
// channels lie on the straight start of the brightness curve: the red
// verdict reads at 4,5:1 at least.
TEST_P(AlarmContrast, ReadsOnTheBackground) {
    const std::string background = GetParam();
    EXPECT_GE(contrast(results::alarmColorOn(background), background), 4.5);
}

// The darker red on a background as bright as mid grey (luminance 0,18) or
// brighter, the lighter one below it.
class AlarmChoice : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(AlarmChoice, FollowsTheBackgroundsBrightness) {
    EXPECT_EQ(results::alarmColorOn(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Plan, AlarmChoice,
                         ::testing::Values(std::pair{"#808080", "#b71c1c"},
                                           std::pair{"#767676", "#b71c1c"},
                                           std::pair{"#757575", "#ff8a80"}));

INSTANTIATE_TEST_SUITE_P(Plan, AlarmContrast,
                         ::testing::Values("#2b2d33", "#efefef", "#ffffff", "#1d1f24", "#0a0a0a"));

// The overflow and the reserve's outline are drawn in colours of the
// background's own contrast: the alarm red and the text colour.
TEST(PlanBarColors, MarksUseTheAlarmAndTheTextColour) {
    results::ChartColors dark;
    dark.background = "#2b2d33";
    dark.text = "#e4e6eb";
    dark.grid = "#303238";
    dark.alarm = results::alarmColorOn(dark.background);
    const PlanCase fits{"", 100, {{1000, 2, 10}}, {}, {}, 0, 0, true, 1, 0};
    EXPECT_THAT(results::planBarSvg(planOf(fits), ',', dark),
                HasSubstr("class=\"reserve\" x=\"212\" y=\"70\" width=\"768\" height=\"40\" "
                          "fill=\"#2b2d33\" stroke=\"#e4e6eb\""));
    const PlanCase over{"", 10, {{1000, 2, 10}}, {}, {}, 0, 0, true, 1, 0};
    const std::string svg = results::planBarSvg(planOf(over), ',', dark);
    EXPECT_THAT(svg, HasSubstr("stroke=\"" + dark.alarm + "\""));
    EXPECT_THAT(svg, ::testing::Not(HasSubstr("#d62728")));
    EXPECT_GE(contrast(dark.text, dark.background), 4.5);
}

}  // namespace
