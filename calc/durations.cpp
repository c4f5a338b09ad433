/*
 * Works out how long each step of a product's batch cycle takes and writes the times to the
 * report. The entry point walks the products and takes each through loading, unloading,
 * heat-transfer surface, heating, cooling and the overall time. The order matters: unloading fixes
 * the apparatus diameter and liquid height, the surface is built from both, and the heat exchange
 * divides by that surface. The diameter, surface and mean temperature difference sit in single
 * slots of the shared state, overwritten as the run moves on, while durations stay with their
 * product.
 */
#include "calc/durations.h"

#include <cmath>
#include <string>

#include "calc/checked.h"

namespace calc {

using numbers::round5;
using numbers::roundToInt32;
using numbers::textToNumber;

namespace {

// The area and the diameter formulas share this value, so an apparatus sized by one has the volume
// the other implies; a finer value would shift the reported results.
constexpr long double kPi = 3.14L;
// Twice 9.8 m/s^2, for the outflow speed in GetDuration.
constexpr long double kTwoG = 19.6L;
constexpr long double kSecondsPerHour = 3600;

// An 80-bit value handed to a formula that takes doubles.
double toDouble(long double value) {
    return static_cast<double>(value);
}

// A diameter of 2 gives 2 * 2 * 3.14 / 4 = 3.14. The result is unchecked here, so callers check
// what they build from it.
long double circleArea(long double diameter) {
    return diameter * diameter * kPi / 4;
}

// A duration beyond the 32-bit range is an invalid operation, as a failed
// conversion of the quotient would be.
std::int32_t wholeSeconds(long double seconds) {
    return roundToInt32(checked(seconds));
}

// Swapping the two differences leaves the result unchanged, and two negative ones give a negative
// mean, which is how an unsuitable carrier or coolant later shows up as a negative time. Equal
// differences make 0 / 0, and differences of opposite sign the logarithm of a negative number,
// both invalid operations.
long double logMeanDifference(long double delta1, long double delta2) {
    return checked((delta1 - delta2) / std::log(delta1 / delta2));
}

// What the unloading of one product leaves for the heat-transfer surface.
struct Unloading {
    long double DMachine = 0;
    // Liquid level at the start of emptying, used again as the height of the wetted wall.
    double InitHeight = 0;
};

// Loading is timed as the emptying of the two common measuring tanks: the starting level is the
// tank's height times this product's fill factor, so a tank 2 high filled to 0.7 starts at 1.4.
void computeLoading(CalcRun& run, int i) {
    CalcState& s = run.state;
    product& p = s.products[i];
    const Capacity& inputTank = s.mainEqipment.pCapacityForInputStr;
    const Capacity& additiveTank = s.mainEqipment.pCapacityForAddStr;
    double InitHeight = checked(static_cast<double>(p.pRealFillFactor.InpStr * inputTank.H));
    p.durationDownloadInputStr =
        GetDuration(inputTank.D, InitHeight, s.pDSht.Raw, s.productFlowFact[i].InpStr);
    InitHeight = checked(static_cast<double>(p.pRealFillFactor.AddStr * additiveTank.H));
    p.durationDownloadAddStr =
        GetDuration(additiveTank.D, InitHeight, s.pDSht.AddStr, s.productFlowFact[i].AddStr);
}

// The ratio edit is read anew for every product, before the diameter that
// depends on it.
Unloading computeUnloading(CalcRun& run, int i) {
    CalcState& s = run.state;
    product& p = s.products[i];
    const long double ratio = textToNumber(run.form.EditRatioV_H, run.decimalSeparator);
    // The common apparatus has one volume, but its diameter is derived from the ratio, so it must
    // be set before the height and the duration below.
    s.DMachine = apparatusDiameter(s.mainEqipment.pMachine.V, ratio);
    Unloading unloading;
    unloading.DMachine = s.DMachine;
    // The ratio is diameter over height, so DMachine / ratio is the full height. With diameter 1,
    // ratio 0.5 and fill factor 0.8 the level is 1 / 0.5 * 0.8 = 1.6.
    unloading.InitHeight =
        checked(static_cast<double>(checked(p.pRealFillFactor.Real * s.DMachine / ratio)));
    p.durationUploadOutStr =
        GetDuration(s.DMachine, unloading.InitHeight, s.pDSht.Unload, s.productFlowFact[i].OutStr);
    return unloading;
}

// Runs before the heat exchange is tried, so these lines stand in the report even when heating or
// cooling then ends the calculation.
void reportLoadingAndUnloading(const CalcRun& run, const product& p) {
    run.blank();
    run.line("Длительность загрузки входного потока = " + run.number(p.durationDownloadInputStr) +
             " с");
    run.line("Длительность загрузки доб. потока = " + run.number(p.durationDownloadAddStr) + " с");
    run.line("Длительность выгрузки = " + run.number(p.durationUploadOutStr) + " с");
}

// The wetted side wall up to the unloading height plus the bottom.
void computeSurface(CalcRun& run, int i, const Unloading& unloading) {
    CalcState& s = run.state;
    s.DMachine = unloading.DMachine;
    const long double SurfaceApp = checked(circleArea(s.DMachine));
    // Diameter 2 and level 1.5 give a wall of 3.14 * 2 * 1.5 = 9.42 plus a bottom of 3.14,
    // together 12.56. The state keeps the unrounded sum; only the printed figure is rounded.
    s.SurfaceTrans = checked(kPi * s.DMachine * unloading.InitHeight + SurfaceApp);
    s.products[i].DApp = s.DMachine;
    s.products[i].SurfaceTrans = s.SurfaceTrans;
    run.line("Площадь требуемой поверхности теплопередачи: " +
             run.number(checked(round5(s.SurfaceTrans))) + " м^2");
}

// A carrier colder than the batch (or a coolant warmer) gives a negative
// time; such a run cannot be carried on.
bool reportHeatExchange(const CalcRun& run, int i, long double seconds, bool heating) {
    if (seconds < 0) {
        run.line(productHeader(i) + (heating ? "нагревание" : "охлаждение") +
                     " невозможно при заданных температурах",
                 report::clRed);
        return false;
    }
    run.line((heating ? "Длительность нагревания = " : "Длительность охлаждения = ") +
             run.number(seconds) + " с");
    return true;
}

// The heat balance of product i in the common apparatus, all but the
// temperatures. Heating and cooling both load the common apparatus, so both
// take its mass.
HeatBalance balanceInCommonApparatus(const CalcState& s, int i) {
    HeatBalance b;
    b.BatchSize = toDouble(s.products[i].pBatchSize);
    b.HeatCapacityRm = toDouble(s.productHeatCapacity[i].ReactionMass);
    b.HeatCapacityMach = toDouble(s.productHeatCapacity[i].Machine);
    b.MassMach = toDouble(s.mainEqipment.pMachine.m);
    // This and MPHeat are read from the shared state, so computeSurface and the mean difference
    // must already have run for this product.
    b.SurfaceTrans = toDouble(s.SurfaceTrans);
    b.MPHeat = toDouble(s.MPHeat);
    b.K = toDouble(s.heatTransfer[i]);
    return b;
}

long double heatExchangeSeconds(CalcRun& run, int i, const Heat& heat) {
    CalcState& s = run.state;
    // Stored first because balanceInCommonApparatus copies MPHeat out of the state.
    s.MPHeat = GetMotPowHeat(heat.startTemp, heat.endTemp, heat.agentTemp);
    HeatBalance b = balanceInCommonApparatus(s, i);
    b.TempHeatEnd = toDouble(heat.endTemp);
    b.TempHeatBeg = toDouble(heat.startTemp);
    return getDurationHeat(b);
}

// The batch cools by start - end: the start takes the place of the end.
long double coolingSeconds(CalcRun& run, int i, const Cool& cool) {
    CalcState& s = run.state;
    s.MPHeat = GetMotPowCool(cool.startTemp, cool.endTemp, cool.agentTemp);
    HeatBalance b = balanceInCommonApparatus(s, i);
    // Cooling from 90 to 30 thus counts as +60, which keeps the time positive when the coolant is
    // colder than the batch.
    b.TempHeatEnd = toDouble(cool.startTemp);
    b.TempHeatBeg = toDouble(cool.endTemp);
    return getDurationHeat(b);
}

// Without a carrier the time is the one typed in hours, and no heat balance is made. The duration
// is stored before its sign is tested.
bool computeHeating(CalcRun& run, int i) {
    CalcState& s = run.state;
    product& p = s.products[i];
    const Heat& heat = s.productHeat[i];
    p.durationHeat =
        s.heatByCarrier[i] ? heatExchangeSeconds(run, i, heat) : hoursToSeconds(heat.selfHeat);
    return reportHeatExchange(run, i, p.durationHeat, true);
}

// Follows the same two paths as heating; on the coolant path MPHeat is overwritten with the
// cooling value.
bool computeCooling(CalcRun& run, int i) {
    CalcState& s = run.state;
    product& p = s.products[i];
    const Cool& cool = s.productCool[i];
    p.durationCool =
        s.coolByCoolant[i] ? coolingSeconds(run, i, cool) : hoursToSeconds(cool.selfCool);
    return reportHeatExchange(run, i, p.durationCool, false);
}

// Needs the other five durations of the product in place. Those are in seconds, while
// durationOverall is in hours.
void computeOverall(CalcRun& run, int i) {
    product& p = run.state.products[i];
    p.durationChemicalReact = hoursToSeconds(run.state.durationChemicalReact[i]);
    p.durationOverall = getDurationOverall(p);
    run.line("Общая длительность ТС получения 1 партии продукта = " +
             run.number(p.durationOverall) + " ч");
}

bool computeProduct(CalcRun& run, int i) {
    run.blank();
    run.line(productHeader(i));
    run.line("Расчет длительностей: ");
    computeLoading(run, i);
    const Unloading unloading = computeUnloading(run, i);
    reportLoadingAndUnloading(run, run.state.products[i]);
    computeSurface(run, i, unloading);
    // The short circuit keeps cooling from being computed, or a second red line from being
    // written, once heating has failed.
    if (!computeHeating(run, i) || !computeCooling(run, i)) {
        return false;
    }
    computeOverall(run, i);
    run.blank();
    run.blank();
    run.blank();
    return true;
}

}  // namespace

// Time to drain under a falling level: 2 * F * sqrt(H) / (fsht * ExpFactor * sqrt(2g)). Diameter
// 1, level 1, nozzle 0.05 and coefficient 0.6 give 800 / (0.6 * 4.427), about 301 s. Four times
// the level only doubles the time.
std::int32_t GetDuration(double DApp, double InitHeight, double DFit, double ExpFactor) {
    const long double F = circleArea(DApp);
    const long double fsht = circleArea(DFit);
    const long double seconds = F * 2 * std::sqrt(static_cast<long double>(InitHeight)) /
                                (fsht * ExpFactor * std::sqrt(kTwoG));
    return wholeSeconds(seconds);
}

// The differences are positive while the carrier is hotter than the batch. Heating from 20 to 80
// at 100 gives 80 and 20, so 60 / ln 4, about 43.28.
double GetMotPowHeat(double TempBeg, double TempEnd, double Agent) {
    const long double delta1 = static_cast<long double>(Agent) - TempBeg;
    const long double delta2 = static_cast<long double>(Agent) - TempEnd;
    return checked(static_cast<double>(logMeanDifference(delta1, delta2)));
}

// Subtracts the other way round, so a coolant colder than the batch gives positive differences: 80
// to 30 at 10 gives 70 and 20, about 39.91.
double GetMotPowCool(double TempBeg, double TempEnd, double Agent) {
    const long double delta1 = static_cast<long double>(TempBeg) - Agent;
    const long double delta2 = static_cast<long double>(TempEnd) - Agent;
    return checked(static_cast<double>(logMeanDifference(delta1, delta2)));
}

std::int32_t getDurationHeat(const HeatBalance& b) {
    // Heat to warm batch and apparatus together by one degree. With 5,000,000 J/K, a change of 60,
    // surface 10, mean difference 40 and coefficient 500, the time is 300,000,000 / 200,000 = 1500
    // s.
    const long double heatPerKelvin = static_cast<long double>(b.BatchSize) * b.HeatCapacityRm +
                                      static_cast<long double>(b.HeatCapacityMach) * b.MassMach;
    const long double seconds = heatPerKelvin *
                                (static_cast<long double>(b.TempHeatEnd) - b.TempHeatBeg) /
                                (static_cast<long double>(b.SurfaceTrans) * b.MPHeat * b.K);
    return wholeSeconds(seconds);
}

long double hoursToSeconds(long double hours) {
    return checked(hours * kSecondsPerHour);
}

long double getDurationOverall(const product& p) {
    const long double total =
        checked(p.durationChemicalReact + p.durationHeat + p.durationCool +
                p.durationDownloadInputStr + p.durationDownloadAddStr + p.durationUploadOutStr);
    return checked(round5(checked(total / kSecondsPerHour)));
}

// Follows from V = 3.14 * D^2 / 4 * H with H = D / ratio. V = 6.28 and ratio 1 give the cube root
// of 8, a diameter of 2.
long double apparatusDiameter(long double V, long double ratio) {
    return checked(std::pow(checked(V * 4 * ratio / kPi), 1.0L / 3.0L));
}

bool computeDurations(CalcRun& run) {
    for (int i = 0; i < run.productCount(); ++i) {
        // Later products are not computed after a failure, while the report keeps what was written
        // so far.
        if (!computeProduct(run, i)) {
            return false;
        }
    }
    return true;
}

}  // namespace calc
