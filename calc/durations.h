#pragma once

#include <cstdint>

#include "calc/calcrun.h"

namespace calc {

// Seconds for a vertical cylindrical vessel of diameter DApp, filled to
// InitHeight, to empty through a nozzle of diameter DFit with the flow
// coefficient ExpFactor; rounded to the nearest integer, ties to even.
std::int32_t GetDuration(double DApp, double InitHeight, double DFit, double ExpFactor);

// Logarithmic mean temperature difference of heating by a carrier at Agent.
double GetMotPowHeat(double TempBeg, double TempEnd, double Agent);

// The same for cooling by a coolant at Agent.
double GetMotPowCool(double TempBeg, double TempEnd, double Agent);

// What one heat exchange moves: nine numbers of like kind, set by name so
// that two of them (the start and end temperatures above all) cannot trade
// places unseen, as they could in a list of positional arguments.
struct HeatBalance {
    double BatchSize = 0;
    double HeatCapacityRm = 0;
    double HeatCapacityMach = 0;
    double MassMach = 0;
    double TempHeatEnd = 0;
    double TempHeatBeg = 0;
    double SurfaceTrans = 0;
    double MPHeat = 0;
    double K = 0;
};

// Seconds to change the temperature of the batch and the apparatus by
// TempHeatEnd - TempHeatBeg through SurfaceTrans:
// (BatchSize * HeatCapacityRm + HeatCapacityMach * MassMach) *
// (TempHeatEnd - TempHeatBeg) / (SurfaceTrans * MPHeat * K); nearest integer,
// ties to even.
std::int32_t getDurationHeat(const HeatBalance& b);

// A time entered in hours, in seconds, unrounded.
long double hoursToSeconds(long double hours);

// The overall duration of one batch cycle in hours, rounded to 5 decimals:
// reaction, heating, cooling, input loading, additive loading and unloading
// seconds summed in this order.
long double getDurationOverall(const product& p);

// The diameter of an apparatus of volume V whose diameter is `ratio` times its
// height: (V * 4 * ratio / 3.14)^(1/3).
long double apparatusDiameter(long double V, long double ratio);

// The durations of every product's batch cycle, written into the report. A
// heating or cooling that would take negative time ends the calculation with
// one red line. Returns false when it ended that way.
bool computeDurations(CalcRun& run);

}  // namespace calc
