#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

#include "report/memoryreport.h"

class QPagedPaintDevice;
class QTextDocument;

// The report laid out for paper: the same lines and tables as the report
// pane, with every table fitted to the width of the page. Tables wider than
// the page are narrowed to what their texts need and, where that is not
// enough, printed in column blocks that each repeat the row labels. The
// window's export and print and kalmeno-calc all go through here.
namespace reportdoc {

// Width of the text on the page in pixels at 96 dots per inch.
std::unique_ptr<QTextDocument> pagedDocument(const std::vector<report::Entry>& entries,
                                             double textWidth);

// Lays the report out on the device's pages (2 cm margins) and paints it.
void printReport(const std::vector<report::Entry>& entries, QPagedPaintDevice* device);

// A4 PDF and OpenDocument text; empty on failure.
QByteArray pdfBytes(const std::vector<report::Entry>& entries);
QByteArray odtBytes(const std::vector<report::Entry>& entries);

}  // namespace reportdoc
