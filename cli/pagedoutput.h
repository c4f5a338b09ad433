#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "report/memoryreport.h"

namespace cli {

// The report as the window exports it, for --format pdf and odt: the same
// paged document, written by the same code. Empty when Qt could not write it.
std::string pagedReport(Format format, const std::vector<report::Entry>& entries);

}  // namespace cli
