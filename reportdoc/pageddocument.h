#pragma once

#include <QByteArray>
#include <QTextTableFormat>
#include <memory>
#include <optional>
#include <vector>

#include "report/memoryreport.h"

class QFont;
class QPagedPaintDevice;
class QTextDocument;

// The report laid out for paper: the same lines and tables as the report
// pane, with every table fitted to the width of the page. Tables wider than
// the page are narrowed to what their texts need and, where that is not
// enough, printed in column blocks that each repeat the row labels. The
// window's export and print and kalmeno-calc all go through here.
namespace reportdoc {

// The report's table format, in the pane and on paper: single black borders
// around every cell, the columns `widths` pixels wide.
QTextTableFormat reportTableFormat(const std::vector<double>& widths);

// Column widths in pixels that fit `table` whole into `textWidth`, each
// column what its texts need in `font` at least and sharing the room left;
// nothing when even that is too wide.
std::optional<std::vector<double>> widthsFitting(const report::Table& table, const QFont& font,
                                                 double textWidth);

// Width of the text on the page in pixels at 96 dots per inch.
std::unique_ptr<QTextDocument> pagedDocument(const std::vector<report::Entry>& entries,
                                             double textWidth);

// Lays the report out on the device's pages (2 cm margins) and paints it.
void printReport(const std::vector<report::Entry>& entries, QPagedPaintDevice* device);

// A4 PDF and OpenDocument text; empty on failure.
QByteArray pdfBytes(const std::vector<report::Entry>& entries);
QByteArray odtBytes(const std::vector<report::Entry>& entries);

}  // namespace reportdoc
