#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "numbers/errors.h"

namespace form {

class Form;

// The year's production plan as typed: the effective working-time fund and
// each product's annual output. Outputs are kept for every product the
// count allows, so that rows hidden by a smaller count come back with their
// values. No fund means no plan.
struct Plan {
    static constexpr int kProducts = 50;

    std::string fund;                            // h per year
    std::array<std::string, kProducts> outputs;  // t per year, index = product - 1

    // Whether any text is there at all: a project file stores [Plan] only then.
    bool hasAnyValue() const;
    // Whether the plan takes part in a calculation.
    bool isSet() const { return !fund.empty(); }
    // Empties the outputs of the products from `count` + 1 on.
    void clearOutputsFrom(int count);

    bool operator==(const Plan&) const = default;
};

// The plan read into numbers, for the products up to the count.
struct PlanInputs {
    long double fund = 0;                             // h per year, above zero
    std::vector<std::optional<long double>> outputs;  // t per year; nothing: left out
};

// A plan input that is no number, is negative, or a fund of zero. It stops
// the Calculate command as the other rejected inputs do.
class PlanRejected : public numbers::InputRejected {
public:
    PlanRejected(const std::string& message, int product)
        : numbers::InputRejected(message), product_(product) {}
    // The product whose output it is, from 0; -1 for the fund.
    int product() const { return product_; }

private:
    int product_;
};

inline constexpr char kPlanFundTitle[] = "Эффективный фонд рабочего времени, ч/год";
inline constexpr char kPlanOutputTitle[] = "Годовой выпуск, т/год";

// "План производства: поле \"Эффективный фонд ...\" ..." and the same for a
// product's output.
std::string planFundMessage();
std::string planOutputMessage(int product);

// The plan of `form` for its products, or nothing when no fund is typed.
// Inputs are read as every other input is: the character check, then the
// conversion with the decimal separator. Throws PlanRejected for the first
// faulty input, the fund first.
std::optional<PlanInputs> readPlan(const Form& form, char decimalSeparator);

}  // namespace form
