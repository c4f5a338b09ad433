#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "numbers/errors.h"

namespace form {

class Form;

// The year's production plan as typed: the effective working-time fund,
// each product's annual output, the time a plant spends besides the batch
// cycle (per batch and per campaign), and the two figures that turn heat
// into steam and cooling water. Per-product texts are kept for every product
// the count allows, so that rows hidden by a smaller count come back with
// their values. No fund means no plan; an empty text is the default.
struct Plan {
    static constexpr int kProducts = 50;
    using Column = std::array<std::string, kProducts>;  // index = product - 1

    std::string fund;       // h per year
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

inline constexpr long double kDefaultSteamHeat = 2100;  // kJ/kg
inline constexpr long double kDefaultWaterRise = 10;    // K

// The plan read into numbers, for the products up to the count. The
// per-product times may be shorter than the outputs: a missing one is 0
// (campaigns: 1).
struct PlanInputs {
    long double fund = 0;                             // h per year, above zero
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
enum class PlanField { Fund, Output, Auxiliary, Changeover, Campaigns, SteamHeat, WaterRise };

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

inline constexpr char kPlanFundTitle[] = "Эффективный фонд рабочего времени, ч/год";
inline constexpr char kPlanOutputTitle[] = "Годовой выпуск, т/год";
inline constexpr char kPlanAuxiliaryTitle[] = "Вспомогательное время на партию, ч";
inline constexpr char kPlanChangeoverTitle[] = "Переналадка перед кампанией, ч";
inline constexpr char kPlanCampaignsTitle[] = "Кампаний в год";
inline constexpr char kPlanSteamHeatTitle[] = "Теплота конденсации пара, кДж/кг";
inline constexpr char kPlanWaterRiseTitle[] = "Нагрев охлаждающей воды, K";

// "План производства: поле \"Эффективный фонд ...\" ..." and the same for a
// product's output.
std::string planFundMessage();
std::string planOutputMessage(int product);
// The message for any input of the plan; `product` from 0, ignored for the
// inputs of the whole plan.
std::string planFieldMessage(PlanField field, int product);

// The plan of `form` for its products, or nothing when no fund is typed.
// Inputs are read as every other input is: the character check, then the
// conversion with the decimal separator. Throws PlanRejected for the first
// faulty input: the fund, the steam and water figures, then product by
// product its output, auxiliary time, changeover and campaigns.
std::optional<PlanInputs> readPlan(const Form& form, char decimalSeparator);

}  // namespace form
