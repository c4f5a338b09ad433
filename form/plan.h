#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/errors.h"

namespace form {

class Form;

// The year's production plan as typed: the effective working-time fund,
// the share of it one apparatus may be loaded to, each product's annual output, the time a plant
// spends besides the batch cycle (per batch and per campaign), and the two figures that turn heat
// into steam and cooling water. Per-product texts are kept for every product
// the count allows, so that rows hidden by a smaller count come back with
// their values. No fund means no plan; an empty text is the default.
struct Plan {
    static constexpr int kProducts = 50;
    using Column = std::array<std::string, kProducts>;  // index = product - 1

    std::string fund;       // h per year
    std::string maxLoad;    // % of the fund
    Column outputs;         // t per year
    Column auxiliary;       // h per batch: emptying, cleaning, sampling
    Column changeover;      // h before each campaign
    Column campaigns;       // campaigns per year
    std::string steamHeat;  // kJ/kg
    std::string waterRise;  // K

    // Whether any text is there at all: a project file stores [Plan] only then.
    bool hasAnyValue() const;
    // Whether the plan takes part in a calculation.
    bool isSet() const { return !fund.empty(); }
    // Empties the per-product texts of the products from `count` + 1 on.
    void clearOutputsFrom(int count);

    bool operator==(const Plan&) const = default;
};

inline constexpr long double kDefaultMaxLoad = 100;     // % of the fund
inline constexpr long double kDefaultSteamHeat = 2100;  // kJ/kg
inline constexpr long double kDefaultWaterRise = 10;    // K

// The plan read into numbers, for the products up to the count. The
// per-product times may be shorter than the outputs: a missing one is its
// input's default (see kPlanInputs).
struct PlanInputs {
    long double fund = 0;                             // h per year, above zero
    long double maxLoad = kDefaultMaxLoad;            // % of the fund, above 0, at most 100
    std::vector<std::optional<long double>> outputs;  // t per year; nothing: left out
    std::vector<long double> auxiliary;               // h per batch
    std::vector<long double> changeover;              // h per campaign
    std::vector<long double> campaigns;               // whole, at least 1
    long double steamHeat = kDefaultSteamHeat;        // kJ/kg, above zero
    long double waterRise = kDefaultWaterRise;        // K, above zero

    long double auxiliaryOf(std::size_t product) const;
    long double changeoverOf(std::size_t product) const;
    long double campaignsOf(std::size_t product) const;
};

// The inputs of the plan, for the message that rejects one and for the
// window to show which it was.
enum class PlanField {
    Fund,
    MaxLoad,
    Output,
    Auxiliary,
    Changeover,
    Campaigns,
    SteamHeat,
    WaterRise
};

// What an input of the plan accepts.
enum class PlanLimit { AboveZero, AtLeastZero, WholeFromOne, PercentAboveZero };

// When a project file stores an input: with every plan that has any text,
// or only when the input is set, so that a plan without the inputs added
// later is saved as it was before them.
enum class PlanStored { WithPlan, WhenSet };

// One input of the plan: everything that reads, stores, edits or names it.
// An input of the whole plan has `text` and `value`; a per-product one has
// `column` and `values` (or `optionalValues`, when an empty text leaves the
// product out).
struct PlanInput {
    PlanField field;
    // The key in [Plan]; a per-product input's key for product K is "KEY_K".
    std::string_view key;
    std::string_view jsonName;  // how results-json names it when it refuses it
    std::string_view name;      // the title without its unit
    std::string_view unit;
    PlanLimit limit;
    PlanStored stored;
    // The value of an empty text; nothing: no plan (the fund) or the product
    // is left out (its output).
    std::optional<long double> empty;
    // What the plan dialog's note calls the input where it lists the values
    // of empty texts; empty for an input without such a value.
    std::string_view noteName;
    std::string Plan::*text = nullptr;
    Plan::Column Plan::*column = nullptr;
    long double PlanInputs::*value = nullptr;
    std::vector<long double> PlanInputs::*values = nullptr;
    std::vector<std::optional<long double>> PlanInputs::*optionalValues = nullptr;

