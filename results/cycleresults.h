#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "calc/calculate.h"
#include "calc/records.h"

namespace results {

// The stages of one batch cycle in the order a batch goes through them.
enum class Stage { InputLoading, AdditiveLoading, Heating, Reaction, Cooling, Unloading };
inline constexpr std::array<Stage, 6> kStages = {Stage::InputLoading, Stage::AdditiveLoading,
                                                 Stage::Heating,      Stage::Reaction,
                                                 Stage::Cooling,      Stage::Unloading};

// "Нагревание", or "Самонагревание" when the batch heats itself.
std::string_view stageName(Stage stage, bool self = false);

// What a heating or cooling by a heat carrier (coolant) asks of the jacket,
// from the heat balance its duration is computed with.
struct HeatDuty {
    long double heatPerBatchMJ = 0;  // (B c_rm + c_app m_app) |dt|
    long double meanKW = 0;          // the heat over the duration; 0 for no duration
    long double peakKW = 0;          // K F |t_agent - t_start|, the jacket at the start
};

// One product's batch cycle as the last calculation left it.
struct ProductCycle {
    int number = 0;                                     // from 1
    long double batchSize = 0;                          // kg
    std::array<long double, kStages.size()> seconds{};  // in the order of kStages
    bool selfHeating = false;
    bool selfCooling = false;
    long double cycleHours = 0;  // the overall duration as reported, rounded to 5 decimals
    // Only for an operation by a heat carrier (coolant); none for self-heating.
    std::optional<HeatDuty> heatingDuty;
    std::optional<HeatDuty> coolingDuty;

    long double secondsOf(Stage stage) const { return seconds[static_cast<std::size_t>(stage)]; }
    // Whether the stage is the product's self-heating or self-cooling.
    bool isSelf(Stage stage) const;
    long double totalSeconds() const;
};

// The common equipment of a calculation.
struct Equipment {
    calc::machine apparatus;
    calc::Capacity inputTank;
    calc::Capacity additiveTank;
};

// What a calculation that found a solution leaves: the common equipment and
// every product's batch size and durations.
struct CycleResults {
    bool searchMaxApp = false;
    int iteration = 0;  // the iteration that found the solution, from 1
    Equipment equipment;
    std::vector<ProductCycle> products;

    // Index of the product with the longest cycle, the first of equal ones.
    std::size_t bottleneck() const;
};

// The results of a calculation from what it computed (`outcome`) and the
// inputs it collected (`state`), or nothing when it found no solution.
std::optional<CycleResults> cycleResults(const calc::CalcState& state,
                                         const calc::CalcOutcome& outcome, bool searchMaxApp);

// The common equipment the calculation chose; items not chosen are zero.
Equipment equipmentOf(const calc::CalcOutcome& outcome);

}  // namespace results
