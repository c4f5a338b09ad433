/*
 * Converts the design study's settings between the texts a project keeps and the typed values the
 * study works with, and words the message for a text that does not read. The tables kStudySettings
 * and kStudyRules drive the checks and the messages, so both follow one set of limits. Checking
 * and converting are separate paths: studyFaults reports the bad texts, while studySettingsOf
 * quietly puts the default in their place, so a caller that must refuse bad input has to ask for
 * the faults itself. Cost overflow depends on the volume too and is checked apart, by
 * costBeyondRange.
 */
#include "form/study.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "numbers/numbers.h"

namespace form {

namespace {

// Each BatchRule needs its row in kStudyRules, since the search result is dereferenced without a
// test for the end.
const StudyRule& studyRule(BatchRule rule) {
    return *std::find_if(std::begin(kStudyRules), std::end(kStudyRules),
                         [rule](const StudyRule& r) { return r.rule == rule; });
}

// The member pointer identifies the row, so the text passed in must be one that kStudySettings
// lists.
const StudySetting& studySetting(std::string StudyInputs::*text) {
    return *std::find_if(std::begin(kStudySettings), std::end(kStudySettings),
                         [text](const StudySetting& s) { return s.text == text; });
}

// Finite and within the range of the double the figures are shown in.
bool showable(long double value) {
    // Where long double is wider than double, 1e400 is finite and passes the first test; the
    // second one refuses it. NaN fails the first.
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<double>::max();
}

bool withinLimits(const StudySetting& setting, long double value) {
    switch (setting.limit) {
        case StudyLimit::AboveZero:
            return showable(value) && value > 0;
        case StudyLimit::AtLeastZero:
            return showable(value) && value >= 0;
        case StudyLimit::WholeNumber:
            // NaN and infinity need no showable() here: NaN fails every comparison and infinity
            // exceeds `most`. A value of 2.5 is refused because its floor is 2.
            return value >= setting.least && value <= setting.most && value == std::floor(value);
        case StudyLimit::RuleName:
            break;
    }
    return false;
}

std::string trimmed(const std::string& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // In a text of blanks alone `first` stops at the end and `last` at the beginning; the
    // comparison keeps that reversed range from being copied.
    return first < last ? std::string(first, last) : std::string();
}

// The number a setting's text holds, or nothing when it holds none or one
// outside the setting's limits.
std::optional<long double> numberOf(const StudyInputs& inputs, std::string StudyInputs::*text,
                                    char separator) {
    const StudySetting& setting = studySetting(text);
    const auto value = numbers::numberIn(trimmed(inputs.*text), separator);
    return value && withinLimits(setting, *value) ? value : std::nullopt;
}

// "Подбор аппарата: поле «Стоимость, a» (CostA="1.5")".
std::string fieldNamed(const StudySetting& setting, const std::string& text) {
    std::string title = setting.title;
    // Table titles are window labels ending in a colon, which would break the sentence:
    // "Стоимость, a:" is quoted as "Стоимость, a".
    if (!title.empty() && title.back() == ':') {
        title.pop_back();
    }
    return "Подбор аппарата: поле «" + title + "» (" + std::string(setting.key) + "=\"" + text +
           "\")";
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
        // The match is exact: "Largest" or a name with blanks around it gives nothing, so callers
        // trim the text first.
        if (name == rule.name) {
            return rule.rule;
        }
    }
    return std::nullopt;
}

bool StudyInputs::hasAnyValue() const {
    // Texts are tested untrimmed, so a single blank counts as a value here although it reads as
    // the default.
    return std::any_of(
        std::begin(kStudySettings), std::end(kStudySettings),
        [this](const StudySetting& setting) { return !(this->*setting.text).empty(); });
}

bool StudySettings::operator==(const StudySettings& other) const {
    // Presence is compared first, so the costs are dereferenced only when both sides have one.
    const bool sameCost = cost.has_value() == other.cost.has_value() &&
                          (!cost || (cost->a == other.cost->a && cost->b == other.cost->b));
    return rule == other.rule && maxParallel == other.maxParallel && sameCost;
}

bool studyTextReads(const StudySetting& setting, const std::string& text, char separator) {
    const std::string bare = trimmed(text);
    // Blank has to be accepted before the rule lookup, which knows no empty name and would refuse
    // it.
    if (bare.empty()) {
        return true;
    }
    if (setting.limit == StudyLimit::RuleName) {
        return ruleNamed(bare).has_value();
    }
    const auto value = numbers::numberIn(bare, separator);
    return value && withinLimits(setting, *value);
}

std::vector<StudyFault> studyFaults(const StudyInputs& inputs, char separator) {
    std::vector<StudyFault> faults;
    for (const StudySetting& setting : kStudySettings) {
        if (!studyTextReads(setting, inputs.*setting.text, separator)) {
            // The fault points into the constant table, so it may outlive `inputs`; the text is
            // copied untrimmed, to be quoted as typed.
            faults.push_back({&setting, inputs.*setting.text});
        }
    }
    return faults;
}

std::string studyNeeds(const StudySetting& setting) {
    switch (setting.limit) {
        case StudyLimit::AboveZero:
            return "нужно конечное число больше нуля";
        case StudyLimit::AtLeastZero:
            return "нужно конечное число не меньше нуля";
        case StudyLimit::WholeNumber:
            return "нужно целое число от " + numbers::numberToText(setting.least, ',') + " до " +
                   numbers::numberToText(setting.most, ',');
        case StudyLimit::RuleName:
            break;
    }
    // Reached for RuleName alone; the names are joined in table order, giving "largest или
    // entered".
    std::string names;
    for (const StudyRule& rule : kStudyRules) {
        names += (names.empty() ? "" : " или ") + std::string(rule.name);
    }
    return "нужно " + names;
}

std::string studyFaultMessage(const StudyFault& fault) {
    return fieldNamed(*fault.setting, fault.text) +
           " заполнено неверно: " + studyNeeds(*fault.setting);
}

const StudySetting* costBeyondRange(const StudySettings& settings, long double parallel,
                                    long double volume) {
    if (!settings.cost) {
        return nullptr;
    }
    // The power is kept apart to tell which coefficient to blame. For one apparatus of volume 10,
    // b = 400 gives 1e400, beyond a double, so b is named; b = 2 with a = 1e308 gives a power of
    // 100 but a cost of 1e310, so a is named.
    const long double power = std::pow(volume, settings.cost->b);
    if (showable(parallel * settings.cost->a * power)) {
        return nullptr;
    }
    return &studySetting(showable(power) ? &StudyInputs::costA : &StudyInputs::costB);
}

std::string studyRangeMessage(const StudySetting& setting, const std::string& text) {
    return fieldNamed(setting, text) +
           " заполнено неверно: с этим значением стоимость выходит за пределы, доступные расчету";
}

std::string studyFaultsText(const StudyInputs& inputs, char separator) {
    std::string text;
    for (const StudyFault& fault : studyFaults(inputs, separator)) {
        text += (text.empty() ? "" : "\n") + studyFaultMessage(fault);
    }
    return text;
}

StudySettings studySettingsOf(const StudyInputs& inputs, char separator) {
    StudySettings settings;
    settings.rule = ruleNamed(trimmed(inputs.rule)).value_or(settings.rule);
    // Without a usable CostA there is no cost law and CostB is not looked at. With a = 500 and an
    // empty CostB the law is 500 · V^0.6.
    if (const auto a = numberOf(inputs, &StudyInputs::costA, separator)) {
        const auto b = numberOf(inputs, &StudyInputs::costB, separator);
        settings.cost = CostLaw{*a, b.value_or(CostLaw{}.b)};
    }
    if (const auto most = numberOf(inputs, &StudyInputs::maxParallel, separator)) {
        // The limits have already held the number to a whole one from 1 to kMostParallel, so the
        // cast loses nothing.
        settings.maxParallel = static_cast<int>(*most);
    }
    return settings;
}

StudyInputs studyInputsOf(const StudySettings& settings, char separator) {
    // Once one setting differs from its default, the rule and the parallel limit are both written
    // out: a limit of 6 alone also stores "largest". The cost texts stay empty without a cost law.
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
