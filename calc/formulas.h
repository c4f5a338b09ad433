#pragma once

#include <vector>

#include "calc/records.h"

namespace calc {

// Sizing formulas. Operations run left to right as written; "round5" applies
// to the whole expression in long double. Functions with double parameters or
// results convert at their boundary. Every function raises a floating-point
// fault (PlatformError) as soon as its computation produced one.

// round5(ExpFactAddStr * maxBatchSize / DensAddStr): the volume of one stream
// for one batch; serves all three streams.
double getVolume(double ExpFactAddStr, double maxBatchSize, double DensAddStr);

// round5(1 / (ExpFactInpStr / DensInpStr + ExpFactAddStr / DensAddStr)).
double GetDensityRaw(double DensInpStr, double DensAddStr, double ExpFactInpStr,
                     double ExpFactAddStr);

// round5(ExpFactInpStr / DensRaw + ExpFactAddStr / DensAddStr).
double GetStepMapIndex(double ExpFactInpStr, double ExpFactAddStr, double DensRaw,
                       double DensAddStr);

// round5(StepMapInd * MaxBatchSize / DispMachine): the fill factor of an apparatus.
double getReallFillFactor(long double StepMapInd, long double MaxBatchSize,
                          long double DispMachine);

// The batch size that fills a vessel exactly to the lower limit:
// round5(Volume * Dens * fillFactor.lower / ExpFact).
long double getMaxBatchSize(long double Volume, long double Dens, long double ExpFact,
                            const FillFactor& fillFactor);

// The same at the upper limit.
long double getMinBatchSize(long double Volume, long double Dens, long double ExpFact,
                            const FillFactor& fillFactor);

// round5(VolumeAddStr / CapacityV): the fill factor of a measuring tank.
long double getRealFactorForCapacity(long double VolumeAddStr, long double CapacityV);

// The range of apparatus volumes that hold one batch within the apparatus
// fill-factor limits: round5(StepMapIndex * BatchSize / upper) to
// round5(StepMapIndex * BatchSize / lower), the product formed first.
limitSize getDemUnit(long double StepMapIndex, long double BatchSize, const FillFactor& fillFactor);

// The range of tank volumes that hold a stream within the tank's fill-factor
// limits: Volume / upper to Volume / lower, unrounded.
limitSize getTankRange(long double Volume, const FillFactor& fillFactor);

// The first apparatus of the series, in table order, whose volume lies in the
// product's range DemUnit and whose fill factor stays strictly below
// maxFillFactor. Returns a copy of the product with that apparatus and its
// fill factor; with none, the product unchanged but with an empty apparatus
// (V = 0).
product getAppSize(const product& product_, const std::vector<machine>& pMachine,
                   long double maxFillFactor);

// The first tank of the series, in table order, at least as large as
// VolumeAddStr / capacityFillFactor.upper; an empty tank (V = 0) when none is.
Capacity getCapacitySize(long double VolumeAddStr, const FillFactor& capacityFillFactor,
                         const std::vector<Capacity>& pCapacity);

// The common item among the products' own items, compared by V: with
// searchMaxApp false the first item with the smallest V, with true the first
// with the largest V. Always one of the products' items, copied whole.
machine getMaxSizeOfMachine(const std::vector<product>& products_, bool searchMaxApp);
Capacity getMaxSizeCapacityForInputStr(const std::vector<product>& products_, bool searchMaxApp);
Capacity getMaxSizeCapacityForAddStr(const std::vector<product>& products_, bool searchMaxApp);

}  // namespace calc
