#include "results/cycleresults.h"

#include <algorithm>
#include <cmath>

#include "calc/durations.h"
#include "numbers/errors.h"
#include "numbers/numbers.h"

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

long double ProductCycle::totalSeconds() const {
    long double total = 0;
    for (const long double s : seconds) {
        total += s;
    }
    return total;
}

std::size_t CycleResults::bottleneck() const {
    const auto longest = std::max_element(
        products.begin(), products.end(),
        [](const ProductCycle& a, const ProductCycle& b) { return a.cycleHours < b.cycleHours; });
    return static_cast<std::size_t>(longest - products.begin());
}

Equipment equipmentOf(const calc::CalcState& state) {
    return {state.mainEqipment.pMachine, state.mainEqipment.pCapacityForInputStr,
            state.mainEqipment.pCapacityForAddStr};
}

namespace {

constexpr long double kPi = 3.14L;

// The run read the ratio with its own separator and found a solution, so the
// text holds no other: whichever separator reads it gives the run's number.
long double ratioOf(const form::Form& form) {
    try {
        return numbers::textToNumber(form.EditRatioV_H, ',');
    } catch (const numbers::PlatformError&) {
        return numbers::textToNumber(form.EditRatioV_H, '.');
    }
}

// The heat-transfer surface of product i as its durations took it: the side
// wall wetted up to the unloading height plus the bottom.
long double surfaceOf(const calc::CalcState& s, std::size_t i, long double ratio) {
    const long double D = calc::apparatusDiameter(s.mainEqipment.pMachine.V, ratio);
    const auto height = static_cast<double>(s.products[i].pRealFillFactor.Real * D / ratio);
    return kPi * D * height + D * D * kPi / 4;
}

struct Exchange {
    long double startTemp = 0;
    long double endTemp = 0;
    long double agentTemp = 0;
    long double seconds = 0;
};

// Both operations heat or cool the batch and the common apparatus, as the
// durations take them.
HeatDuty dutyOf(const calc::CalcState& s, std::size_t i, long double surface, const Exchange& e) {
    const calc::HeatCapacity& c = s.productHeatCapacity[i];
    const long double heatPerKelvin =
        s.products[i].pBatchSize * c.ReactionMass + c.Machine * s.mainEqipment.pMachine.m;
    HeatDuty duty;
    duty.heatPerBatchMJ = heatPerKelvin * std::fabs(e.endTemp - e.startTemp) / 1e6L;
    duty.meanKW = e.seconds > 0 ? duty.heatPerBatchMJ * 1000 / e.seconds : 0;
    duty.peakKW = s.heatTransfer[i] * surface * std::fabs(e.agentTemp - e.startTemp) / 1000;
    return duty;
}

void addDuties(ProductCycle& cycle, const calc::CalcState& s, std::size_t i, long double ratio) {
    if (!s.heatByCarrier.at(i) && !s.coolByCoolant.at(i)) {
        return;
    }
    const long double surface = surfaceOf(s, i, ratio);
    const calc::product& p = s.products[i];
    if (s.heatByCarrier[i]) {
        const calc::Heat& h = s.productHeat[i];
        cycle.heatingDuty =
            dutyOf(s, i, surface, {h.startTemp, h.endTemp, h.agentTemp, p.durationHeat});
    }
    if (s.coolByCoolant[i]) {
        const calc::Cool& c = s.productCool[i];
        cycle.coolingDuty =
            dutyOf(s, i, surface, {c.startTemp, c.endTemp, c.agentTemp, p.durationCool});
    }
}

ProductCycle productCycle(const form::Form& form, const calc::product& p, std::size_t i) {
    ProductCycle cycle;
    cycle.number = static_cast<int>(i) + 1;
    cycle.batchSize = p.pBatchSize;
    cycle.seconds = {p.durationDownloadInputStr, p.durationDownloadAddStr, p.durationHeat,
                     p.durationChemicalReact,    p.durationCool,           p.durationUploadOutStr};
    // A row without its tick is a self-heating (self-cooling) one.
    cycle.selfHeating = !form.rowListHeat.at(i).check;
    cycle.selfCooling = !form.rowListCool.at(i).check;
    cycle.cycleHours = p.durationOverall;
    return cycle;
}

}  // namespace

std::optional<CycleResults> cycleResults(const form::Form& form, const calc::CalcState& state,
                                         const calc::CalcOutcome& outcome) {
    if (!outcome.solved()) {
        return std::nullopt;
    }
    CycleResults results;
    results.searchMaxApp = form.searchMaxApp();
    results.iteration = outcome.iteration;
    results.equipment = equipmentOf(state);
    const auto count = static_cast<std::size_t>(state.NumbOfProduct);
    const long double ratio = ratioOf(form);
    for (std::size_t i = 0; i < count; ++i) {
        results.products.push_back(productCycle(form, state.products.at(i), i));
        addDuties(results.products.back(), state, i, ratio);
    }
    return results;
}

}  // namespace results
