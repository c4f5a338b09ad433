// The design study: candidate projects, the largest batch an apparatus
// holds, and the ranking of the candidates.

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calc/formulas.h"
#include "form/candidate.h"
#include "form/form.h"
#include "numbers/numbers.h"
#include "project/projectfile.h"
#include "results/designstudy.h"
#include "results/studyoutput.h"
#include "results/studyrange.h"
#include "tests/rowprint.h"

namespace {

using results::BatchRule;
using results::Candidate;
using results::DesignStudy;

form::Form exampleForm(const std::string& name) {
    form::Form form(',');
    project::loadProject(form, std::string(KALMENO_SOURCE_DIR) + "/examples/" + name);
    return form;
}

// ---- candidate projects ----

class CandidateProject : public ::testing::TestWithParam<BatchRule> {};

TEST_P(CandidateProject, IsTheProjectWithItsSeriesNarrowedAndItsBatchSizesReplaced) {
    const form::Form original = exampleForm("plan-overloaded.ini");
    const form::Form candidate = results::candidateProject(original, 4, GetParam(), ',');

    form::Form expected = original;
    expected.setSpinEdit1(2);
    expected.clearApparatusBeyondCount();
    for (int col = 1; col <= 2; ++col) {
        expected.Apparatus.setCell(col, 0, "2,5");
        expected.Apparatus.setCell(col, 1, "2900");
    }
    const std::vector<std::string> sizes = form::batchSizeTexts(candidate);
    if (GetParam() == BatchRule::Entered) {
        EXPECT_EQ(sizes, form::batchSizeTexts(original));
    } else {
        // 0,89999 · 2,5 / 0,00104 (product 1's index 0,00103968 rounds up);
        // product 3's 0,000925 rounds down to 0,00092, so its streams'
        // own 0,000925 counts: 2,249975 / 0,000925 = 2432,4054054.
        EXPECT_EQ(sizes, (std::vector<std::string>{"2163,4375", "2163,4375", "2432,4054"}));
    }
    form::replaceBatchSizes(expected, sizes);
    EXPECT_TRUE(candidate.sameProject(expected));
    EXPECT_EQ(candidate.EditRatioV_H, original.EditRatioV_H);
    EXPECT_EQ(candidate.RadioGroup1, original.RadioGroup1);
}

TEST_P(CandidateProject, WrittenOutAndOpenedAgainCalculatesToTheSameResults) {
    form::Form original = exampleForm("plan-overloaded.ini");
    original.RadioGroup1 = 1;
    const DesignStudy study = results::designStudy(original, {GetParam(), {}, 4}, ',');
    ASSERT_EQ(study.candidates.size(), 8u);
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_candidate.ini";
    for (const Candidate& c : study.candidates) {
        std::remove(path.c_str());
        project::saveProject(c.project, path);
        form::Form reopened(',');
        project::loadProject(reopened, path);
        EXPECT_TRUE(reopened.sameProject(c.project)) << c.column;
        const results::VariantRun again = results::runVariant(reopened, true, ',');
        EXPECT_EQ(again.ending, c.run.ending) << c.column;
        EXPECT_EQ(again.text, c.run.text) << c.column;
        EXPECT_EQ(again.batchSizes, c.run.batchSizes) << c.column;
        ASSERT_EQ(again.results.has_value(), c.run.results.has_value()) << c.column;
        if (again.results) {
            for (std::size_t p = 0; p < again.results->products.size(); ++p) {
                EXPECT_EQ(again.results->products[p].cycleHours,
                          c.run.results->products[p].cycleHours);
            }
            ASSERT_TRUE(again.computedPlan() != nullptr && c.run.computedPlan() != nullptr);
            EXPECT_EQ(again.computedPlan()->hours, c.run.computedPlan()->hours);
        }
    }
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Study, CandidateProject,
                         ::testing::Values(BatchRule::Entered, BatchRule::Largest),
                         [](const auto& info) {
                             return std::string(results::ruleName(info.param));
                         });

TEST(CandidateProject, TheStudyLeavesTheUsersProjectAsItWas) {
    const form::Form original = exampleForm("plan.ini");
    form::Form studied = original;
    results::designStudy(studied, {}, ',');
    EXPECT_TRUE(studied.sameProject(original));
}

// An upper fill factor of 0,00001 leaves no batch at all (the largest is
// computed a step below it): that product keeps the size typed.
TEST(CandidateProject, AProductWithoutALargestBatchKeepsItsEnteredSize) {
    form::Form original = exampleForm("plan-overloaded.ini");
    original.StringGrid14.setCell(1, 2, "0,000005;0,00001");
    const form::Form candidate = results::candidateProject(original, 4, BatchRule::Largest, ',');
    const std::string entered = original.StringGrid1.Cells(1, 2);
    EXPECT_EQ(form::batchSizeTexts(candidate),
              (std::vector<std::string>{"2163,4375", entered, "2432,4054"}));
}

// The study reads the series and the typed sizes as numbers where they are
// numbers; a text that is none leaves that value out instead of stopping.
TEST(CandidateProject, ReadsTheApparatusAndTheTypedSizesWhereTheyAreNumbers) {
    form::Form project = exampleForm("plan.ini");
    project.Apparatus.setCell(2, 1, "x");
    project.StringGrid1.setCell(1, 2, "12a");
    const DesignStudy study = results::designStudy(project, {}, ',');
    ASSERT_GE(study.candidates.size(), 3U);
    ASSERT_TRUE(study.candidates[0].apparatus.has_value());
    EXPECT_EQ(study.candidates[0].apparatus->V, 0.63L);
    EXPECT_EQ(study.candidates[0].apparatus->m, 1100.0L);
    EXPECT_FALSE(study.candidates[1].apparatus.has_value());
    EXPECT_EQ(study.candidates[0].enteredBatchSizes[1], std::nullopt);
}

// ---- the largest batch ----

struct LargestCase {
    const char* name;
    long double upper;
    long double volume;
    long double stepMapIndex;
    long double batch;
};

void PrintTo(const LargestCase& c, std::ostream* os) {
    *os << c.name << ": upper " << rowprint::number(c.upper) << ", V " << rowprint::number(c.volume)
        << ", index " << rowprint::number(c.stepMapIndex) << " -> " << rowprint::number(c.batch);
}

class LargestBatch : public ::testing::TestWithParam<LargestCase> {};

TEST_P(LargestBatch, IsRoundedDownAndPassesTheApparatusSelection) {
    const LargestCase& c = GetParam();
    const long double batch = results::largestBatch(c.upper, c.volume, c.stepMapIndex);
    EXPECT_EQ(numbers::numberToText(batch, ','), numbers::numberToText(c.batch, ','));

    const calc::FillFactor limits{c.upper, 0.5L};
    calc::product p;
    p.StepMapIndex = c.stepMapIndex;
    p.pBatchSize = batch;
    p.DemUnit = calc::getDemUnit(c.stepMapIndex, batch, limits);
    const calc::product chosen = calc::getAppSize(p, {calc::machine{1000, c.volume}}, c.upper);
    EXPECT_EQ(chosen.pMachine.V, c.volume);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Study, LargestBatch, ::testing::Values(
    // Rounded to the nearest, 0,003 would fill the apparatus exactly to 0,9.
    LargestCase{"roundingUpWouldReachTheLimit", 0.9L,     0.01L, 3.0L,      0.00299L},
    LargestCase{"quotientWithManyDigits",       0.85L,    2.5L,  0.00097L,  2190.69587L},
    LargestCase{"exactQuotient",                0.90001L, 1.0L,  0.001L,    900.0L},
    LargestCase{"overloadedExample",            0.9L,     3.2L,  0.00104L,  2769.2L}),
    rowprint::byName);
// clang-format on

// ---- the largest batch every vessel holds ----

struct VesselCase {
    const char* name;
    results::ProductVessels vessels;
    long double batch;
    results::BatchLimit limitedBy;
};

void PrintTo(const VesselCase& c, std::ostream* os) {
    *os << c.name << " -> " << rowprint::number(c.batch) << " ("
        << results::batchLimitName(c.limitedBy) << ")";
}

class VesselLimits : public ::testing::TestWithParam<VesselCase> {};

TEST_P(VesselLimits, TheSmallestBoundSetsTheBatchAndNamesItsVessel) {
    const VesselCase& c = GetParam();
    const std::optional<results::BatchBound> bound = results::largestBatchOf(c.vessels);
    ASSERT_TRUE(bound.has_value());
    EXPECT_EQ(numbers::numberToText(bound->batch, ','), numbers::numberToText(c.batch, ','));
    EXPECT_EQ(bound->limitedBy, c.limitedBy);
}

// Product 3 of plan.ini: Вх/Вых 0,7 at 1120 kg/m^3, Доб/Вых 0,3 at
// 1000 kg/m^3, every upper limit 0,9, tanks up to 2,5 m^3. Its streams take
// 0,000625 + 0,0003 = 0,000925 m^3/kg; the index rounds to 0,00092.
constexpr results::StreamVessel kInput{0.7L, 1120, 0.9L};
constexpr results::StreamVessel kAdditive{0.3L, 1000, 0.9L};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Study, VesselLimits, ::testing::Values(
    // 0,89999 · 1,6 / 0,000925 = 1556,7394594 (not / 0,00092 = 1565,2, which
    // fills the vessel to 0,9049 with 0,97825 + 0,46956 m^3).
    VesselCase{"apparatusOnTheUnroundedIndex", {1.6L, 0.9L, 0.00092L, 2.5L, kInput, kAdditive},
               1556.73945L, results::BatchLimit::Apparatus},
    // Apparatus 0,89999 · 4 / 0,000925 = 3891,85; input tank 0,89999 · 2,5 ·
    // 1120 / 0,7 = 3599,96; additive tank 0,89999 · 2,5 · 1000 / 0,3 = 7499,92.
    VesselCase{"inputTank", {4, 0.9L, 0.00092L, 2.5L, kInput, kAdditive},
               3599.96L, results::BatchLimit::InputTank},
    // Доб/Вых 0,8: 0,000625 + 0,0008 = 0,001425 m^3/kg; apparatus 0,89999 ·
    // 6,3 / 0,001425 = 3978,91; input tank 3599,96; additive tank 0,89999 ·
    // 2,5 · 1000 / 0,8 = 2812,46875.
    VesselCase{"additiveTank", {6.3L, 0.9L, 0.00142L, 2.5L, kInput, {0.8L, 1000, 0.9L}},
               2812.46875L, results::BatchLimit::AdditiveTank},
    // A 0,012 m^3 tank at 0,87654: 0,87653 · 0,012 · 1000 = 10,51836 kg
    // gives 0,01052 m^3 at 5 decimals, 0,87667 of the tank. 0,01051 (0,87583)
    // passes; volumes below 0,010515 round to it: 10,51499 kg.
    VesselCase{"smallTankLoweredForTheRoundedVolume",
               {1, 0.9L, 0.001L, 0.012L, {1, 1000, 0.87654L}, {0, 1000, 0.9L}},
               10.51499L, results::BatchLimit::InputTank},
    // The same volumes in a 0,012 m^3 apparatus whose step index (0,0009)
    // would allow 10,51836 kg: the streams' 0,01052 m^3 would fill it to
    // 0,87667, past 0,87654, so the streams lower it as they lower the tank.
    VesselCase{"apparatusLoweredForTheRoundedVolumes",
               {0.012L, 0.87654L, 0.0009L, 2.5L, {1, 1000, 0.9L}, {0, 1000, 0.9L}},
               10.51499L, results::BatchLimit::Apparatus}),
    rowprint::byName);
