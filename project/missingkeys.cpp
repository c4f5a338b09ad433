/*
 * Tallies the keys a project file lacks by section and turns them into a Russian message for the
 * user. Each add raises both the total and its section's tally, so the total equals the sum of the
 * tallies. The message takes its section names from sections(), which sorts a copy, leaving the
 * tallies in the order they were first reported.
 */
#include "project/missingkeys.h"

#include <algorithm>
#include <iterator>

namespace project {

namespace {

// The sections as a save writes them.
constexpr std::string_view kWritingOrder[] = {
    "Step1",    "BatchSize",   "DenInputStr", "DenAddStr",    "CoefRash",   "RashCoef",
    "ShtDiam",  "CoefTeplPer", "ChemDur",     "heatCapacity", "FillFactor", "Step3",
    "Capacity", "App",         "Heat",        "Cool",         "Plan",       "Study",
};

constexpr std::string_view kStudySection = "Study";

// A name outside the table gets the table's length, 18, and so sorts after every known section.
std::size_t placeOf(std::string_view section) {
    return static_cast<std::size_t>(
        std::find(std::begin(kWritingOrder), std::end(kWritingOrder), section) -
        std::begin(kWritingOrder));
}

// "ячейки" after 1, 21, 31...; "ячеек" after every other number.
std::string cellsWord(int count) {
    // The second test keeps 11, 111 and the like out: 21 gives "ячейки", 11 gives "ячеек".
    return count % 10 == 1 && count % 100 != 11 ? "ячейки" : "ячеек";
}

// "[A]", "[A] и [B]", "[A], [B] и [C]".
std::string listed(const std::vector<std::string>& sections) {
    std::string text;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (i > 0) {
            text += i + 1 == sections.size() ? " и " : ", ";
        }
        text += "[" + sections[i] + "]";
    }
    return text;
}

}  // namespace

void MissingKeys::add(std::string_view section) {
    ++count_;
    const auto found = std::find_if(tallies_.begin(), tallies_.end(),
                                    [section](const Tally& t) { return t.section == section; });
    if (found != tallies_.end()) {
        ++found->count;
        return;
    }
    tallies_.push_back({std::string(section), 1});
}

std::vector<std::string> MissingKeys::sections() const {
    std::vector<Tally> ordered = tallies_;
    // Stable, so sections outside the table, which all share one place, stay in the order they
    // were first added.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Tally& a, const Tally& b) {
        return placeOf(a.section) < placeOf(b.section);
    });
    std::vector<std::string> names;
    for (const Tally& t : ordered) {
        names.push_back(t.section);
    }
    return names;
}

// False when nothing is missing. One key from any section but Study, Plan included, is enough for
// true.
bool MissingKeys::affectCalculation() const {
    return std::any_of(tallies_.begin(), tallies_.end(),
                       [](const Tally& t) { return t.section != kStudySection; });
}

std::string MissingKeys::message(const std::string& path) const {
    const std::vector<std::string> names = sections();
    return "Файл \"" + path + "\" неполон (возможно, обрезан): в нем нет " +
           std::to_string(count_) + " " + cellsWord(count_) +
           (names.size() == 1 ? " таблицы " : " таблиц ") + listed(names) + ", " +
           (cellsWord(count_) == "ячейки" ? "которая есть" : "которые есть") +
           " в проекте с его количествами продуктов, аппаратов и мерников. Эти "
           "ячейки открыты пустыми, а не со значениями прежнего проекта: проверьте их перед "
           "расчетом и сохранением.";
}

}  // namespace project
