/*
 * Turns the plan's typed texts into numbers and words the messages about them. The table
 * kPlanInputs drives nearly everything: each entry names its text or column, its limit, its
 * default and the place its value goes, so the loops here treat all inputs alike. readPlan reads
 * the whole plan's inputs first and then one product after another, and valueOf throws
 * PlanRejected at the first faulty text. The same table supplies the limits and defaults quoted in
 * the messages and the note.
 */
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
    // The character check comes first, so a text it refuses never reaches the conversion.
    if (!numbers::CheckString(text)) {
        return std::nullopt;
    }
    return numbers::numberIn(text, decimalSeparator);
}

bool anyText(const Plan::Column& column) {
    return std::any_of(column.begin(), column.end(),
                       [](const std::string& text) { return !text.empty(); });
}

// The wording must stay in step with the tests in acceptable, as a value refused there is
// explained with this text.
const char* whatIsNeeded(PlanLimit limit) {
    switch (limit) {
        case PlanLimit::AboveZero:
            return "нужно число больше нуля";
        case PlanLimit::WholeFromOne:
            return "нужно целое число не меньше 1";
        case PlanLimit::PercentAboveZero:
            return "нужно число больше нуля и не больше 100";
        case PlanLimit::AtLeastZero:
            break;
    }
    return "нужно число не меньше нуля";
}

// A NaN fails each of these comparisons and is therefore refused under every limit.
bool acceptable(PlanLimit limit, long double value) {
    switch (limit) {
        case PlanLimit::AboveZero:
            return value > 0;
        case PlanLimit::WholeFromOne:
            // Infinity equals its own floor, so it has to be excluded separately. 3 passes, while
            // 2.5 fails because its floor is 2.
            return value >= 1 && std::isfinite(value) && value == std::floor(value);
        case PlanLimit::PercentAboveZero:
            return value > 0 && value <= 100;
        case PlanLimit::AtLeastZero:
            break;
    }
    return value >= 0;
}

// The value of a typed input, its default when nothing is typed; throws for
// a faulty one and for a missing one without a default.
long double valueOf(const std::string& text, const PlanInput& input, int product,
                    char decimalSeparator) {
    // Only a text with no characters takes the default, which is returned without being tested
    // against the limit. An empty text without a default goes on to the checks below.
    if (text.empty() && input.empty) {
        return *input.empty;
    }
    const auto value = numberIn(text, decimalSeparator);
    if (!value || !acceptable(input.limit, *value)) {
        // The exception carries the field and the product index, with -1 for an input of the whole
        // plan, so a handler can tell which input was refused.
        throw PlanRejected(planFieldMessage(input.field, product),
                           input.perProduct() ? product : -1, input.field);
    }
    return *value;
}

// Appends one entry per input to the result's lists, so entry i belongs to product i only if
// products are read in order from 0.
void readProduct(const Plan& plan, int product, char sep, PlanInputs& inputs) {
    const auto index = static_cast<std::size_t>(product);
    for (const PlanInput& input : kPlanInputs) {
        if (!input.perProduct()) {
            continue;
        }
        const std::string& text = (plan.*input.column)[index];
        // An optional input left empty still appends an empty entry; skipping it would shift the
        // values of later products. Its default in the table is not used here.
        if (input.optionalValues != nullptr) {
            (inputs.*input.optionalValues)
                .push_back(text.empty() ? std::nullopt
                                        : std::optional(valueOf(text, input, product, sep)));
        } else {
            (inputs.*input.values).push_back(valueOf(text, input, product, sep));
        }
    }
}

// Falls back to the input's default, or 0 if it has none, when the list has no entry for the
// product.
long double at(const std::vector<long double>& values, std::size_t i, PlanField field) {
    return i < values.size() ? values[i] : planInput(field).empty.value_or(0);
}

// "a", "a и b", "a, b и c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // The last item is joined with "и", the earlier ones with commas; a single item gets
            // no separator.
            text += i + 1 == items.size() ? " и " : ", ";
        }
        text += items[i];
    }
    return text;
}

// "2100 кДж/кг"; zero needs no unit.
std::string emptyValueText(const PlanInput& input) {
    // Callers must make sure the input has a default, since it is dereferenced unchecked.
    const long double value = *input.empty;
    std::string text = numbers::numberToText(value, ',');
    if (value != 0 && !input.unit.empty()) {
        text += " " + std::string(input.unit);
    }
    return text;
}

// "вспомогательное время и переналадка — 0, кампаний — 1": the inputs with
// the same value side by side share it.
std::string perProductEmptyValues() {
    std::string text;
    std::vector<std::string> names;
    std::optional<long double> shared;
    // Writes out the names gathered so far with their shared value, and does nothing when there
    // are none, as on the first input.
    const auto flush = [&] {
        if (!names.empty()) {
            text += (text.empty() ? "" : ", ") + listed(names) + " — " +
                    numbers::numberToText(*shared, ',');
        }
        names.clear();
    };
    for (const PlanInput& input : kPlanInputs) {
        if (!input.perProduct() || !input.empty) {
            continue;
        }
        // flush must run before `shared` changes, because it prints the old value. Defaults 0, 0
        // and 1 for a, b and c give "a и b — 0, c — 1". Inputs skipped above do not split a group.
        if (shared != input.empty) {
            flush();
            shared = input.empty;
        }
        names.emplace_back(input.noteName);
    }
    // The last group has no following input to trigger its output.
    flush();
    return text;
}

