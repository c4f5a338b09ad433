/*
 * Turns the raw state and outcome of a solved calculation into the per-product cycle data that a
 * report or chart reads. cycleResults is the entry point: for each product it first builds the
 * cycle with its durations, then adds the heating and cooling duties to that same entry. The
 * inputs come from the state, the computed sizes and durations from the outcome, and both are
 * matched by product index.
 */
#include "results/cycleresults.h"

#include <algorithm>
#include <cmath>

namespace results {

std::string_view stageName(Stage stage, bool self) {
    switch (stage) {
        case Stage::InputLoading:
            return "Загрузка входного потока";
        case Stage::AdditiveLoading:
            return "Загрузка добавочного потока";
        case Stage::Heating:
            return self ? "Самонагревание" : "Нагревание";
        case Stage::Reaction:
            return "Химическая реакция";
        case Stage::Cooling:
            return self ? "Самоохлаждение" : "Охлаждение";
        case Stage::Unloading:
            break;
    }
    return "Выгрузка";
}

bool ProductCycle::isSelf(Stage stage) const {
    return (stage == Stage::Heating && selfHeating) || (stage == Stage::Cooling && selfCooling);
}

// Sums the stage durations as they stand, in seconds, so the result can differ slightly from the
// rounded cycleHours.
long double ProductCycle::totalSeconds() const {
    long double total = 0;
    for (const long double s : seconds) {
        total += s;
    }
    return total;
}

// Compares the rounded cycleHours, so cycles that differ only beyond the fifth decimal count as
// equal. With no products it returns 0, which is then no valid index.
std::size_t CycleResults::bottleneck() const {
    const auto longest = std::max_element(
        products.begin(), products.end(),
        [](const ProductCycle& a, const ProductCycle& b) { return a.cycleHours < b.cycleHours; });
    return static_cast<std::size_t>(longest - products.begin());
}

Equipment equipmentOf(const calc::CalcOutcome& outcome) {
    return {outcome.equipment.pMachine, outcome.equipment.pCapacityForInputStr,
            outcome.equipment.pCapacityForAddStr};
}

namespace {

struct Exchange {
    long double startTemp = 0;
    long double endTemp = 0;
    long double agentTemp = 0;
    long double seconds = 0;
};

// Both operations heat or cool the batch and the common apparatus, as the
// durations take them, through the surface the durations computed.
HeatDuty dutyOf(const calc::CalcState& s, const calc::CalcOutcome& outcome, std::size_t i,
                const Exchange& e) {
    const calc::product& p = outcome.products[i];
    const calc::HeatCapacity& c = s.productHeatCapacity[i];
    // Joules per kelvin for batch and apparatus together. For example, 1000 kg at 4000 plus 500 kg
    // at 2000 gives 5e6 J/K; a change of 50 K then takes 250 MJ, and over 5000 s the mean is 50
    // kW.
    const long double heatPerKelvin =
        p.pBatchSize * c.ReactionMass + c.Machine * outcome.equipment.pMachine.m;
    HeatDuty duty;
    duty.heatPerBatchMJ = heatPerKelvin * std::fabs(e.endTemp - e.startTemp) / 1e6L;
    duty.meanKW = e.seconds > 0 ? duty.heatPerBatchMJ * 1000 / e.seconds : 0;
    // Uses the temperature difference at the start, and the absolute value keeps cooling positive
    // too.
    duty.peakKW = s.heatTransfer[i] * p.SurfaceTrans * std::fabs(e.agentTemp - e.startTemp) / 1000;
    return duty;
}

void addDuties(ProductCycle& cycle, const calc::CalcState& s, const calc::CalcOutcome& outcome,
               std::size_t i) {
    const calc::product& p = outcome.products[i];
    if (s.heatByCarrier.at(i)) {
        const calc::Heat& h = s.productHeat[i];
        cycle.heatingDuty =
            dutyOf(s, outcome, i, {h.startTemp, h.endTemp, h.agentTemp, p.durationHeat});
    }
    if (s.coolByCoolant.at(i)) {
        const calc::Cool& c = s.productCool[i];
        cycle.coolingDuty =
            dutyOf(s, outcome, i, {c.startTemp, c.endTemp, c.agentTemp, p.durationCool});
    }
}

// A product heated (cooled) without a carrier (coolant) heats (cools) itself.
ProductCycle productCycle(const calc::CalcState& s, const calc::product& p, std::size_t i) {
    ProductCycle cycle;
    cycle.number = static_cast<int>(i) + 1;
    cycle.batchSize = p.pBatchSize;
    // Must follow the order of kStages, because secondsOf indexes this array by the enum's value.
    cycle.seconds = {p.durationDownloadInputStr, p.durationDownloadAddStr, p.durationHeat,
                     p.durationChemicalReact,    p.durationCool,           p.durationUploadOutStr};
    // The same flags decide in addDuties whether a duty is filled, so a self-heating product has
    // no heatingDuty.
    cycle.selfHeating = !s.heatByCarrier.at(i);
    cycle.selfCooling = !s.coolByCoolant.at(i);
    cycle.cycleHours = p.durationOverall;
    return cycle;
}

}  // namespace

std::optional<CycleResults> cycleResults(const calc::CalcState& state,
                                         const calc::CalcOutcome& outcome, bool searchMaxApp) {
    if (!outcome.solved()) {
        return std::nullopt;
    }
    CycleResults results;
    results.searchMaxApp = searchMaxApp;
    results.iteration = outcome.iteration;
    results.equipment = equipmentOf(outcome);
    for (std::size_t i = 0; i < outcome.products.size(); ++i) {
        results.products.push_back(productCycle(state, outcome.products[i], i));
        // Needs the entry just pushed, since it writes the duties into it in place.
        addDuties(results.products.back(), state, outcome, i);
    }
    return results;
}

}  // namespace results