// clang-format on

TEST(VesselLimits, AVesselThatHoldsNoBatchLeavesTheProductAsTyped) {
    results::ProductVessels vessels{1.6L, 0.9L, 0.00092L, 2.5L, kInput, kAdditive};
    vessels.input.upper = 0.00001L;
    EXPECT_EQ(results::largestBatchOf(vessels), std::nullopt);
}

// The common tanks of a solved candidate may be smaller than the largest
// (the calculation then corrects the batch); either way no vessel is filled
// past its upper limit by the streams' volumes as the calculation rounds them.
TEST(VesselLimits, NoSolvedCandidateOfThePlanFillsAVesselPastItsLimit) {
    const DesignStudy study = results::designStudy(exampleForm("plan.ini"), {}, ',');
    // Per product: Вх/Вых, its density, Доб/Вых, its density.
    const long double streams[3][4] = {
        {0.8L, 1050, 0.25L, 900}, {0.75L, 980, 0.3L, 1100}, {0.7L, 1120, 0.3L, 1000}};
    int solved = 0;
    for (const Candidate& c : study.candidates) {
        if (!c.run.results) {
            continue;
        }
        ++solved;
        const results::Equipment& e = c.run.results->equipment;
        for (const results::ProductCycle& p : c.run.results->products) {
            const auto i = static_cast<std::size_t>(p.number - 1);
            const long double vin = numbers::round5(streams[i][0] * p.batchSize / streams[i][1]);
            const long double vadd = numbers::round5(streams[i][2] * p.batchSize / streams[i][3]);
            EXPECT_LE((vin + vadd) / e.apparatus.V, 0.9L + 1e-15L) << c.column << " " << p.number;
            EXPECT_LE(vin / e.inputTank.V, 0.9L + 1e-15L) << c.column << " " << p.number;
            EXPECT_LE(vadd / e.additiveTank.V, 0.9L + 1e-15L) << c.column << " " << p.number;
        }
    }
    EXPECT_EQ(solved, 6);
    // The recommended 1,6 m^3 design: product 3's 1556,73945 kg take
    // 0,97296 + 0,46702 = 1,43998 m^3, 0,8999875 of the apparatus.
    const Candidate& recommended = study.candidates[2];
    ASSERT_TRUE(recommended.recommended);
    EXPECT_EQ(recommended.batchSizes()[2], "1556,73945");
    EXPECT_EQ(recommended.limitedBy,
              (std::vector<std::optional<results::BatchLimit>>(3, results::BatchLimit::Apparatus)));
}

