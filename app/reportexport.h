#pragma once

#include <QString>
#include <vector>

#include "report/memoryreport.h"
#include "reportdoc/reportformats.h"

class QPagedPaintDevice;

// Writing the report pane's content to files and printers.
namespace reportexport {

// One of reportdoc's formats, those the save dialog offers.
using Format = reportdoc::ReportFormat;

// The save dialog's filter: RTF first, then ODT, PDF, HTML and text.
QString fileFilter();

// The format named by the file's suffix (any case); otherwise the one of the
// filter the user picked in the dialog; RTF when neither tells.
Format formatFor(const QString& path, const QString& selectedFilter);

// The path with the format's suffix appended unless it already ends in it.
QString withSuffix(const QString& path, const Format& format);

// Writes the report to `path`, replacing the file only once the whole content
// is written; every table fits the page's width. kalmeno-calc writes the same
// bytes for the same entries. Returns an empty string, or the text of the
// error box.
QString writeReport(const std::vector<report::Entry>& entries, const QString& path,
                    const Format& format);

// Lays the report out on the device's pages and paints it.
void printReport(const std::vector<report::Entry>& entries, QPagedPaintDevice* device);

}  // namespace reportexport
