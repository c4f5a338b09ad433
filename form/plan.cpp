#include "form/plan.h"

#include <algorithm>
#include <cmath>

#include "form/form.h"
#include "numbers/numbers.h"

namespace form {

namespace {

// The value of `text`, or nothing when it fails the character check or the
// conversion.
std::optional<long double> numberIn(const std::string& text, char decimalSeparator) {
    if (!numbers::CheckString(text)) {
        return std::nullopt;
    }
    try {
        return numbers::textToNumber(text, decimalSeparator);
    } catch (const numbers::PlatformError&) {
        return std::nullopt;
    }
}

bool anyText(const Plan::Column& column) {
    return std::any_of(column.begin(), column.end(),
                       [](const std::string& text) { return !text.empty(); });
}

const char* titleOf(PlanField field) {
    switch (field) {
        case PlanField::Fund:
            return kPlanFundTitle;
        case PlanField::Output:
            return kPlanOutputTitle;
        case PlanField::Auxiliary:
            return kPlanAuxiliaryTitle;
        case PlanField::Changeover:
            return kPlanChangeoverTitle;
        case PlanField::Campaigns:
            return kPlanCampaignsTitle;
        case PlanField::SteamHeat:
            return kPlanSteamHeatTitle;
        case PlanField::WaterRise:
            break;
    }
    return kPlanWaterRiseTitle;
}

bool perProduct(PlanField field) {
    return field == PlanField::Output || field == PlanField::Auxiliary ||
           field == PlanField::Changeover || field == PlanField::Campaigns;
}

const char* whatIsNeeded(PlanField field) {
    switch (field) {
        case PlanField::Fund:
        case PlanField::SteamHeat:
        case PlanField::WaterRise:
            return "нужно число больше нуля";
        case PlanField::Campaigns:
            return "нужно целое число не меньше 1";
        case PlanField::Output:
        case PlanField::Auxiliary:
        case PlanField::Changeover:
            break;
    }
    return "нужно число не меньше нуля";
}

bool acceptable(PlanField field, long double value) {
    switch (field) {
        case PlanField::Fund:
        case PlanField::SteamHeat:
        case PlanField::WaterRise:
            return value > 0;
        case PlanField::Campaigns:
            return value >= 1 && std::isfinite(value) && value == std::floor(value);
        case PlanField::Output:
        case PlanField::Auxiliary:
        case PlanField::Changeover:
            break;
    }
    return value >= 0;
}

// The value of a typed input, `empty` when nothing is typed; throws for a
// faulty one.
long double valueOf(const std::string& text, PlanField field, int product, long double empty,
                    char decimalSeparator) {
    if (text.empty()) {
        return empty;
    }
    const auto value = numberIn(text, decimalSeparator);
    if (!value || !acceptable(field, *value)) {
        throw PlanRejected(planFieldMessage(field, product), perProduct(field) ? product : -1,
                           field);
    }
    return *value;
}

long double at(const std::vector<long double>& values, std::size_t i, long double otherwise) {
    return i < values.size() ? values[i] : otherwise;
}

}  // namespace

long double PlanInputs::auxiliaryOf(std::size_t product) const {
    return at(auxiliary, product, 0);
}

long double PlanInputs::changeoverOf(std::size_t product) const {
    return at(changeover, product, 0);
}

long double PlanInputs::campaignsOf(std::size_t product) const {
    return at(campaigns, product, 1);
}

bool Plan::hasAnyValue() const {
    return !fund.empty() || !steamHeat.empty() || !waterRise.empty() || anyText(outputs) ||
           anyText(auxiliary) || anyText(changeover) || anyText(campaigns);
}

void Plan::clearOutputsFrom(int count) {
    for (int i = std::max(count, 0); i < kProducts; ++i) {
        const auto index = static_cast<std::size_t>(i);
        outputs[index].clear();
        auxiliary[index].clear();
        changeover[index].clear();
        campaigns[index].clear();
    }
}

std::string planFieldMessage(PlanField field, int product) {
    std::string message = std::string("План производства: поле \"") + titleOf(field) + "\"";
    if (perProduct(field)) {
        message += " продукта №" + std::to_string(product + 1);
    }
    return message + " заполнено неверно: " + whatIsNeeded(field);
}

std::string planFundMessage() {
    return planFieldMessage(PlanField::Fund, -1);
}

std::string planOutputMessage(int product) {
    return planFieldMessage(PlanField::Output, product);
}

std::optional<PlanInputs> readPlan(const Form& form, char decimalSeparator) {
    const Plan& plan = form.plan;
    if (!plan.isSet()) {
        return std::nullopt;
    }
    const char sep = decimalSeparator;
    PlanInputs inputs;
    if (plan.fund.empty()) {
        throw PlanRejected(planFundMessage(), -1, PlanField::Fund);
    }
    inputs.fund = valueOf(plan.fund, PlanField::Fund, -1, 0, sep);
    inputs.steamHeat = valueOf(plan.steamHeat, PlanField::SteamHeat, -1, kDefaultSteamHeat, sep);
    inputs.waterRise = valueOf(plan.waterRise, PlanField::WaterRise, -1, kDefaultWaterRise, sep);
    const int count = std::min(form.SpinEdit3(), Plan::kProducts);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const std::string& output = plan.outputs[index];
        if (output.empty()) {
            inputs.outputs.emplace_back();
        } else {
            inputs.outputs.push_back(valueOf(output, PlanField::Output, i, 0, sep));
        }
        inputs.auxiliary.push_back(valueOf(plan.auxiliary[index], PlanField::Auxiliary, i, 0, sep));
        inputs.changeover.push_back(
            valueOf(plan.changeover[index], PlanField::Changeover, i, 0, sep));
        inputs.campaigns.push_back(valueOf(plan.campaigns[index], PlanField::Campaigns, i, 1, sep));
    }
    return inputs;
}

}  // namespace form