// ---- ranking ----

struct Offer {
    long double volume;
    long double parallel;  // 0: not solved
};

struct RankCase {
    const char* name;
    std::vector<Offer> offers;
    bool costLaw;
    int maxParallel;
    int recommended;  // column, 0: none
    int meeting;      // candidates that meet the plan
    int runnerUp;     // column, 0: none
};

void PrintTo(const RankCase& c, std::ostream* os) {
    *os << c.name;
}

DesignStudy studyOf(const RankCase& c) {
    DesignStudy study;
    study.planSet = true;
    study.settings.maxParallel = c.maxParallel;
    if (c.costLaw) {
        study.settings.cost = results::CostLaw{1, 0.6L};
    }
    int column = 0;
    for (const Offer& offer : c.offers) {
        Candidate candidate;
        candidate.column = ++column;
        candidate.apparatus = calc::machine{1000, offer.volume};
        if (offer.parallel > 0) {
            candidate.run.ending = results::VariantRun::Ending::Solved;
            candidate.run.results = results::CycleResults{};
            results::PlanResults plan;
            plan.parallelApparatus = offer.parallel;
            candidate.run.plan = plan;
        }
        study.candidates.push_back(std::move(candidate));
    }
    return study;
}

class Ranking : public ::testing::TestWithParam<RankCase> {};