    constexpr bool perProduct() const { return column != nullptr; }
    // "Name, unit", or the name alone for an input without a unit.
    std::string title() const;
    // The key in [Plan]; `product` from 0, ignored for the whole plan's inputs.
    std::string keyOf(int product) const;
};

// The order is the order of reading within each kind: the whole plan's
// inputs first, then product by product; the dialog's fields and columns
// and the project file's keys follow it too.
// clang-format off
inline constexpr PlanInput kPlanInputs[] = {
    {PlanField::Fund, "Fund", "fund", "Эффективный фонд рабочего времени", "ч/год",
     PlanLimit::AboveZero, PlanStored::WithPlan, std::nullopt, "",
     &Plan::fund, nullptr, &PlanInputs::fund},
    {PlanField::MaxLoad, "MaxLoad", "maxLoad", "Наибольшая загрузка аппарата", "%",
     PlanLimit::PercentAboveZero, PlanStored::WhenSet, kDefaultMaxLoad, "наибольшая загрузка",
     &Plan::maxLoad, nullptr, &PlanInputs::maxLoad},
    {PlanField::Output, "1", "output", "Годовой выпуск", "т/год",
     PlanLimit::AtLeastZero, PlanStored::WithPlan, std::nullopt, "",
     nullptr, &Plan::outputs, nullptr, nullptr, &PlanInputs::outputs},
    {PlanField::Auxiliary, "2", "auxiliary", "Вспомогательное время на партию", "ч",
     PlanLimit::AtLeastZero, PlanStored::WhenSet, 0, "вспомогательное время",
     nullptr, &Plan::auxiliary, nullptr, &PlanInputs::auxiliary},
    {PlanField::Changeover, "3", "changeover", "Переналадка перед кампанией", "ч",
     PlanLimit::AtLeastZero, PlanStored::WhenSet, 0, "переналадка",
     nullptr, &Plan::changeover, nullptr, &PlanInputs::changeover},
    {PlanField::Campaigns, "4", "campaigns", "Кампаний в год", "",
     PlanLimit::WholeFromOne, PlanStored::WhenSet, 1, "кампаний",
     nullptr, &Plan::campaigns, nullptr, &PlanInputs::campaigns},
    {PlanField::SteamHeat, "SteamHeat", "steamHeat", "Теплота конденсации пара", "кДж/кг",
     PlanLimit::AboveZero, PlanStored::WhenSet, kDefaultSteamHeat, "теплота пара",
     &Plan::steamHeat, nullptr, &PlanInputs::steamHeat},
    {PlanField::WaterRise, "WaterRise", "waterRise", "Нагрев охлаждающей воды", "K",
     PlanLimit::AboveZero, PlanStored::WhenSet, kDefaultWaterRise, "нагрев воды",
     &Plan::waterRise, nullptr, &PlanInputs::waterRise},
};
// clang-format on

// The row of `field` in kPlanInputs.
const PlanInput& planInput(PlanField field);

// A plan input that is no number, is negative, or a fund of zero. It stops
// the Calculate command as the other rejected inputs do.
class PlanRejected : public numbers::InputRejected {
public:
    PlanRejected(const std::string& message, int product, PlanField field = PlanField::Output)
        : numbers::InputRejected(message),
          product_(product),
          field_(product < 0 && field == PlanField::Output ? PlanField::Fund : field) {}
    // The product whose input it is, from 0; -1 for the inputs of the whole plan.
    int product() const { return product_; }
    PlanField field() const { return field_; }

private:
    int product_;
    PlanField field_;
};

// "План производства: поле \"Эффективный фонд ...\" ..." and the same for a
// product's output.
std::string planFundMessage();
std::string planOutputMessage(int product);
// The message for any input of the plan; `product` from 0, ignored for the
// inputs of the whole plan.
std::string planFieldMessage(PlanField field, int product);
// The message for an input that reads but takes the plan's figures beyond
// the range the results are shown in.
std::string planFieldRangeMessage(PlanField field, int product);

// "Пустое вспомогательное время и переналадка — 0, кампаний — 1; пустые
// теплота пара и нагрев воды — 2100 кДж/кг и 10 K.": what an empty text
// means, for each input that has such a value.
std::string planEmptyValuesNote();

// The plan of `form` for its products, or nothing when no fund is typed.
// Inputs are read as every other input is: the character check, then the
// conversion with the decimal separator. Throws PlanRejected for the first
// faulty input: the whole plan's inputs, then product by product its own.
std::optional<PlanInputs> readPlan(const Form& form, char decimalSeparator);

}  // namespace form
