#include "form/study.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "numbers/numbers.h"

namespace form {

namespace {

const StudyRule& studyRule(BatchRule rule) {
    return *std::find_if(std::begin(kStudyRules), std::end(kStudyRules),
                         [rule](const StudyRule& r) { return r.rule == rule; });
}

const StudySetting& studySetting(std::string StudyInputs::*text) {
    return *std::find_if(std::begin(kStudySettings), std::end(kStudySettings),
                         [text](const StudySetting& s) { return s.text == text; });
}

bool withinLimits(const StudySetting& setting, long double value) {
    if (setting.limit != StudyLimit::WholeNumber) {
        return true;
    }
    return value >= setting.least && value <= setting.most && value == std::floor(value);
}

// The number a setting's text holds, or nothing when it holds none or one
// outside the setting's limits.
std::optional<long double> numberOf(const StudyInputs& inputs, std::string StudyInputs::*text,
                                    char separator) {
    const StudySetting& setting = studySetting(text);
    const auto value = numbers::numberIn(inputs.*text, separator);
    return value && withinLimits(setting, *value) ? value : std::nullopt;
}

}  // namespace

const char* ruleName(BatchRule rule) {
    return studyRule(rule).name;
}

const char* ruleLabel(BatchRule rule) {
    return studyRule(rule).label;
}

std::optional<BatchRule> ruleNamed(const std::string& name) {
    for (const StudyRule& rule : kStudyRules) {
        if (name == rule.name) {
            return rule.rule;
        }
    }
    return std::nullopt;
}

bool StudyInputs::hasAnyValue() const {
    return std::any_of(std::begin(kStudySettings), std::end(kStudySettings),
                       [this](const StudySetting& setting) { return !(this->*setting.text).empty(); });
}

bool StudySettings::operator==(const StudySettings& other) const {
    const bool sameCost = cost.has_value() == other.cost.has_value() &&
                          (!cost || (cost->a == other.cost->a && cost->b == other.cost->b));
    return rule == other.rule && maxParallel == other.maxParallel && sameCost;
}

StudySettings studySettingsOf(const StudyInputs& inputs, char separator) {
    StudySettings settings;
    settings.rule = ruleNamed(inputs.rule).value_or(settings.rule);
    if (const auto a = numberOf(inputs, &StudyInputs::costA, separator)) {
        const auto b = numberOf(inputs, &StudyInputs::costB, separator);
        settings.cost = CostLaw{*a, b.value_or(CostLaw{}.b)};
    }
    if (const auto most = numberOf(inputs, &StudyInputs::maxParallel, separator)) {
        settings.maxParallel = static_cast<int>(*most);
    }
    return settings;
}

StudyInputs studyInputsOf(const StudySettings& settings, char separator) {
    if (settings == StudySettings{}) {
        return {};
    }
    StudyInputs inputs;
    inputs.rule = ruleName(settings.rule);
    if (settings.cost) {
        inputs.costA = numbers::numberToText(settings.cost->a, separator);
        inputs.costB = numbers::numberToText(settings.cost->b, separator);
    }
    inputs.maxParallel = std::to_string(settings.maxParallel);
    return inputs;
}

}  // namespace form
