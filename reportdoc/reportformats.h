#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/memoryreport.h"

// The formats the report is written in, listed once for the window's save
// dialog and kalmeno-calc's --format: both write the same bytes for the same
// entries.
namespace reportdoc {

struct ReportFormat {
    std::string_view name;    // as --format takes it
    std::string_view suffix;  // of a file's name, without the point
    // The save dialog's line (UTF-8); empty for a format the window does not
    // offer.
    std::string_view filter;
    // Laid out on pages: the writer needs Qt's GUI application for its fonts.
    bool paged;
    // The bytes; for a paged format empty where Qt could not write them.
    std::string (*write)(const std::vector<report::Entry>& entries);
    // The bytes for a terminal where they differ (colours); else nullptr.
    std::string (*writeForTerminal)(const std::vector<report::Entry>& entries);
};

// RTF, ODT, PDF, HTML and text in the order the save dialog offers them,
// then those only kalmeno-calc writes.
const std::vector<ReportFormat>& reportFormats();

// The format that --format `name` names; nullptr for none.
const ReportFormat* reportFormatNamed(std::string_view name);

}  // namespace reportdoc
