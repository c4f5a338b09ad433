/*
 * Checks the sizing, selection and duration formulas one by one with worked numbers, without a
 * form or a report. Arithmetic faults are recorded in numbers::FloatFaults and surface as a
 * PlatformError, so tests that depend on them clear the record first. Results are compared as the
 * text printed in a comma locale or directly as numbers. The selection tests derive the other
 * fields of an entry from its volume or position, which shows whether the chosen entry was taken
 * over whole.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/durations.h"
#include "calc/fivedecimals.h"
#include "calc/formulas.h"
#include "numbers/errors.h"
#include "numbers/floatfaults.h"
#include "numbers/numbers.h"
#include "tests/rowprint.h"

namespace {

using calc::Capacity;
using calc::FillFactor;
using calc::machine;
using calc::product;
using numbers::PlatformError;

// FillFactor keeps the upper limit first; tests write lower, upper.
FillFactor limits(long double lower, long double upper) {
    FillFactor f;
    f.lower = lower;
    f.upper = upper;
    return f;
}

// Does not cut to five decimals itself, as 65,4814000762375 in the table below shows; a result
// such as 1,33333 was already rounded by its formula.
std::string text(long double value) {
    return numbers::numberToText(value, ',');
}

std::vector<Capacity> tanks(std::initializer_list<long double> volumes) {
    std::vector<Capacity> series;
    for (long double v : volumes) {
        series.push_back(Capacity{1, 1, v});
    }
    return series;
}

std::vector<machine> apparatusSeries(std::initializer_list<long double> volumes) {
    std::vector<machine> series;
    for (long double v : volumes) {
        series.push_back(machine{100 * v, v});
    }
    return series;
}

// Sets the fields that getAppSize chooses by. The fill factor works out as stepMapIndex * batch /
// V: 0.001 * 1000 takes up a volume of 1, so an apparatus of 2 is filled to 0.5. left and right
// bound the accepted volumes.
product productWith(long double stepMapIndex, long double batch, long double left,
                    long double right) {
    product p;
    p.StepMapIndex = stepMapIndex;
    p.pBatchSize = batch;
    p.DemUnit = calc::limitSize{left, right};
    return p;
}

// The fixed durations add up to 250 + 150 + 100 + 50 + 50 = 600, and the reaction takes the rest.
// For 10000 it gets 9400, and the overall result is 10000 / 3600 = 2,77778 hours.
calc::product durationsSummingTo(long double seconds) {
    calc::product p;
    p.durationChemicalReact = seconds - 600;
    p.durationHeat = 250;
    p.durationCool = 150;
    p.durationDownloadInputStr = 100;
    p.durationDownloadAddStr = 50;
    p.durationUploadOutStr = 50;
    return p;
}

// The worked values of the sizing, selection and duration formulas, each as
// the report prints it in a comma locale.
struct WorkedValue {
    const char* name;
    // A function and not a value, so that the formula runs inside the test, after SetUp, and not
    // while the table is built.
    std::function<long double()> compute;
    const char* printed;
};

void PrintTo(const WorkedValue& c, std::ostream* os) {
    *os << c.name << " prints " << rowprint::quoted(c.printed);
}

class WorkedValueTest : public ::testing::TestWithParam<WorkedValue> {
protected:
    // A fault stays on record after the operation that caused it, so one left by an earlier test
    // could be raised by the first formula here.
    void SetUp() override { numbers::FloatFaults::clear(); }
};

// Some rows worked by hand: a needed volume of 1 with limits 0.5 and 0.8 gives a range from 1 /
// 0.8 = 1,25 to 1 / 0.5 = 2, so the upper limit makes the lower bound. HeatingSeconds is (1000 *
// 4190 + 800 * 500) * 60 divided by 5.5 * 65,4814 * 300, about 2548,95, rounded to 2549.
// DensityOfMass is 1 / (0.6 / 1000 + 0.4 / 800) = 909,09091, and StepMapIndex is the sum in that
// divisor, 0,0011.
TEST_P(WorkedValueTest, PrintsAsWorkedOut) {
    EXPECT_EQ(text(GetParam().compute()), GetParam().printed);
}

// Works out as 60 / ln(100 / 40), where 100 and 40 are the gaps from 20 and 80 to the carrier at
// 120. It has static storage, so the lambdas of the table use it without a capture.
const double kMeanDifference = calc::GetMotPowHeat(20, 80, 120);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formulas, WorkedValueTest, ::testing::Values(
    WorkedValue{"StreamVolume",        [] { return calc::getVolume(1.2, 1000, 900); },                        "1,33333"},
    WorkedValue{"ApparatusRangeLeft",  [] { return calc::getDemUnit(0.001L, 1000, limits(0.5L, 0.8L)).left; }, "1,25"},
    WorkedValue{"ApparatusRangeRight", [] { return calc::getDemUnit(0.001L, 1000, limits(0.5L, 0.8L)).right; },"2"},
    WorkedValue{"ApparatusFill",       [] { return calc::getReallFillFactor(0.001L, 1000, 2); },             "0,5"},
    WorkedValue{"TankChosen",          [] { return calc::getCapacitySize(1.6L, limits(0.5L, 0.8L), tanks({1, 1.5L, 3, 4})).V; }, "3"},
    WorkedValue{"TankRangeLeft",       [] { return calc::getTankRange(1.6L, limits(0.5L, 0.8L)).left; },     "2"},
    WorkedValue{"TankRangeRight",      [] { return calc::getTankRange(1.6L, limits(0.5L, 0.8L)).right; },    "3,2"},
    WorkedValue{"OutflowSeconds",      [] { return calc::GetDuration(1, 1, 0.05, 0.62); },                   "291"},
    WorkedValue{"MeanDifference",      [] { return kMeanDifference; },                                        "65,4814000762375"},
    WorkedValue{"HeatingSeconds",      [] { return calc::getDurationHeat({.BatchSize = 1000, .HeatCapacityRm = 4190, .HeatCapacityMach = 500, .MassMach = 800, .TempHeatEnd = 80, .TempHeatBeg = 20, .SurfaceTrans = 5.5, .MPHeat = kMeanDifference, .K = 300}); }, "2549"},
    WorkedValue{"SelfHeating",         [] { return calc::hoursToSeconds(numbers::textToNumber("1,5", ',')); },   "5400"},
    WorkedValue{"SelfCooling",         [] { return calc::hoursToSeconds(numbers::textToNumber("0,0001", ',')); },"0,36"},
    WorkedValue{"OverallHours",        [] { return calc::getDurationOverall(durationsSummingTo(10000)); },   "2,77778"},
    WorkedValue{"DensityOfMass",       [] { return calc::GetDensityRaw(1000, 800, 0.6, 0.4); },             "909,09091"},
    WorkedValue{"StepMapIndex",        [] { return calc::GetStepMapIndex(0.6, 0.4, 1000, 800); },           "0,0011"},
    WorkedValue{"BatchAtLowerLimit",   [] { return calc::getMaxBatchSize(2, 1000, 1, limits(0.5L, 0.8L)); }, "1000"},
    WorkedValue{"BatchAtUpperLimit",   [] { return calc::getMinBatchSize(2, 1000, 0.8L, limits(0.5L, 0.8L)); },"2000"},
    WorkedValue{"TankFill",            [] { return calc::getRealFactorForCapacity(2, 3); },                  "0,66667"},
    WorkedValue{"CoolingDifference",   [] { return calc::GetMotPowCool(80, 20, 10); },                       "30,833900542185"}),
    rowprint::byName);
// clang-format on

TEST(HeatingDuration, RoundsHalfSecondsToEven) {
    // (1 * 25 + 0) * 1 / (1 * 1 * 2) = 12.5 and 27 / 2 = 13.5.
    calc::HeatBalance balance{.BatchSize = 1,
                              .HeatCapacityRm = 25,
                              .HeatCapacityMach = 0,
                              .MassMach = 0,
                              .TempHeatEnd = 1,
                              .TempHeatBeg = 0,
                              .SurfaceTrans = 1,
                              .MPHeat = 1,
                              .K = 2};
    // Rounding halves up would give 13 here.
    EXPECT_EQ(calc::getDurationHeat(balance), 12);
    balance.HeatCapacityRm = 27;
    // Cutting off the fraction would give 13 here, so only the two results together pin down
    // rounding to the even neighbour.
    EXPECT_EQ(calc::getDurationHeat(balance), 14);
}

TEST(HeatingDuration, BeyondThirtyTwoBitsIsAnInvalidOperation) {
    numbers::FloatFaults::clear();
    EXPECT_THROW(
        {
            try {
                // The balance gives 1e12 * 1e6 * 100 = 1e20 seconds, far more than a 32-bit
                // integer can hold.
                calc::getDurationHeat({.BatchSize = 1e12,
                                       .HeatCapacityRm = 1e6,
                                       .HeatCapacityMach = 0,
                                       .MassMach = 0,
                                       .TempHeatEnd = 100,
                                       .TempHeatBeg = 0,
                                       .SurfaceTrans = 1,
                                       .MPHeat = 1,
                                       .K = 1});
            } catch (const PlatformError& e) {
                EXPECT_STREQ(e.what(), "Invalid floating point operation");
                // The text has been checked; the exception is passed on so that EXPECT_THROW can
                // see its type.
                throw;
            }
        },
        PlatformError);
}

// With the height D / ratio, the volume 3.14 * D^2 / 4 * D / ratio leads to D^3 = 4 * V * ratio /
// 3.14. At ratio 0.5 the factor 4 * 0.5 is exactly 2, so both sides take the root of the same
// number and are compared without tolerance. A finer value of pi in the formula would break this
// equality.
TEST(ApparatusDiameter, AtRatioOneHalfEqualsTheCylinderTwiceAsHighAsWide) {
    for (long double v : {0.63L, 1.6L, 2.0L, 3.2L, 6.3L, 10.0L, 16.0L}) {
        const long double classic = std::pow(v * 2 / 3.14L, 1.0L / 3.0L);
        EXPECT_EQ(calc::apparatusDiameter(v, 0.5L), classic) << text(v);
    }
}

TEST(ApparatusDiameter, FollowsTheEnteredRatio) {
    // Doubling the ratio of diameter to height doubles V * 4 * ratio.
    const long double d1 = calc::apparatusDiameter(2, 0.5L);
    const long double d2 = calc::apparatusDiameter(2, 1);
    // The diameter grows with the cube root, so twice the ratio gives about 1.26 times the
    // diameter. The two roots are rounded separately, hence the tolerance.
    EXPECT_NEAR(static_cast<double>(d2 / d1), std::cbrt(2.0), 1e-15);
}

// A zero divisor or a logarithm outside its domain ends the calculation with
// the platform's text, raised by the formula that met it.
struct FaultCase {
    const char* name;
    std::function<void()> compute;
    const char* error;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name << " raises " << rowprint::quoted(c.error);
}

class FormulaFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override { numbers::FloatFaults::clear(); }
};

// The text depends on the operands: 1200 / 0 is a division by zero, while 0 / 0 is an invalid
// operation. Mean temperature differences show both: a carrier at the end temperature 80 leaves 60
// / 0, a carrier at 50 leads to the logarithm of 30 / -30, and equal temperatures end in 0 / 0
// because ln(1) is 0. BeyondDouble works out to 1e900, more than a double can hold.
TEST_P(FormulaFaultTest, RaisesThePlatformError) {
    try {
        GetParam().compute();
        // Reached only if nothing was thrown. An exception of another type passes the handler
        // below and makes GoogleTest report a failure.
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_STREQ(e.what(), GetParam().error);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formulas, FormulaFaultTest, ::testing::Values(
    FaultCase{"ZeroDensity",          [] { calc::getVolume(1.2, 1000, 0); },                       "Floating point division by zero"},
    FaultCase{"ZeroOverZero",         [] { calc::getVolume(0, 1000, 0); },                         "Invalid floating point operation"},
    FaultCase{"ZeroApparatus",        [] { calc::getReallFillFactor(0.001L, 1000, 0); },           "Floating point division by zero"},
    FaultCase{"ZeroUpperLimit",       [] { calc::getDemUnit(0.001L, 1000, limits(0.5L, 0)); },     "Floating point division by zero"},
    FaultCase{"ZeroFillLimitForTank", [] { calc::getCapacitySize(1, limits(0.5L, 0), tanks({1, 2})); }, "Floating point division by zero"},
    FaultCase{"ZeroTank",             [] { calc::getRealFactorForCapacity(1, 0); },                "Floating point division by zero"},
    FaultCase{"ZeroConsumption",      [] { calc::getMaxBatchSize(2, 1000, 0, limits(0.5L, 0.8L)); }, "Floating point division by zero"},
    FaultCase{"BeyondDouble",         [] { calc::getVolume(1e300, 1e300, 1e-300); },               "Floating point overflow"},
    FaultCase{"ZeroNozzle",           [] { calc::GetDuration(1, 1, 0, 0.62); },                    "Floating point division by zero"},
    FaultCase{"NegativeHeight",       [] { calc::GetDuration(1, -1, 0.05, 0.62); },                "Invalid floating point operation"},
    FaultCase{"CarrierAtEndTemp",     [] { calc::GetMotPowHeat(20, 80, 80); },                     "Floating point division by zero"},
    FaultCase{"SameTemperatures",     [] { calc::GetMotPowHeat(20, 20, 80); },                     "Invalid floating point operation"},
    FaultCase{"CarrierBetween",       [] { calc::GetMotPowHeat(20, 80, 50); },                     "Invalid floating point operation"},
    FaultCase{"CoolantBetween",       [] { calc::GetMotPowCool(80, 20, 50); },                     "Invalid floating point operation"},
    FaultCase{"ZeroTransfer",         [] { calc::getDurationHeat({.BatchSize = 1000, .HeatCapacityRm = 4190, .HeatCapacityMach = 500, .MassMach = 800, .TempHeatEnd = 80, .TempHeatBeg = 20, .SurfaceTrans = 5.5, .MPHeat = 65, .K = 0}); }, "Floating point division by zero"},
    FaultCase{"SecondsBeyond32Bits",  [] { calc::GetDuration(1e6, 1e6, 0.001, 0.62); },           "Invalid floating point operation"},
    FaultCase{"NegativeRatio",        [] { calc::apparatusDiameter(2, -1); },                      "Invalid floating point operation"}),
    rowprint::byName);
// clang-format on

// Values that print alike compare alike: a 64-bit fill factor of 0,8 against
// the typed limit 0,8, a tank of exactly the needed volume.
struct FiveDecimalCase {
    const char* name;
    long double a;
    long double b;
    // When less and greater are both false, the two values have to count as equal.
    bool less;
    bool greater;
};

void PrintTo(const FiveDecimalCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::number(c.a) << " against " << rowprint::number(c.b)
        << (c.less ? ", less" : "") << (c.greater ? ", greater" : "")
        << (c.less || c.greater ? "" : ", equal");
}

class FiveDecimalTest : public ::testing::TestWithParam<FiveDecimalCase> {};

// A typed 0,8 and its double differ far behind the fifth decimal and are equal, whereas 0.79999 is
// a full step below. Halves go to the even neighbour: 0.800005 counts as 0.80000 and 0.800015 as
// 0.80002.
TEST_P(FiveDecimalTest, ComparesAtFiveDecimals) {
    const auto& c = GetParam();
    EXPECT_EQ(calc::lessAtFiveDecimals(c.a, c.b), c.less);
    EXPECT_EQ(calc::greaterAtFiveDecimals(c.a, c.b), c.greater);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Comparisons, FiveDecimalTest, ::testing::Values(
    FiveDecimalCase{"DoubleAgainstTypedLimit", static_cast<double>(0.8L), 0.8L,          false, false},
    FiveDecimalCase{"QuotientAgainstTank",     0.5L,                      0.45 / 0.9L,   false, false},
    FiveDecimalCase{"OneStepBelow",            0.79999L,                  0.8L,          true,  false},
    FiveDecimalCase{"OneStepAbove",            0.80001L,                  0.8L,          false, true},
    FiveDecimalCase{"HalfStepTiesToEven",      0.800005L,                 0.8L,          false, false},
    FiveDecimalCase{"HalfStepUpToEven",        0.800015L,                 0.80002L,      false, false}),
    rowprint::byName);
// clang-format on

TEST(FiveDecimals, RaisesNoFaultOfItsOwnAndKeepsEarlierOnes) {
    numbers::FloatFaults::clear();
    // Scaling the largest long double in order to round it can overflow. The comparison must still
    // answer correctly and leave no such fault on record.
    const long double huge = std::numeric_limits<long double>::max();
    EXPECT_TRUE(calc::greaterAtFiveDecimals(huge, 1));
    EXPECT_NO_THROW(numbers::FloatFaults::check());

    // volatile makes the division happen at run time, where it sets the fault; the compiler could
    // otherwise work it out in advance or drop it.
    volatile long double zero = 0;
    volatile long double quotient = 1 / zero;
    (void)quotient;
    // Runs between the fault and the check. If the comparison wiped the whole record and not just
    // its own faults, the division by zero would be lost and the next line would not throw.
    EXPECT_FALSE(calc::lessAtFiveDecimals(1, 1));
    EXPECT_THROW(numbers::FloatFaults::check(), PlatformError);
}

// An apparatus is taken when its volume lies in the range (bounds included)
// and its fill factor stays strictly below the limit; the first in table
// order wins.
struct AppSizeCase {
    const char* name;
    std::vector<long double> series;
    long double left;
    long double right;
    long double maxFill;
    // 0 stands for no fitting apparatus; the expected mass is then 0 as well.
    long double chosenV;
};

void PrintTo(const AppSizeCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::listOf(c.series, rowprint::number) << " in ["
        << rowprint::number(c.left) << ", " << rowprint::number(c.right) << "], fill below "
        << rowprint::number(c.maxFill) << " -> " << rowprint::number(c.chosenV);
}

class AppSizeTest : public ::testing::TestWithParam<AppSizeCase> {
protected:
    void SetUp() override { numbers::FloatFaults::clear(); }
};

// With the product built here the fill factor is 1 / V. A volume of 1.25 gives exactly the limit
// 0.8 and is passed over for 2, but it is taken once the limit is 0.81. In {6, 3, 4} the 6 wins as
// the first entry within 1.25 to 6, although the smaller ones would fit too.
TEST_P(AppSizeTest, TakesTheFirstFittingApparatus) {
    const auto& c = GetParam();
    std::vector<machine> series;
    for (long double v : c.series) {
        series.push_back(machine{100 * v, v});
    }
    const product chosen =
        calc::getAppSize(productWith(0.001L, 1000, c.left, c.right), series, c.maxFill);
    EXPECT_EQ(chosen.pMachine.V, c.chosenV);
    EXPECT_EQ(chosen.pMachine.m, 100 * c.chosenV);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Selection, AppSizeTest, ::testing::Values(
    AppSizeCase{"FirstInTableOrder",     {6, 3, 4},         1.25L, 6,     0.8L, 6},
    AppSizeCase{"LowerBoundIncluded",    {1, 1.25L, 2},      1.25L, 2,     0.81L, 1.25L},
    AppSizeCase{"UpperBoundIncluded",    {3, 2},             1.25L, 2,     0.8L, 2},
    AppSizeCase{"FillEqualToLimitPassed",{1.25L, 2},         1.25L, 2,     0.8L, 2},
    AppSizeCase{"NothingInRange",        {1, 3},             1.25L, 2,     0.8L, 0}),
    rowprint::byName);
// clang-format on

// A range bound is a rounded quotient, the volume a typed number; an apparatus
// whose volume prints as the bound is in range.
TEST(AppSize, TakesAnApparatusOnAPrintedBound) {
    numbers::FloatFaults::clear();
    // Counts the volumes whose rounded value has other bits than the typed one; only those put the
    // tolerant comparison to work.
    int boundsUnequalInBinary = 0;
    for (int k = 1; k <= 2000; ++k) {
        const long double typed = numbers::textToNumber(std::to_string(k) + ",01", ',');
        const long double bound = numbers::round5(typed);
        boundsUnequalInBinary += bound != typed ? 1 : 0;
        const std::vector<machine> series{machine{1, typed}};
        // Both bounds are the same number, so the range is a single point. The fill factor stays
        // below 0.00001 and does not decide the outcome.
        const product chosen =
            calc::getAppSize(productWith(0.00001L, 1, bound, bound), series, 0.8L);
        ASSERT_EQ(chosen.pMachine.V, typed) << text(typed);
    }
    // Without one unequal pair the loop would pass with an exact comparison too and prove nothing
    // about printed bounds.
    EXPECT_GT(boundsUnequalInBinary, 0);
}

TEST(AppSize, WithoutAFitKeepsTheProductAndEmptiesTheApparatus) {
    numbers::FloatFaults::clear();
    product p = productWith(0.001L, 1000, 1.25L, 2);
    // Apparatus and fill factor as if from an earlier choice. When nothing fits, the apparatus is
    // set to zero but the fill factor 0.625 stays, so only pMachine tells that no apparatus was
    // found.
    p.pMachine = machine{700, 1.6L};
    p.pRealFillFactor.Real = 0.625L;
    const product result = calc::getAppSize(p, apparatusSeries({1, 3}), 0.8L);
    EXPECT_EQ(result.pMachine.V, 0);
    EXPECT_EQ(result.pMachine.m, 0);
    EXPECT_EQ(result.pBatchSize, 1000);
    EXPECT_EQ(result.StepMapIndex, 0.001L);
    EXPECT_EQ(result.DemUnit.left, 1.25L);
    EXPECT_EQ(result.DemUnit.right, 2);
    EXPECT_EQ(result.pRealFillFactor.Real, 0.625L);
}

TEST(AppSize, SetsTheFillFactorOfTheChosenApparatus) {
    numbers::FloatFaults::clear();
    const product result =
        calc::getAppSize(productWith(0.001L, 1000, 1.25L, 2), apparatusSeries({2}), 0.8L);
    EXPECT_EQ(text(result.pRealFillFactor.Real), "0,5");
}

struct CapacitySizeCase {
    const char* name;
    long double volume;
    long double lower;
    long double upper;
    std::vector<long double> series;
    long double chosenV;
};

void PrintTo(const CapacitySizeCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::number(c.volume) << " with limits "
        << rowprint::number(c.lower) << ";" << rowprint::number(c.upper) << " from "
        << rowprint::listOf(c.series, rowprint::number) << " -> " << rowprint::number(c.chosenV);
}

class CapacitySizeTest : public ::testing::TestWithParam<CapacitySizeCase> {
protected:
    void SetUp() override { numbers::FloatFaults::clear(); }
};

// The needed volume is volume / upper: 1.6 / 0.8 = 2, so 1.5 is too small and 3 is taken, or 2
// itself if the series has it. The lower limit rules no tank out: a volume of 0.1 needs 0.125, and
// the 10 is taken although it would be filled to only 0.01. If no tank is large enough, its
// diameter, height and volume are expected to be 0.
TEST_P(CapacitySizeTest, TakesTheFirstLargeEnoughTank) {
    const auto& c = GetParam();
    std::vector<Capacity> series;
    for (long double v : c.series) {
        // Different multiples for diameter and height, so that swapped fields would be noticed.
        series.push_back(Capacity{2 * v, 3 * v, v});
    }
    const Capacity chosen = calc::getCapacitySize(c.volume, limits(c.lower, c.upper), series);
    EXPECT_EQ(chosen.V, c.chosenV);
    EXPECT_EQ(chosen.D, 2 * c.chosenV);
    EXPECT_EQ(chosen.H, 3 * c.chosenV);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Selection, CapacitySizeTest, ::testing::Values(
    CapacitySizeCase{"FirstLargeEnough",     1.6L,  0.5L, 0.8L, {1, 1.5L, 3, 4}, 3},
    CapacitySizeCase{"ExactQuotientTaken",   1.6L,  0.5L, 0.8L, {1, 2, 3},       2},
    CapacitySizeCase{"EqualAsPrinted",       0.45,  0.1L, 0.9L, {0.4L, 0.5L},    0.5L},  // a 64-bit volume
    CapacitySizeCase{"TooLargeNotRefused",   0.1L,  0.5L, 0.8L, {10, 1},         10},
    CapacitySizeCase{"NoneLargeEnough",      1.6L,  0.5L, 0.8L, {1, 1.5L},       0}),
    rowprint::byName);
// clang-format on

// The common item: the first with the smallest volume, or the first with the
// largest; copied whole from a product.
struct CommonCase {
    const char* name;
    std::vector<long double> volumes;
    bool searchMax;
    std::size_t chosenProduct;
};

void PrintTo(const CommonCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.searchMax ? "largest" : "smallest") << " of "
        << rowprint::listOf(c.volumes, rowprint::number) << " -> index " << c.chosenProduct;
}

class CommonItemTest : public ::testing::TestWithParam<CommonCase> {};

// The three functions see the same volumes, so one row serves the apparatus and both tanks. With
// {2, 1, 1, 3} and the smallest wanted, index 1 wins over the equal index 2, which gives mark 2
// and the heights 12 and 22.
TEST_P(CommonItemTest, ChoosesAmongTheProductsItems) {
    const auto& c = GetParam();
    std::vector<product> products;
    for (std::size_t k = 0; k < c.volumes.size(); ++k) {
        product p;
        // Starts at 1, so that a zeroed item cannot pass for that of the first product.
        const auto mark = static_cast<long double>(k + 1);
        p.pMachine = machine{mark, c.volumes[k]};
        // The heights 10 + mark and 20 + mark keep the input tank apart from the additive one,
        // which has the same diameter and volume.
        p.pCapacityForInputStr = Capacity{mark, 10 + mark, c.volumes[k]};
        p.pCapacityForAddStr = Capacity{mark, 20 + mark, c.volumes[k]};
        products.push_back(p);
    }
    const auto expectedMark = static_cast<long double>(c.chosenProduct + 1);
    const machine apparatus = calc::getMaxSizeOfMachine(products, c.searchMax);
    EXPECT_EQ(apparatus.m, expectedMark);
    EXPECT_EQ(apparatus.V, c.volumes[c.chosenProduct]);
    const Capacity input = calc::getMaxSizeCapacityForInputStr(products, c.searchMax);
    EXPECT_EQ(input.D, expectedMark);
    EXPECT_EQ(input.H, 10 + expectedMark);
    const Capacity additive = calc::getMaxSizeCapacityForAddStr(products, c.searchMax);
    EXPECT_EQ(additive.D, expectedMark);
    EXPECT_EQ(additive.H, 20 + expectedMark);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Selection, CommonItemTest, ::testing::Values(
    CommonCase{"SingleProduct",       {2},          false, 0},
    CommonCase{"SingleProductMax",    {2},          true,  0},
    CommonCase{"Smallest",            {2, 1, 3},    false, 1},
    CommonCase{"Largest",             {2, 1, 3},    true,  2},
    CommonCase{"FirstOfEqualSmallest",{2, 1, 1, 3}, false, 1},
    CommonCase{"FirstOfEqualLargest", {3, 1, 3, 2}, true,  0}),
    rowprint::byName);
// clang-format on

}  // namespace
