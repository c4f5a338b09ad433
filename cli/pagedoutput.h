#pragma once

#include <string>
#include <vector>

#include "report/memoryreport.h"
#include "reportdoc/reportformats.h"

namespace cli {

// The report in a paged format (--format pdf and odt) as the window exports
// it: the same document, written by the same code. Empty when Qt could not
// write it.
std::string pagedReport(const reportdoc::ReportFormat& format,
                        const std::vector<report::Entry>& entries);

}  // namespace cli
