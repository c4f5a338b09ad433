/*
 * Holds the sizing arithmetic: volumes, densities, fill factors and batch limits, and the choice
 * of apparatus and tanks from a standard series. The functions keep no state and leave their
 * arguments unchanged, so results pass from one to the next only through the caller. Selection
 * works in two stages: each product first gets its own item from the series, then one common item
 * is taken from among those. Tests against typed limits are made at five decimals, while the
 * common items are compared exactly.
 */
#include "calc/formulas.h"

#include "calc/checked.h"
#include "calc/fivedecimals.h"
#include "numbers/numbers.h"

namespace calc {

using numbers::round5;

namespace {

// Checked on both sides of the conversion, because a value that is fine in long double, such as
// 1e400 in the 80-bit format, can still overflow a double.
double toDouble(long double value) {
    return checked(static_cast<double>(checked(value)));
}

bool inRange(long double volume, const limitSize& range) {
    return !lessAtFiveDecimals(volume, range.left) && !greaterAtFiveDecimals(volume, range.right);
}

// Replace only on a strictly smaller (or larger) volume, so the first of
// equal items wins.
template <typename Item, typename Field>
Item chooseCommon(const std::vector<product>& products_, bool searchMaxApp, Field field) {
    // The list must not be empty, since front() has no first element to return then.
    Item candidate = products_.front().*field;
    for (const product& each : products_) {
        const Item& item = each.*field;
        // An empty item with V = 0 takes part like any other and would win the search for the
        // smallest, so each product should have its item before this runs.
        const bool better = searchMaxApp ? item.V > candidate.V : item.V < candidate.V;
        if (better) {
            candidate = item;
        }
    }
    return candidate;
}

}  // namespace

double getVolume(double ExpFactAddStr, double maxBatchSize, double DensAddStr) {
    const long double volume = static_cast<long double>(ExpFactAddStr) * maxBatchSize / DensAddStr;
    return toDouble(round5(checked(volume)));
}

// Adds the volumes the two streams take and inverts the sum: 0.6 / 1000 + 0.4 / 800 = 0.0011,
// hence 909.09091.
double GetDensityRaw(double DensInpStr, double DensAddStr, double ExpFactInpStr,
                     double ExpFactAddStr) {
    const long double inputPart = static_cast<long double>(ExpFactInpStr) / DensInpStr;
    const long double additivePart = static_cast<long double>(ExpFactAddStr) / DensAddStr;
    return toDouble(round5(checked(1.0L / (inputPart + additivePart))));
}

double GetStepMapIndex(double ExpFactInpStr, double ExpFactAddStr, double DensRaw,
                       double DensAddStr) {
    const long double inputPart = static_cast<long double>(ExpFactInpStr) / DensRaw;
    const long double additivePart = static_cast<long double>(ExpFactAddStr) / DensAddStr;
    return toDouble(round5(checked(inputPart + additivePart)));
}

double getReallFillFactor(long double StepMapInd, long double MaxBatchSize,
                          long double DispMachine) {
    return toDouble(round5(checked(StepMapInd * MaxBatchSize / DispMachine)));
}

long double getMaxBatchSize(long double Volume, long double Dens, long double ExpFact,
                            const FillFactor& fillFactor) {
    return checked(round5(checked(Volume * Dens * fillFactor.lower / ExpFact)));
}

long double getMinBatchSize(long double Volume, long double Dens, long double ExpFact,
                            const FillFactor& fillFactor) {
    return checked(round5(checked(Volume * Dens * fillFactor.upper / ExpFact)));
}

long double getRealFactorForCapacity(long double VolumeAddStr, long double CapacityV) {
    return checked(round5(checked(VolumeAddStr / CapacityV)));
}

limitSize getDemUnit(long double StepMapIndex, long double BatchSize,
                     const FillFactor& fillFactor) {
    const long double reactionVolume = checked(StepMapIndex * BatchSize);
    limitSize range;
    // The fuller the vessel may be, the smaller it can be, so the upper factor gives the left end.
    // A volume of 1.1 with factors 0.4 to 0.8 gives 1.375 to 2.75.
    range.left = checked(round5(checked(reactionVolume / fillFactor.upper)));
    range.right = checked(round5(checked(reactionVolume / fillFactor.lower)));
    return range;
}

limitSize getTankRange(long double Volume, const FillFactor& fillFactor) {
    limitSize range;
    range.left = checked(Volume / fillFactor.upper);
    range.right = checked(Volume / fillFactor.lower);
    return range;
}

// DemUnit, StepMapIndex and pBatchSize must already be set in the product, as both tests rest on
// them.
product getAppSize(const product& product_, const std::vector<machine>& pMachine,
                   long double maxFillFactor) {
    product chosen = product_;
    for (const machine& entry : pMachine) {
        if (!inRange(entry.V, chosen.DemUnit)) {
            continue;
        }
        chosen.pMachine = entry;
        chosen.pRealFillFactor.Real =
            getReallFillFactor(chosen.StepMapIndex, chosen.pBatchSize, entry.V);
        // A fill factor equal to the limit at five decimals is refused, and the search goes on to
        // the next entry in range.
        if (greaterAtFiveDecimals(maxFillFactor, chosen.pRealFillFactor.Real)) {
            return chosen;
        }
    }
    // Starts again from the argument, because chosen may carry the apparatus and fill factor of a
    // refused entry.
    product none = product_;
    none.pMachine = machine{};
    return none;
}

Capacity getCapacitySize(long double VolumeAddStr, const FillFactor& capacityFillFactor,
                         const std::vector<Capacity>& pCapacity) {
    // A volume of 0.6 with upper factor 0.8 needs at least 0.75, so a series of 0.5, 0.8, 1 gives
    // 0.8. The lower factor is not tested, and in an unsorted series the first match need not be
    // the smallest.
    const long double least = checked(VolumeAddStr / capacityFillFactor.upper);
    for (const Capacity& entry : pCapacity) {
        if (!lessAtFiveDecimals(entry.V, least)) {
            return entry;
        }
    }
    // Callers can tell that nothing fitted only by V being 0.
    return Capacity{};
}

// The member pointer selects which of a product's items chooseCommon compares; the two tank
// versions below differ only in that.
machine getMaxSizeOfMachine(const std::vector<product>& products_, bool searchMaxApp) {
    return chooseCommon<machine>(products_, searchMaxApp, &product::pMachine);
}

Capacity getMaxSizeCapacityForInputStr(const std::vector<product>& products_, bool searchMaxApp) {
    return chooseCommon<Capacity>(products_, searchMaxApp, &product::pCapacityForInputStr);
}

Capacity getMaxSizeCapacityForAddStr(const std::vector<product>& products_, bool searchMaxApp) {
    return chooseCommon<Capacity>(products_, searchMaxApp, &product::pCapacityForAddStr);
}

}  // namespace calc
