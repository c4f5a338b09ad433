#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "report/columnblocks.h"
#include "report/memoryreport.h"

// The report as an OpenDocument text of our own making: Qt's writer gives
// tables no borders, which the report's tables need to be read.
namespace reportdoc {

// How a table is split into column blocks on the page.
using TableLayout = std::vector<report::ColumnBlock>;

// The .odt file: lines in their colour, tables in bordered cells, each table
// in the blocks `layoutOf` gives for it. `cellPadding` in pixels at 96 dpi.
QByteArray odtPackage(const std::vector<report::Entry>& entries,
                      TableLayout (*layoutOf)(const report::Table& table), double cellPadding);

// A ZIP archive of stored (uncompressed) files, as ODF packages may be.
struct ZipEntry {
    std::string name;
    QByteArray data;
};
QByteArray storedZip(const std::vector<ZipEntry>& entries);

}  // namespace reportdoc
