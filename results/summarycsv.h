#pragma once

#include <string>

#include "results/cycleresults.h"
#include "results/plan.h"
#include "results/summarytext.h"

namespace results {

// The field separator a spreadsheet opens without asking where numbers are
// written with `decimalSeparator`: ';' beside a decimal comma, ',' beside a
// decimal point.
char csvFieldSeparator(char decimalSeparator);

// The summary table as CSV: a UTF-8 byte order mark (so that spreadsheets
// read the Cyrillic header as such), a header row and one row per product,
// CRLF line ends; numbers in the report's format with `decimalSeparator`,
// fields quoted only where they hold the separator, a quote or a line break.
std::string summaryCsv(const CycleResults& results, char decimalSeparator);

// Any table as CSV, laid out as the summary's: the byte order mark, the
// header, a record per row, CRLF line ends.
std::string tableCsv(const TextTable& table, char decimalSeparator);

// The plan after the summary table: an empty record, the title, the fund,
// the plan's table (a total row included) and the verdict.
std::string planCsv(const PlanResults& plan, char decimalSeparator);

}  // namespace results
