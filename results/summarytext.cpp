/*
 * Builds the report's texts in two steps: summaryTable and comparisonTable fill a TextTable with
 * ready-formatted cells, and alignedText lays such a table out in columns. Small helpers turn one
 * run, apparatus or tank into a phrase, and put a dash or "не выбран" where there is no value.
 * summaryText works from a finished result, while comparisonText takes two runs, which may have
 * ended without one. The decimal separator is handed down through the calls to numberToText; no
 * state is kept between them.
 */
#include "results/summarytext.h"

#include <algorithm>
#include <functional>

#include "numbers/numbers.h"

namespace results {

using numbers::numberToText;

namespace {

constexpr const char* kNotChosen = "не выбран";
// Begins with a space because it is appended straight to the number: 120 becomes "120 (сам.)".
constexpr const char* kSelfMark = " (сам.)";

// Continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for them alone. "м^3"
// takes 4 bytes but counts as 3 characters; counting bytes would misalign columns with Cyrillic
// text.
std::size_t characters(const std::string& text) {
    // Count every byte that does not continue a UTF-8 sequence.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The min keeps the unsigned subtraction from wrapping when the text is wider than the width; such
// text is returned whole, without fill.
std::string padded(const std::string& text, std::size_t width, bool right) {
    const std::string fill(width - std::min(width, characters(text)), ' ');
    return right ? fill + text : text + fill;
}

std::string productName(int number) {
    return "Продукт №" + std::to_string(number);
}

// Returns exactly two cells in every case, because the callers index [0] and [1]. A run with
// results supplies both; without them a batch size may still be known, but the cycle time is a
// dash. In a run with results, index i must exist, since at() throws otherwise.
std::vector<std::string> batchAndCycleCells(const VariantRun& run, std::size_t i, char sep) {
    if (run.results) {
        const ProductCycle& cycle = run.results->products.at(i);
        return {numberToText(cycle.batchSize, sep), numberToText(cycle.cycleHours, sep)};
    }
    if (i < run.batchSizes.size()) {
        return {numberToText(run.batchSizes[i], sep), "—"};
    }
    return {"—", "—"};
}

// One plan out of the two is enough to show the plan rows; the variant without one gets dashes.
bool anyPlan(const std::array<VariantRun, 2>& variants) {
    return variants[0].computedPlan() != nullptr || variants[1].computedPlan() != nullptr;
}

// The plan rows of one variant: "—" where it has no plan.
std::string planCell(const VariantRun& run,
                     const std::function<std::string(const PlanResults&)>& cell) {
    const PlanResults* plan = run.computedPlan();
    return plan != nullptr ? cell(*plan) : "—";
}

// The number is the product's number counted from 1, not an index. A missing plan and a plan
// without this product both give a dash. Hours go through round5 before formatting, batches are
// formatted as they are.
std::string productPlanCell(const VariantRun& run, int number, bool hours, char sep) {
    const PlanResults* plan = run.computedPlan();
    const ProductPlan* p = plan != nullptr ? plan->product(number) : nullptr;
    if (p == nullptr) {
        return "—";
    }
    return numberToText(hours ? numbers::round5(p->hours) : p->batches, sep);
}

// Takes the larger count of the two runs, so a product known to just one variant still gets its
// rows. A run without results counts its batch sizes instead; if both counts are 0, no product
// rows appear.
std::size_t productCount(const std::array<VariantRun, 2>& variants) {
    std::size_t count = 0;
    for (const VariantRun& run : variants) {
        count = std::max(count, run.results ? run.results->products.size() : run.batchSizes.size());
    }
    return count;
}

}  // namespace

std::string variantName(bool searchMaxApp) {
    return searchMaxApp ? "Максимальный размер" : "Минимальный размер";
}

std::string apparatusText(const calc::machine& apparatus, char sep) {
    // A volume of exactly 0 marks an apparatus that was not chosen; tankText follows the same
    // convention.
    if (apparatus.V == 0) {
        return kNotChosen;
    }
    return "V = " + numberToText(apparatus.V, sep) + " м^3, m = " + numberToText(apparatus.m, sep) +
           " кг";
}

std::string tankText(const calc::Capacity& tank, char sep) {
    if (tank.V == 0) {
        return kNotChosen;
    }
    return "V = " + numberToText(tank.V, sep) + " м^3 (D = " + numberToText(tank.D, sep) +
           " м, H = " + numberToText(tank.H, sep) + " м)";
}

std::string endingText(const VariantRun& run) {
    switch (run.ending) {
        case VariantRun::Ending::Solved:
            return "найдено в итерации " + std::to_string(run.iteration);
        case VariantRun::Ending::NoSolution:
            return "не найдено за " + std::to_string(run.iteration) + " итераций";
        case VariantRun::Ending::DeadEnd:
            return "нет: расчет остановлен в итерации " + std::to_string(run.iteration) +
                   " (красные строки отчета)";
        case VariantRun::Ending::Message:
            return "нет: " + run.text;
        // Leaves the switch for the return below it, which also gives the function a result for a
        // value outside the listed cases.
        case VariantRun::Ending::Error:
            break;
    }
    return "нет: ошибка \"" + run.text + "\"";
}

std::vector<std::string> equipmentLines(const CycleResults& results, char sep) {
    return {"Вариант: " + variantName(results.searchMaxApp) + ", решение найдено в итерации " +
                std::to_string(results.iteration),
            "Общий аппарат: " + apparatusText(results.equipment.apparatus, sep),
            "Общий мерник входного потока: " + tankText(results.equipment.inputTank, sep),
            "Общий мерник добавочного потока: " + tankText(results.equipment.additiveTank, sep)};
}

TextTable summaryTable(const CycleResults& results, char sep) {
    TextTable table;
    table.header = {"Продукт", "Размер партии, кг", "Длительность цикла, ч"};
    for (const Stage stage : kStages) {
        table.header.push_back(std::string(stageName(stage)) + ", с");
    }
    for (const ProductCycle& cycle : results.products) {
        std::vector<std::string> row = {std::to_string(cycle.number),
                                        numberToText(cycle.batchSize, sep),
                                        numberToText(cycle.cycleHours, sep)};
        // Runs over kStages just as the header does, so every duration lands under its own stage
        // name.
        for (const Stage stage : kStages) {
            row.push_back(numberToText(cycle.secondsOf(stage), sep) +
                          (cycle.isSelf(stage) ? kSelfMark : ""));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string bottleneckLine(const CycleResults& results, char sep) {
    // The list of products must not be empty: at() throws for any index into an empty one.
    const ProductCycle& longest = results.products.at(results.bottleneck());
    return "Самый длинный цикл: продукт №" + std::to_string(longest.number) + ", " +
           numberToText(longest.cycleHours, sep) + " ч";
}

TextTable comparisonTable(const std::array<VariantRun, 2>& variants, char sep) {
    TextTable table;
    table.header = {"", variantName(variants[0].searchMaxApp),
                    variantName(variants[1].searchMaxApp)};
    // Adds one line to the table by applying the same cell function to both variants, which keeps
    // their columns in the header's order. Each call appends at once, so the order of the calls
    // below is the order of the rows.
    const auto row = [&](std::string label, auto cell) {
        table.rows.push_back({std::move(label), cell(variants[0]), cell(variants[1])});
    };
    row("Решение", [](const VariantRun& r) { return endingText(r); });
    // The plan's outcome right below the solution, where the choice is made.
    if (anyPlan(variants)) {
        row("План: загрузка", [&](const VariantRun& r) {
            return planCell(r, [&](const PlanResults& p) { return loadText(p, sep); });
        });
        row("План: вывод", [&](const VariantRun& r) {
            return planCell(r, [&](const PlanResults& p) { return shortVerdictText(p, sep); });
        });
    }
    row("Общий аппарат",
        [&](const VariantRun& r) { return apparatusText(r.equipment.apparatus, sep); });
    row("Мерник входного потока",
        [&](const VariantRun& r) { return tankText(r.equipment.inputTank, sep); });
    row("Мерник добавочного потока",
        [&](const VariantRun& r) { return tankText(r.equipment.additiveTank, sep); });
    for (std::size_t i = 0; i < productCount(variants); ++i) {
        const std::string name = productName(static_cast<int>(i) + 1);
        // The lambda returns its string by value, so the cell is copied out before the temporary
        // vector is destroyed.
        row(name + ": размер партии, кг",
            [&](const VariantRun& r) { return batchAndCycleCells(r, i, sep)[0]; });
        row(name + ": длительность цикла, ч",
            [&](const VariantRun& r) { return batchAndCycleCells(r, i, sep)[1]; });
    }
    // The yearly rows follow in a loop of their own, after the sizes and cycle times of all
    // products, and are left out when neither variant has a plan.
    if (!anyPlan(variants)) {
        return table;
    }
    for (std::size_t i = 0; i < productCount(variants); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string name = productName(number);
        row(name + ": партий в год",
            [&](const VariantRun& r) { return productPlanCell(r, number, false, sep); });
        row(name + ": часов в год",
            [&](const VariantRun& r) { return productPlanCell(r, number, true, sep); });
    }
    return table;
}

// Needs two passes: the widths must be known from the header and every row before the first line
// is written. The header fixes the number of columns; cells beyond it are ignored, and a shorter
// row simply ends early.
std::string alignedText(const TextTable& table) {
    std::vector<std::size_t> widths(table.header.size(), 0);
    const auto widen = [&](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            widths[c] = std::max(widths[c], characters(cells[c]));
        }
    };
    widen(table.header);
    std::for_each(table.rows.begin(), table.rows.end(), widen);
    std::string out;
    const auto write = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            // Two spaces part the columns. In a column 4 characters wide, "7" is written as three
            // spaces and the digit, which lines it up under the end of "12,5".
            line += (c == 0 ? "" : "  ") + padded(cells[c], widths[c], c != 0);
        }
        // Cuts trailing blanks, such as the fill of a lone first cell. For a line of blanks only,
        // find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    };
    write(table.header);
    std::for_each(table.rows.begin(), table.rows.end(), write);
    return out;
}

std::string summaryText(const CycleResults& results, char sep) {
    std::string out;
    for (const std::string& line : equipmentLines(results, sep)) {
        out += line + "\n";
    }
    out += '\n';
    out += alignedText(summaryTable(results, sep));
    out += '\n';
    out += bottleneckLine(results, sep) + "\n";
    // Explains the mark set by summaryTable; it is printed even when no duration carries the mark.
    out += "(сам.) — самонагревание или самоохлаждение: время задано, а не рассчитано\n";
    return out;
}

std::string noSummaryText(const VariantRun& run) {
    return "Вариант: " + variantName(run.searchMaxApp) + "\nРешение: " + endingText(run) +
           "\nСводки нет: расчет не нашел решения.\n";
}

std::string comparisonText(const std::array<VariantRun, 2>& variants, char sep) {
    return alignedText(comparisonTable(variants, sep));
}

}  // namespace results
