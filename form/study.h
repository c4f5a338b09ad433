#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace form {

// How the batch sizes of a candidate design are set.
enum class BatchRule {
    Entered,  // as typed in the project
    Largest,  // the most the apparatus holds below the fill factor's upper limit
};

// Each rule with its name in the project file and study-json and its label in
// the window and the study's heading; the window's list is in this order.
struct StudyRule {
    BatchRule rule;
    const char* name;
    const char* label;
};
inline constexpr StudyRule kStudyRules[] = {
    {BatchRule::Largest, "largest", "наибольшие для аппарата"},
    {BatchRule::Entered, "entered", "как введены"},
};

// The rule as the project file and study-json name it: "largest" or "entered".
const char* ruleName(BatchRule rule);
std::optional<BatchRule> ruleNamed(const std::string& name);
// "наибольшие для аппарата" or "как введены".
const char* ruleLabel(BatchRule rule);

// The cost of one apparatus of volume V: a · V^b.
struct CostLaw {
    long double a = 1;
    long double b = 0.6L;
};

inline constexpr int kDefaultMaxParallel = 4;

// The study's settings read. Each member's initial value is the setting's
// default: what an empty or unreadable text gives.
struct StudySettings {
    BatchRule rule = BatchRule::Largest;
    std::optional<CostLaw> cost;  // none: no cost law
    int maxParallel = kDefaultMaxParallel;

    bool operator==(const StudySettings& other) const;
};

// The design study's settings as the project file keeps them, as texts:
// empty means the default. Only a project with any of them set gets a
// [Study] section.
struct StudyInputs {
    std::string rule;         // a name of kStudyRules
    std::string costA;        // the price of a 1 m^3 apparatus; empty: no cost law
    std::string costB;        // the exponent
    std::string maxParallel;  // at most this many apparatus in parallel

    bool hasAnyValue() const;
    bool operator==(const StudyInputs&) const = default;
};

// What a setting's text must be to be taken. The numbers are those the
// study's figures can show: finite within the range of a double.
enum class StudyLimit {
    RuleName,     // a name of kStudyRules
    AboveZero,    // a finite number above zero
    AtLeastZero,  // a finite number not below zero
    WholeNumber,  // a whole number from `least` to `most`
};

// One setting of the study: its key in [Study], its text, its label and tip
// in the study window, what its text must be, and its command-line option.
struct StudySetting {
    std::string_view key;
    std::string StudyInputs::*text;
    const char* title;
    const char* toolTip;
    StudyLimit limit;
    long double least = 0;
    long double most = 0;
    std::string_view option = {};
};

inline constexpr int kMostParallel = 1000;

// clang-format off
inline constexpr StudySetting kStudySettings[] = {
    {"Rule", &StudyInputs::rule, "Размеры партий:",
     "Размеры партий каждого варианта: наибольшие, которые вмещают аппарат и наибольшие "
     "мерники входного и добавочного потоков при коэффициентах заполнения ниже "
     "верхних пределов, или введенные в проекте",
     StudyLimit::RuleName, 0, 0, "--batches"},
    {"CostA", &StudyInputs::costA, "Стоимость, a:",
     "a — цена аппарата объемом 1 м^3 в любых денежных единицах; стоимость аппарата "
     "C(V) = a · V^b. Пусто — без стоимости: выбирается наименьшее число аппаратов",
     StudyLimit::AboveZero, 0, 0, "--cost-a"},
    {"CostB", &StudyInputs::costB, "Показатель, b:",
     "b — показатель степени закона стоимости (обычно 0,6)", StudyLimit::AtLeastZero, 0, 0,
     "--cost-b"},
    {"MaxParallel", &StudyInputs::maxParallel, "Не более аппаратов параллельно:",
     "Не более стольких аппаратов, работающих параллельно: вариант, которому нужно "
     "больше, план не выполняет",
     StudyLimit::WholeNumber, 1, kMostParallel, "--max-parallel"},
};
// clang-format on

// Whether `text` is what `setting` takes: empty (the default) or within its
// limits, blanks around it aside.
bool studyTextReads(const StudySetting& setting, const std::string& text, char decimalSeparator);

// A setting whose text does not read: which one and the text as typed.
struct StudyFault {
    const StudySetting* setting;
    std::string text;
};
// The settings of `inputs` that do not read, in the table's order.
std::vector<StudyFault> studyFaults(const StudyInputs& inputs, char decimalSeparator);
// "нужно конечное число больше нуля" and the like.
std::string studyNeeds(const StudySetting& setting);
// "Подбор аппарата: поле «Стоимость, a» (CostA="1.5") заполнено неверно:
// нужно конечное число больше нуля".
std::string studyFaultMessage(const StudyFault& fault);
// The messages of all faults of `inputs`, one a line; empty when all read.
std::string studyFaultsText(const StudyInputs& inputs, char decimalSeparator);

// The setting whose value takes the cost N a V^b of `parallel` apparatus of
// `volume` beyond the range the figures are shown in: b where V^b alone
// leaves it, else a; null when the cost can be shown or there is none.
const StudySetting* costBeyondRange(const StudySettings& settings, long double parallel,
                                    long double volume);
// "Подбор аппарата: поле «Стоимость, a» (CostA="1E300") заполнено неверно:
// с этим значением стоимость выходит за пределы, доступные расчету".
std::string studyRangeMessage(const StudySetting& setting, const std::string& text);

// The settings `inputs` keep; a text that is empty or outside its limits
// gives the default (no cost law for CostA, b = 0,6 for CostB).
StudySettings studySettingsOf(const StudyInputs& inputs, char decimalSeparator);
// The texts to keep: none at all when every setting is the default.
StudyInputs studyInputsOf(const StudySettings& settings, char decimalSeparator);

}  // namespace form
