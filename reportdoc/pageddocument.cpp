#include "reportdoc/pageddocument.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

#include "report/columnblocks.h"
#include "report/richgrid.h"
#include "reportdoc/odtpackage.h"

namespace reportdoc {

namespace {

// Twips at 96 pixels per inch: 15 twips a pixel.
constexpr double kTwipsPerPixel = 15.0;
constexpr double kPreferredColumn = report::CellWidth / kTwipsPerPixel;
constexpr double kCellPadding = report::CellIndent / kTwipsPerPixel;
constexpr double kPixelsPerMillimetre = 96.0 / 25.4;
// Printers measure text with their own hinting; a little room keeps a
// column's longest word inside it there too.
constexpr double kMeasureSlack = 1.15;
constexpr double kBorders = 4.0;
// 2 cm on each side, as Qt prints a document that has no pages of its own.
constexpr double kMarginsMillimetres = 40.0;
// An A4 page less those margins: the page a word processor opens an ODT on.
constexpr double kA4TextWidth = (210.0 - kMarginsMillimetres) * kPixelsPerMillimetre;

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QTextCharFormat textFormat(report::Color color) {
    const report::Rgb rgb = report::unpackColor(color);
    QTextCharFormat format;
    format.setForeground(QColor(rgb.red, rgb.green, rgb.blue));
    format.setFontPointSize(10);
    format.setFontFamilies({QStringLiteral("MS Sans Serif")});
    return format;
}

std::size_t columnCount(const report::Table& table) {
    std::size_t columns = 0;
    for (const std::vector<std::string>& row : table) {
        columns = std::max(columns, row.size());
    }
    return columns;
}

std::string cellOf(const report::Table& table, std::size_t row, int column) {
    const std::vector<std::string>& cells = table[row];
    const auto index = static_cast<std::size_t>(column);
    return index < cells.size() ? cells[index] : std::string();
}

// The least width of each column: its longest word (the whole label in
// column 0), its padding and borders.
std::vector<double> columnNeeds(const report::Table& table, const QFont& font) {
    const QFontMetricsF metrics(font);
    std::vector<double> need(columnCount(table), 0.0);
    for (std::size_t row = 0; row < table.size(); ++row) {
        for (std::size_t c = 0; c < need.size(); ++c) {
            const QString text = toQString(cellOf(table, row, static_cast<int>(c)));
            // Row labels ("V, м^3") read best on one line.
            const QStringList words =
                c == 0 ? QStringList{text} : text.split(' ', Qt::SkipEmptyParts);
            for (const QString& word : words) {
                need[c] = std::max(need[c], metrics.horizontalAdvance(word) * kMeasureSlack);
            }
        }
    }
    for (double& width : need) {
        width += 2 * kCellPadding + kBorders;
    }
    return need;
}

QTextTableFormat tableFormat(const report::ColumnBlock& block) {
    return reportTableFormat(block.widths);
}

// The column blocks of a table on an A4 page, as the PDF has them.
TableLayout a4Layout(const report::Table& table) {
    return report::columnBlocks(columnNeeds(table, textFormat(report::clBlack).font()),
                                kPreferredColumn, kA4TextWidth);
}

class Builder {
public:
    Builder(QTextDocument& document, double textWidth)
        : document_(document), cursor_(&document), textWidth_(textWidth) {}

    void line(const report::Entry& entry) {
        const QTextCharFormat format = textFormat(entry.color);
        startBlock(format);
        cursor_.insertText(toQString(entry.text), format);
    }

    void table(const report::Table& table) {
        const QTextCharFormat format = textFormat(report::clBlack);
        const std::vector<report::ColumnBlock> blocks =
            report::columnBlocks(columnNeeds(table, format.font()), kPreferredColumn, textWidth_);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (i > 0) {
                // One empty line between the parts of a split table.
                startBlock(format);
                startBlock(format);
            }
            part(table, blocks[i], format);
        }
    }

private:
    void startBlock(const QTextCharFormat& format) {
        if (fresh_) {
            cursor_.setBlockCharFormat(format);
        } else {
            cursor_.insertBlock(QTextBlockFormat(), format);
        }
        fresh_ = false;
    }

    void part(const report::Table& table, const report::ColumnBlock& block,
              const QTextCharFormat& format) {
        const int columns = static_cast<int>(block.columns.size());
        QTextTable* target =
            cursor_.insertTable(static_cast<int>(table.size()), columns, tableFormat(block));
        QTextCursor cell(&document_);
        for (std::size_t row = 0; row < table.size(); ++row) {
            for (int c = 0; c < columns; ++c) {
                cell.setPosition(target->cellAt(static_cast<int>(row), c).firstPosition());
                cell.setBlockCharFormat(format);
                cell.insertText(toQString(cellOf(table, row, block.columns[c])), format);
            }
        }
        // Qt keeps an empty block after a table; the next line is written there.
        cursor_.movePosition(QTextCursor::End);
        fresh_ = true;
    }

    QTextDocument& document_;
    QTextCursor cursor_;
    double textWidth_;
    bool fresh_ = true;
};

}  // namespace

QTextTableFormat reportTableFormat(const std::vector<double>& widths) {
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(kCellPadding);
    format.setMargin(0);
    QList<QTextLength> lengths;
    for (const double width : widths) {
        lengths << QTextLength(QTextLength::FixedLength, width);
    }
    format.setColumnWidthConstraints(lengths);
    return format;
}

std::optional<std::vector<double>> widthsFitting(const report::Table& table, const QFont& font,
                                                 double textWidth) {
    const std::vector<double> need = columnNeeds(table, font);
    const std::vector<report::ColumnBlock> blocks =
        report::columnBlocks(need, kPreferredColumn, textWidth);
    if (blocks.size() != 1 || blocks.front().widths.size() != need.size()) {
        return std::nullopt;
    }
    return blocks.front().widths;
}

std::unique_ptr<QTextDocument> pagedDocument(const std::vector<report::Entry>& entries,
                                             double textWidth) {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(textFormat(report::clBlack).font());
    QTextOption option = document->defaultTextOption();
    // A line longer than the page breaks between words, a word longer than
    // the page anywhere.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    Builder builder(*document, textWidth);
    for (const report::Entry& entry : entries) {
        if (entry.kind == report::Entry::Kind::Table) {
            builder.table(entry.table);
        } else {
            builder.line(entry);
        }
    }
    return document;
}

void printReport(const std::vector<report::Entry>& entries, QPagedPaintDevice* device) {
    // Where the device has no margins, Qt's print gives it 2 mm; the text
    // width must be known before the layout.
    if (device->pageLayout().margins(QPageLayout::Millimeter).isNull()) {
        device->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    }
    const double paperWidth = device->pageLayout().paintRect(QPageLayout::Millimeter).width();
    const auto document =
        pagedDocument(entries, (paperWidth - kMarginsMillimetres) * kPixelsPerMillimetre);
    document->print(device);
}

QByteArray pdfBytes(const std::vector<report::Entry>& entries) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromUtf8("Отчет"));
        writer.setCreator(QStringLiteral("Kalmeno"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        printReport(entries, &writer);
    }
    return buffer.data();
}

QByteArray odtBytes(const std::vector<report::Entry>& entries) {
    return odtPackage(entries, &a4Layout, kCellPadding);
}

}  // namespace reportdoc
