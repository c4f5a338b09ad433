#pragma once

#include <array>
#include <string>
#include <vector>

#include "results/cycleresults.h"
#include "results/variantrun.h"

namespace results {

// A table of texts: the header row and the data rows.
struct TextTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// "Минимальный размер" or "Максимальный размер".
std::string variantName(bool searchMaxApp);

// "V = 2,5 м^3, m = 2300 кг"; "не выбран" for an apparatus never chosen.
std::string apparatusText(const calc::machine& apparatus, char decimalSeparator);
// "V = 1 м^3 (D = 1,1 м, H = 1,2 м)"; "не выбран" for a tank never chosen.
std::string tankText(const calc::Capacity& tank, char decimalSeparator);

// How a variant ended, in one line: "найдено в итерации 3", "не найдено за 9
// итераций", ...
std::string endingText(const VariantRun& run);

// The lines above the summary table: the variant, the iteration and the
// common apparatus and tanks.
std::vector<std::string> equipmentLines(const CycleResults& results, char decimalSeparator);

// Product, batch size [кг], cycle time [ч] and every stage duration [с];
// a self-heating or self-cooling time is marked " (сам.)".
TextTable summaryTable(const CycleResults& results, char decimalSeparator);

// "Самый длинный цикл: продукт №2, 7,5 ч".
std::string bottleneckLine(const CycleResults& results, char decimalSeparator);

// The two variants side by side: the ending, the iteration, the common
// equipment and per product the batch size and the cycle time.
TextTable comparisonTable(const std::array<VariantRun, 2>& variants, char decimalSeparator);

// A table as plain text, columns padded to their widest cell (counted in
// characters, not bytes); the first column left-aligned, the others right.
std::string alignedText(const TextTable& table);

// The whole summary as kalmeno-calc prints it.
std::string summaryText(const CycleResults& results, char decimalSeparator);
// What kalmeno-calc prints for a calculation without a solution.
std::string noSummaryText(const VariantRun& run);
std::string comparisonText(const std::array<VariantRun, 2>& variants, char decimalSeparator);

}  // namespace results