TEST_P(Ranking, RecommendsTheCheapestOrFewestThatMeetsThePlan) {
    DesignStudy study = studyOf(GetParam());
    results::rankCandidates(study);
    const Candidate* best = study.recommended();
    EXPECT_EQ(best == nullptr ? 0 : best->column, GetParam().recommended);
    int meeting = 0;
    int marked = 0;
    for (const Candidate& c : study.candidates) {
        meeting += c.meetsPlan ? 1 : 0;
        marked += c.recommended ? 1 : 0;
        EXPECT_EQ(c.cost.has_value(), GetParam().costLaw && c.run.computedPlan() != nullptr);
    }
    EXPECT_EQ(meeting, GetParam().meeting);
    EXPECT_EQ(marked, best == nullptr ? 0 : 1);
    const Candidate* next = study.runnerUp();
    EXPECT_EQ(next == nullptr ? 0 : next->column, GetParam().runnerUp);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Study, Ranking, ::testing::Values(
    // 3 · 1, 2 · 2,5^0,6 = 3,47, 1 · 3,2^0,6 = 2,01
    RankCase{"cheapestWithACostLaw",        {{1, 3}, {2.5L, 2}, {3.2L, 1}},   true,  4, 3, 3, 1},
    // 4 · 0,63^0,6 = 3,03, 2 · 1,6^0,6 = 2,65, 1 · 6,3^0,6 = 3,02
    RankCase{"cheapestIsNotTheFewest",      {{0.63L, 4}, {1.6L, 2}, {6.3L, 1}}, true,  4, 2, 3, 3},
    RankCase{"fewestWithoutACostLaw",       {{1, 2}, {3.2L, 1}, {2.5L, 1}},   false, 4, 3, 3, 2},
    RankCase{"equalCostGoesToTheEarlier",   {{2.5L, 1}, {2.5L, 1}},           true,  4, 1, 2, 2},
    RankCase{"equalOffersGoToTheEarlier",   {{2.5L, 1}, {2.5L, 1}},           false, 4, 1, 2, 2},
    // The later, cheaper one takes the lead: the earlier becomes the runner-up.
    RankCase{"runnerUpIsTheFormerBest",     {{1, 1}, {2.5L, 2}, {0.63L, 1}},  true,  4, 3, 3, 1},
    RankCase{"everyCandidateFailing",       {{1, 0}, {2.5L, 0}},              true,  4, 0, 0, 0},
    RankCase{"noneWithinTheMaximum",        {{1, 6}, {2.5L, 5}},              true,  4, 0, 0, 0},
    RankCase{"cheaperOneNeedsTooMany",      {{0.63L, 5}, {4, 1}},             true,  4, 2, 1, 0}),
    rowprint::byName);
