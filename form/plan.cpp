#include "form/plan.h"

#include <algorithm>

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

}  // namespace

bool Plan::hasAnyValue() const {
    return !fund.empty() || std::any_of(outputs.begin(), outputs.end(),
                                        [](const std::string& text) { return !text.empty(); });
}

void Plan::clearOutputsFrom(int count) {
    for (int i = std::max(count, 0); i < kProducts; ++i) {
        outputs[static_cast<std::size_t>(i)].clear();
    }
}

std::string planFundMessage() {
    return std::string("План производства: поле \"") + kPlanFundTitle +
           "\" заполнено неверно: нужно число больше нуля";
}

std::string planOutputMessage(int product) {
    return std::string("План производства: поле \"") + kPlanOutputTitle + "\" продукта №" +
           std::to_string(product + 1) + " заполнено неверно: нужно число не меньше нуля";
}

std::optional<PlanInputs> readPlan(const Form& form, char decimalSeparator) {
    const Plan& plan = form.plan;
    if (!plan.isSet()) {
        return std::nullopt;
    }
    PlanInputs inputs;
    const auto fund = numberIn(plan.fund, decimalSeparator);
    if (!fund || !(*fund > 0)) {
        throw PlanRejected(planFundMessage(), -1);
    }
    inputs.fund = *fund;
    const int count = std::min(form.SpinEdit3(), Plan::kProducts);
    for (int i = 0; i < count; ++i) {
        const std::string& text = plan.outputs[static_cast<std::size_t>(i)];
        if (text.empty()) {
            inputs.outputs.emplace_back();
            continue;
        }
        const auto output = numberIn(text, decimalSeparator);
        if (!output) {
            throw PlanRejected(planOutputMessage(i), i);
        }
        inputs.outputs.push_back(*output);
    }
    return inputs;
}

}  // namespace form
