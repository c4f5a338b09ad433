#include "results/cycleresults.h"

#include <algorithm>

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
    results.searchMaxApp = form.RadioGroup1 == 1;
    results.iteration = outcome.iteration;
    results.equipment = equipmentOf(state);
    const auto count = static_cast<std::size_t>(state.NumbOfProduct);
    for (std::size_t i = 0; i < count; ++i) {
        results.products.push_back(productCycle(form, state.products.at(i), i));
    }
    return results;
}

}  // namespace results