// clang-format on

TEST(Ranking, WithoutAPlanNothingIsRecommendedAndTheStudySaysWhy) {
    const DesignStudy study = results::designStudy(exampleForm("demo.ini"), {}, ',');
    EXPECT_EQ(study.recommended(), nullptr);
    EXPECT_THAT(results::studyVerdict(study, ','), ::testing::HasSubstr("нужен план производства"));
}

TEST(DesignStudy, OverloadedPlanWithACostLawRecommendsOneApparatusOfThreeAndTwoTenths) {
    const DesignStudy study =
        results::designStudy(exampleForm("plan-overloaded.ini"),
                             {BatchRule::Largest, results::CostLaw{1, 0.6L}, 4}, ',');
    const Candidate* best = study.recommended();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->column, 5);
    EXPECT_EQ(best->apparatus->V, 3.2L);
    EXPECT_EQ(best->parallelApparatus(), 1);
    EXPECT_NEAR(static_cast<double>(*best->cost), 2.00951, 1e-5);
    // 4 m^3 with batches that the 2,5 m^3 input tank holds: 2953,09218,
    // 2939,96733 and 3599,96, corrected by the calculation to 3000 kg: 305,
    // 460 and 267 batches of 5,0175, 6,96611 and 5,18028 h, 6117,88286 h of
    // 7920, cost 4^0,6 = 2,29740; the runner-up at 14,3 % above 2,00951.
    const Candidate& four = study.candidates[5];
    EXPECT_EQ(four.batchSizes(), (std::vector<std::string>{"2953,09218", "2939,96733", "3599,96"}));
    EXPECT_EQ(four.limitedBy,
              (std::vector<std::optional<results::BatchLimit>>(3, results::BatchLimit::InputTank)));
    ASSERT_TRUE(four.run.results.has_value());
    EXPECT_EQ(four.run.results->products[2].batchSize, 3000.0L);
    ASSERT_NE(four.run.computedPlan(), nullptr);
    EXPECT_NEAR(static_cast<double>(four.run.computedPlan()->hours), 6117.88286, 1e-5);
    EXPECT_EQ(four.parallelApparatus(), 1);
    EXPECT_TRUE(four.meetsPlan);
    EXPECT_TRUE(four.runnerUp);
    EXPECT_NEAR(static_cast<double>(*four.cost), 2.29740, 1e-5);
    EXPECT_THAT(results::studyVerdict(study, ','),
                ::testing::HasSubstr("следующий: аппарат №6 (4 м^3 × 1), стоимость 2,2974, "
                                     "дороже на 14,3 %"));
    // The entered batch sizes lead to two 2,5 m^3 apparatus.
    const DesignStudy entered =
        results::designStudy(exampleForm("plan-overloaded.ini"), {BatchRule::Entered, {}, 4}, ',');
    EXPECT_EQ(entered.candidates[3].parallelApparatus(), 2);
}

