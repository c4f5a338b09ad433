/*
 * Turns result tables into CSV text. Each row passes through record, which joins the cells and
 * ends the line, and field, which quotes a cell when it must. The separator is derived once per
 * call from the decimal separator, so numbers and fields cannot clash. summaryCsv and tableCsv
 * start a document with the byte order mark; planCsv returns a continuation without one, to be
 * appended after the summary.
 */
#include "results/summarycsv.h"

#include <vector>

#include "numbers/numbers.h"
#include "results/summarytext.h"

namespace results {

namespace {

// Quotes are doubled inside a quoted field: a"b becomes "a""b". Text with none of the special
// characters is returned untouched, so with ';' as separator 2,5 stays unquoted.
std::string field(const std::string& text, char separator) {
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// An empty list of cells yields just the line end, and an empty cell still keeps its separators,
// so columns do not shift.
std::string record(const std::vector<std::string>& cells, char separator) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Appended piece by piece: g++ 12 at -O3 misreads a concatenation
        // here as an overlapping copy.
        if (i > 0) {
            line += separator;
        }
        line += field(cells[i], separator);
    }
    return line + "\r\n";
}

std::string yesNo(bool value) {
    return value ? "да" : "нет";
}

}  // namespace

char csvFieldSeparator(char decimalSeparator) {
    return decimalSeparator == ',' ? ';' : ',';
}

std::string tableCsv(const TextTable& table, char decimalSeparator) {
    const char separator = csvFieldSeparator(decimalSeparator);
    std::string csv = "\xEF\xBB\xBF" + record(table.header, separator);
    for (const std::vector<std::string>& row : table.rows) {
        csv += record(row, separator);
    }
    return csv;
}

std::string summaryCsv(const CycleResults& results, char decimalSeparator) {
    const char separator = csvFieldSeparator(decimalSeparator);
    const auto number = [&](long double value) {
        return numbers::numberToText(value, decimalSeparator);
    };
    // The order of these titles must match the order in which the cells are pushed below; both
    // loops run over kStages to keep the stages in step.
    std::vector<std::string> header = {"Продукт", "Размер партии, кг", "Длительность цикла, ч"};
    for (const Stage stage : kStages) {
        header.push_back(std::string(stageName(stage)) + ", с");
    }
    header.insert(header.end(), {"Самонагревание", "Самоохлаждение", "Самый длинный цикл"});
    std::string csv = "\xEF\xBB\xBF" + record(header, separator);
    for (std::size_t i = 0; i < results.products.size(); ++i) {
        const ProductCycle& cycle = results.products[i];
        std::vector<std::string> cells = {std::to_string(cycle.number), number(cycle.batchSize),
                                          number(cycle.cycleHours)};
        for (const Stage stage : kStages) {
            cells.push_back(number(cycle.secondsOf(stage)));
        }
        // Self-heating and self-cooling get columns of their own instead of a mark beside the
        // duration, which keeps the stage cells purely numeric.
        cells.insert(cells.end(), {yesNo(cycle.selfHeating), yesNo(cycle.selfCooling),
                                   yesNo(i == results.bottleneck())});
        csv += record(cells, separator);
    }
    return csv;
}

std::string planCsv(const PlanResults& plan, char decimalSeparator) {
    const char separator = csvFieldSeparator(decimalSeparator);
    const TextTable table = planTable(plan, decimalSeparator);
    // The leading line end gives the empty record that parts the plan from the rows before it.
    // Titles and sentences are one-cell records, so a comma inside them is quoted when ',' is the
    // separator.
    std::string csv = "\r\n" + record({kPlanTitle}, separator) +
                      record({fundLine(plan, decimalSeparator)}, separator) +
                      record(table.header, separator);
    for (const std::vector<std::string>& row : table.rows) {
        csv += record(row, separator);
    }
    csv += record({verdictText(plan, decimalSeparator)}, separator) +
           record({busiestText(plan, decimalSeparator)}, separator);
    // The utilities block is added only for a plan that has such figures, parted by another empty
    // record.
    if (plan.hasUtilities()) {
        const TextTable utilities = utilitiesTable(plan, decimalSeparator);
        csv += "\r\n" + record({kUtilitiesTitle}, separator) +
               record({utilitiesBasisLine(plan, decimalSeparator)}, separator) +
               record(utilities.header, separator);
        for (const std::vector<std::string>& row : utilities.rows) {
            csv += record(row, separator);
        }
    }
    return csv;
}

}  // namespace results
