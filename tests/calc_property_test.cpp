// Thousands of generated plants, valid and faulty, through the whole
// Calculate command and every report writer (the promises are listed at
// fuzz::checkCalculation), and hundreds through the plan and the design study
// (fuzz::checkPlanAndStudy). The seeds are fixed, so a failure names a plant
// that fails again.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "fuzz/checks.h"
#include "fuzz/plantgenerator.h"
#include "fuzz/seededchoices.h"

namespace {

constexpr int kPlantsPerSeed = 1000;

class CalculateProperty : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(CalculateProperty, EveryPlantEndsCleanlyTheSameWayTwiceInEveryFormat) {
    fuzz::SeededChoices choices(GetParam());
    std::map<fuzz::Ending, int> endings;
    for (int plant = 0; plant < kPlantsPerSeed; ++plant) {
        const fuzz::GeneratedPlant generated = fuzz::generatePlant(choices);
        const fuzz::CalculationVerdict verdict =
            fuzz::checkCalculation(generated.form, generated.separator);
        ASSERT_EQ(verdict.fault, "") << "plant " << plant << " of seed " << GetParam();
        ++endings[verdict.ending];
    }
    // The plants reach every ending, so the promises above were tested on each.
    for (const fuzz::Ending ending :
         {fuzz::Ending::Finished, fuzz::Ending::Message, fuzz::Ending::Error}) {
        EXPECT_GE(endings[ending], kPlantsPerSeed / 50) << "ending " << static_cast<int>(ending);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CalculateProperty, ::testing::Values(1u, 2u, 3u, 4u));

// The study calculates every apparatus of the series and opens each
// candidate again, so these plants have at most five apparatus.
constexpr int kStudiedPlantsPerSeed = 250;
constexpr int kMostApparatus = 5;

class PlanAndStudyProperty : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(PlanAndStudyProperty, EveryPlanFollowsItsRulesAndTheStudyRecommendsTheCheapest) {
    fuzz::SeededChoices choices(GetParam());
    std::map<fuzz::PlanReached, int> plans;
    int recommended = 0;
    for (int plant = 0; plant < kStudiedPlantsPerSeed; ++plant) {
        const fuzz::GeneratedPlant generated = fuzz::generatePlant(choices, kMostApparatus);
        const fuzz::PlanStudyVerdict verdict =
            fuzz::checkPlanAndStudy(generated.form, generated.separator);
        ASSERT_EQ(verdict.fault, "") << "plant " << plant << " of seed " << GetParam();
        for (const fuzz::PlanReached plan : verdict.plans) {
            ++plans[plan];
        }
        recommended += verdict.recommended ? 1 : 0;
    }
    // Each way a plan can end was met, so its rules above were tested; a plan
    // whose changeovers alone pass the load limit is too rare here to count
    // on (the plan's own tests state it by hand).
    for (const fuzz::PlanReached plan :
         {fuzz::PlanReached::NotSet, fuzz::PlanReached::Fits, fuzz::PlanReached::Parallel,
          fuzz::PlanReached::Refused, fuzz::PlanReached::NotComputed}) {
        EXPECT_GE(plans[plan], 5) << "plan ending " << static_cast<int>(plan);
    }
    EXPECT_GE(recommended, kStudiedPlantsPerSeed / 50);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlanAndStudyProperty, ::testing::Values(1u, 2u));

}  // namespace