// With outputs of 1143, 1715 and 1016 t/year the 3,2 m^3 apparatus needs
// two; one 4 m^3 apparatus makes 388, 584 and 339 batches in 7771,11 h of
// 7920 (98,1 %) for 4^0,6 = 2,29740, below two 1,6 m^3 ones (2 · 1,6^0,6 =
// 2,65156, 15,4 % more).
TEST(DesignStudy, LargerOutputsAreMadeCheapestByOneApparatusOfFour) {
    form::Form project = exampleForm("plan-overloaded.ini");
    project.plan.outputs[0] = "1143";
    project.plan.outputs[1] = "1715";
    project.plan.outputs[2] = "1016";
    const DesignStudy study =
        results::designStudy(project, {BatchRule::Largest, results::CostLaw{1, 0.6L}, 4}, ',');
    const Candidate* best = study.recommended();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->column, 6);
    EXPECT_EQ(best->parallelApparatus(), 1);
    EXPECT_NEAR(static_cast<double>(*best->cost), 2.29740, 1e-5);
    EXPECT_NEAR(static_cast<double>(best->run.computedPlan()->hours), 7771.11316, 1e-5);
    const Candidate* next = study.runnerUp();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->column, 3);
    EXPECT_EQ(next->parallelApparatus(), 2);
    EXPECT_THAT(results::studyVerdict(study, ','),
                ::testing::HasSubstr("загрузка 98,1 %, стоимость 2,2974; следующий: аппарат №3 "
                                     "(1,6 м^3 × 2), стоимость 2,65156, дороже на 15,4 %"));
}

}  // namespace