// "теплота пара и нагрев воды — 2100 кДж/кг и 10 K".
std::string wholePlanEmptyValues() {
    // Both lists grow together, so the nth value in the note belongs to the nth name.
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (const PlanInput& input : kPlanInputs) {
        if (!input.perProduct() && input.empty) {
            names.emplace_back(input.noteName);
            values.push_back(emptyValueText(input));
        }
    }
    return names.empty() ? std::string() : listed(names) + " — " + listed(values);
}

// "План производства: поле \"Годовой выпуск, т/год\" продукта №2".
std::string fieldNamed(PlanField field, int product) {
    const PlanInput& input = planInput(field);
    std::string name = "План производства: поле \"" + input.title() + "\"";
    // The index counts from 0 and the shown number from 1. For an input of the whole plan the
    // index is ignored, so callers may pass -1.
    if (input.perProduct()) {
        name += " продукта №" + std::to_string(product + 1);
    }
    return name;
}

}  // namespace

std::string PlanInput::title() const {
    return unit.empty() ? std::string(name) : std::string(name) + ", " + std::string(unit);
}

// Per-product keys end in the product number from 1: a key "x" for product index 0 becomes "x_1".
std::string PlanInput::keyOf(int product) const {
    return perProduct() ? std::string(key) + '_' + std::to_string(product + 1) : std::string(key);
}

// Each PlanField needs an entry in kPlanInputs, because the search result is dereferenced without
// a test for the end.
const PlanInput& planInput(PlanField field) {
    return *std::find_if(std::begin(kPlanInputs), std::end(kPlanInputs),
                         [field](const PlanInput& input) { return input.field == field; });
}

long double PlanInputs::auxiliaryOf(std::size_t product) const {
    return at(auxiliary, product, PlanField::Auxiliary);
}

long double PlanInputs::changeoverOf(std::size_t product) const {
    return at(changeover, product, PlanField::Changeover);
}

long double PlanInputs::campaignsOf(std::size_t product) const {
    return at(campaigns, product, PlanField::Campaigns);
}

// Looks at all kProducts entries of a column, including those beyond the form's current product
// count.
bool Plan::hasAnyValue() const {
    return std::any_of(std::begin(kPlanInputs), std::end(kPlanInputs), [this](const PlanInput& in) {
        return in.perProduct() ? anyText(this->*in.column) : !(this->*in.text).empty();
    });
}

void Plan::clearOutputsFrom(int count) {
    for (const PlanInput& input : kPlanInputs) {
        if (input.perProduct()) {
            Column& column = this->*input.column;
            // Products with an index below `count` keep their texts in every per-product column.
            // The clamp keeps the start inside the column: a negative count clears it all, one
            // above kProducts clears nothing.
            std::for_each(column.begin() + std::clamp(count, 0, kProducts), column.end(),
                          [](std::string& text) { text.clear(); });
        }
    }
}

std::string planFieldMessage(PlanField field, int product) {
    return fieldNamed(field, product) +
           " заполнено неверно: " + whatIsNeeded(planInput(field).limit);
}

std::string planFieldRangeMessage(PlanField field, int product) {
    return fieldNamed(field, product) +
           " заполнено неверно: с этим значением числа плана выходят за пределы, доступные "
           "расчету";
}

std::string planFundMessage() {
    return planFieldMessage(PlanField::Fund, -1);
}

std::string planOutputMessage(int product) {
    return planFieldMessage(PlanField::Output, product);
}

std::string planEmptyValuesNote() {
    const std::string perProduct = perProductEmptyValues();
    const std::string wholePlan = wholePlanEmptyValues();
    std::string note = perProduct.empty() ? "" : "Пустое " + perProduct;
    // The second part starts with a capital only when it opens the sentence; after the per-product
    // part it follows a semicolon in lower case.
    if (!wholePlan.empty()) {
        note += (note.empty() ? "Пустые " : "; пустые ") + wholePlan;
    }
    return note + ".";
}

std::optional<PlanInputs> readPlan(const Form& form, char decimalSeparator) {
    const Plan& plan = form.plan;
    // An empty result means that no plan is set, whereas a faulty plan is reported by an
    // exception.
    if (!plan.isSet()) {
        return std::nullopt;
    }
    PlanInputs inputs;
    for (const PlanInput& input : kPlanInputs) {
        // Reading these in a separate pass reports a fault in a whole-plan input ahead of any
        // product's fault, whatever the table order.
        if (!input.perProduct()) {
            inputs.*input.value = valueOf(plan.*input.text, input, -1, decimalSeparator);
        }
    }
    // Keeps the index within the columns of kProducts texts. Texts of products beyond the form's
    // count are neither read nor checked.
    const int count = std::min(form.SpinEdit3(), Plan::kProducts);
    for (int i = 0; i < count; ++i) {
        readProduct(plan, i, decimalSeparator, inputs);
    }
    return inputs;
}

}  // namespace form
