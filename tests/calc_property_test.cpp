// Thousands of generated plants, valid and faulty, through the whole
// Calculate command and every report writer (the promises are listed at
// fuzz::checkCalculation). The seeds are fixed, so a failure names a plant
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

}  // namespace