namespace {

// ---- settings kept in the project ----

struct SettingsCase {
    const char* name;
    form::StudyInputs inputs;
    BatchRule rule;
    std::optional<results::CostLaw> cost;
    int maxParallel;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class StudySettingsText : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(StudySettingsText, ReadsAsTheSettingsAndBack) {
    const SettingsCase& c = GetParam();
    const results::StudySettings settings = results::studySettingsOf(c.inputs, ',');
    EXPECT_EQ(settings.rule, c.rule);
    ASSERT_EQ(settings.cost.has_value(), c.cost.has_value());
    if (c.cost) {
        EXPECT_EQ(settings.cost->a, c.cost->a);
        EXPECT_EQ(settings.cost->b, c.cost->b);
    }
    EXPECT_EQ(settings.maxParallel, c.maxParallel);
    const form::StudyInputs kept = results::studyInputsOf(settings, ',');
    EXPECT_TRUE(results::studySettingsOf(kept, ',') == settings);
    EXPECT_EQ(kept.hasAnyValue(), !(settings == results::StudySettings{}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Study, StudySettingsText, ::testing::Values(
    SettingsCase{"empty",          {"", "", "", ""},              BatchRule::Largest, std::nullopt,                  4},
    SettingsCase{"everySetting",   {"entered", "2", "0,7", "2"},  BatchRule::Entered, results::CostLaw{2, 0.7L},     2},
    SettingsCase{"onlyA",          {"", "3", "", ""},             BatchRule::Largest, results::CostLaw{3, 0.6L},     4},
    SettingsCase{"unreadable",     {"biggest", "x", "y", "0"},    BatchRule::Largest, std::nullopt,                  4},
    SettingsCase{"fractionalMost", {"", "", "", "2,5"},           BatchRule::Largest, std::nullopt,                  4}),
    rowprint::byName);
// clang-format on

// ---- the study's table ----

// The longest cycle of a solved candidate is its bottleneck's; a candidate
// without a solution leaves the cell empty.
// Only a candidate with a cost can take the cost beyond the range: one not
// solved (no cost, no units) leaves the study as it is, however large its
// V^b would be.
TEST(StudyRange, ACandidateWithoutACostIsNotJudged) {
    DesignStudy study;
    study.settings.cost = form::CostLaw{1, 10000};  // 3,2^10000 is past every range
    Candidate unsolved;
    unsolved.apparatus = calc::machine{};
    unsolved.apparatus->V = 3.2L;
    study.candidates.push_back(unsolved);
    const form::StudyInputs texts{"largest", "1", "10000", "4"};
    EXPECT_EQ(results::studyRangeRefusal(study, texts), std::nullopt);
    study.candidates.front().cost = 1;
    EXPECT_NE(results::studyRangeRefusal(study, texts), std::nullopt) << "with a cost it is";
}

TEST(StudyTable, ShowsTheLongestCycleOfASolvedCandidateOnly) {
    Candidate solved;
    solved.column = 1;
    solved.run.ending = results::VariantRun::Ending::Solved;
    results::CycleResults cycles;
    cycles.products.resize(2);
    cycles.products[0].number = 1;
    cycles.products[0].cycleHours = 0.6L;
    cycles.products[1].number = 2;
    cycles.products[1].cycleHours = 0.95L;
    solved.run.results = cycles;
    Candidate deadEnd;
    deadEnd.column = 2;
    deadEnd.run.ending = results::VariantRun::Ending::DeadEnd;
    DesignStudy study;
    study.candidates = {solved, deadEnd};
    const results::TextTable table = results::studyTable(study, ',');
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.header[6], "Самый длинный цикл, ч");
    EXPECT_EQ(table.rows[0][6], "0,95");
    EXPECT_EQ(table.rows[1][6], "");
}

// Each number cell sorts by the number its text shows (to the decimals
// shown): the window sorts the study's table by these values.
TEST(StudyTable, EachNumberCellSortsByTheNumberItShows) {
    const DesignStudy study =
        results::designStudy(exampleForm("plan-overloaded.ini"),
                             {BatchRule::Largest, results::CostLaw{1, 0.6L}, 4}, ',');
    int compared = 0;
    for (const Candidate& c : study.candidates) {
        const std::vector<results::StudyCell> cells = results::studyCells(c, study, ',');
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const std::string& text = cells[column].text;
            const std::optional<long double> shown = numbers::numberIn(text, ',');
            if (!shown) {
                continue;  // words, units or several numbers
            }
            ASSERT_TRUE(cells[column].value.has_value()) << "column " << column << ": " << text;
            const std::size_t comma = text.find(',');
            const int decimals = comma == std::string::npos ? 0 : int(text.size() - comma - 1);
            EXPECT_NEAR(static_cast<double>(*cells[column].value), static_cast<double>(*shown),
                        0.5 * std::pow(10.0, -decimals) + 1e-9)
                << "candidate " << c.column << ", column " << column << ": " << text;
            ++compared;
        }
    }
    EXPECT_GT(compared, 50) << "the solved rows' numbers were compared";
}

}  // namespace
