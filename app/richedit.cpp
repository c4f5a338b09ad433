#include "app/richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <utility>

#include "app/rowtext.h"
#include "report/richgrid.h"
#include "reportdoc/pageddocument.h"
#include "results/colours.h"

namespace {

// Marks a block the program wrote as a line, so that an empty report line is
// told apart from the empty blocks Qt keeps before and after a table.
constexpr int kLineState = 1;
constexpr int kNoState = -1;

// Qt ends a frame (a table) with this character; the block after a table
// starts right behind it.
constexpr char16_t kEndOfFrame = u'\xfdd1';

// Twips at 96 pixels per inch: 15 twips a pixel.
constexpr qreal kTwipsPerPixel = 15.0;
constexpr qreal kColumnWidth = report::CellWidth / kTwipsPerPixel;
constexpr qreal kCellPadding = report::CellIndent / kTwipsPerPixel;

QString tablePlaceholder() {
    return QString::fromLatin1(report::kTablePlaceholder.data(),
                               static_cast<qsizetype>(report::kTablePlaceholder.size()));
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor toQColor(report::Color color) {
    const report::Rgb rgb = report::unpackColor(color);
    return QColor(static_cast<int>(rgb.red), static_cast<int>(rgb.green),
                  static_cast<int>(rgb.blue));
}

// The colour the report gave a line, which exports and print keep whatever
// the pane shows it in.
constexpr int kReportColorProperty = QTextFormat::UserProperty + 1;

report::Color colorOf(const QTextCharFormat& format) {
    if (format.hasProperty(kReportColorProperty)) {
        return static_cast<report::Color>(format.property(kReportColorProperty).toUInt());
    }
    const QBrush brush = format.foreground();
    if (brush.style() == Qt::NoBrush) {
        return report::clBlack;
    }
    const QColor color = brush.color();
    return static_cast<report::Color>(color.red()) |
           static_cast<report::Color>(color.green()) << 8 |
           static_cast<report::Color>(color.blue()) << 16;
}

bool isDarkPaper(const QColor& paper) {
    return results::relativeLuminance(paper.redF(), paper.greenF(), paper.blueF()) <
           results::kDarkLuminance;
}

// The report's black is the paper's text colour (black on white), its red
// one that reads 4,5:1 on the paper; other colours as the report gave them.
QColor shownColor(report::Color color, const QPalette& paper) {
    const QColor base = paper.color(QPalette::Active, QPalette::Base);
    if (color == report::clBlack) {
        return isDarkPaper(base) ? paper.color(QPalette::Active, QPalette::Text)
                                 : QColor(Qt::black);
    }
    if (color == report::clRed) {
        return QColor(QString::fromStdString(results::alarmColorOn(base.name().toStdString())));
    }
    return toQColor(color);
}

QTextCharFormat makeLineFormat(report::Color color, const QColor& shown) {
    QTextCharFormat format;
    format.setForeground(shown);
    format.setProperty(kReportColorProperty, static_cast<uint>(color));
    format.setFontPointSize(10);
    format.setFontFamilies({QStringLiteral("MS Sans Serif")});
    // Plain Cyrillic and Latin need no shaping; skipping it where the font
    // allows makes laying out a long report markedly cheaper.
    format.setFontStyleStrategy(QFont::PreferNoShaping);
    return format;
}

// The document looks a format up by its hash, which a format computes once;
// reusing the same two objects for black and red lines saves that per line.
// Made again only when the paper changes.
const QTextCharFormat& lineFormat(report::Color color, const QPalette& paper) {
    struct Formats {
        QColor base;
        QTextCharFormat black;
        QTextCharFormat red;
    };
    static thread_local Formats formats;
    static thread_local QTextCharFormat other;
    const QColor base = paper.color(QPalette::Active, QPalette::Base);
    if (!formats.black.isValid() || formats.base != base) {
        formats = {base, makeLineFormat(report::clBlack, shownColor(report::clBlack, paper)),
                   makeLineFormat(report::clRed, shownColor(report::clRed, paper))};
    }
    if (color == report::clBlack) {
        return formats.black;
    }
    if (color == report::clRed) {
        return formats.red;
    }
    other = makeLineFormat(color, shownColor(color, paper));
    return other;
}

int columnCount(const report::Table& table) {
    std::size_t columns = 0;
    for (const std::vector<std::string>& row : table) {
        columns = std::max(columns, row.size());
    }
    return static_cast<int>(columns);
}

bool followsTable(const QTextDocument& document, const QTextBlock& block) {
    return block.position() > 0 && document.characterAt(block.position() - 1) == kEndOfFrame;
}

bool followsBlock(const QTextDocument& document, const QTextBlock& block) {
    return block.position() > 0 &&
           document.characterAt(block.position() - 1) == QChar::ParagraphSeparator;
}

// An empty block Qt needs around a table (or the empty document's only
// block) rather than a line of the report. Qt lays out the empty block right
// after a table beside the table's last row, so it takes no room; the pane
// leaves it there and writes the next line into a block of its own.
bool isPadding(const QTextDocument& document, const QTextBlock& block) {
    return block.text().isEmpty() && block.userState() != kLineState &&
           (block.position() == 0 || followsTable(document, block));
}

bool isEmptyPane(const QTextDocument& document) {
    return document.isEmpty() && document.firstBlock().userState() != kLineState;
}

void collectText(QTextFrame::iterator it, QStringList& parts) {
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            collectText(frame->begin(), parts);
        } else if (!it.currentBlock().text().isEmpty()) {
            parts << it.currentBlock().text();
        }
    }
}

std::string cellText(const QTextTableCell& cell) {
    QStringList parts;
    collectText(cell.begin(), parts);
    return parts.join(' ').toStdString();
}

report::Entry lineEntry(const QTextBlock& block) {
    report::Entry entry;
    entry.kind = report::Entry::Kind::Line;
    entry.text = block.text().toStdString();
    const QTextBlock::iterator first = block.begin();
    entry.color = colorOf(first.atEnd() ? block.charFormat() : first.fragment().charFormat());
    return entry;
}

report::Entry tableEntry(const QTextTable& table) {
    report::Entry entry;
    entry.kind = report::Entry::Kind::Table;
    for (int row = 0; row < table.rows(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < table.columns(); ++column) {
            cells.push_back(cellText(table.cellAt(row, column)));
        }
        entry.table.push_back(std::move(cells));
    }
    return entry;
}

void appendEntries(const QTextDocument& document, const QTextFrame& frame,
                   std::vector<report::Entry>& entries) {
    for (QTextFrame::iterator it = frame.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child)) {
                entries.push_back(tableEntry(*table));
            } else {
                appendEntries(document, *child, entries);
            }
        } else if (!isPadding(document, it.currentBlock())) {
            entries.push_back(lineEntry(it.currentBlock()));
        }
    }
}

// Fills a fresh table cell by cell; empty cells still get the format so that
// their row is as high as the others.
void fillTable(QTextDocument* document, QTextTable* target, const report::Table& table,
               const QTextCharFormat& format) {
    QTextCursor cell(document);
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        const std::vector<std::string>& cells = table[static_cast<std::size_t>(row)];
        for (int column = 0; column < target->columns(); ++column) {
            cell.setPosition(target->cellAt(row, column).firstPosition());
            const auto index = static_cast<std::size_t>(column);
            if (index < cells.size() && !cells[index].empty()) {
                cell.insertText(toQString(cells[index]), format);
            } else {
                cell.setBlockCharFormat(format);
            }
        }
    }
}

QTextTable* insertTableAt(QTextCursor& cursor, const report::Table& table,
                          const QTextCharFormat& format, const std::vector<double>& widths) {
    const int columns = columnCount(table);
    QTextTable* target = cursor.insertTable(static_cast<int>(table.size()), columns,
                                            reportdoc::reportTableFormat(widths));
    fillTable(cursor.document(), target, table, format);
    return target;
}

// Removes the line and the break before it, so the table takes the line's
// place; the block before keeps its own state and formats.
void removeLineAfterBlock(QTextCursor& cursor, const QTextBlock& line) {
    const QTextBlock previous = line.previous();
    const int state = previous.userState();
    const QTextBlockFormat blockFormat = previous.blockFormat();
    const QTextCharFormat charFormat = previous.charFormat();
    cursor.setPosition(line.position() - 1);
    cursor.setPosition(line.position() + line.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setBlockFormat(blockFormat);
    cursor.setBlockCharFormat(charFormat);
    cursor.block().setUserState(state);
}

}  // namespace

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent), writer_(document()) {
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Dropped text never joins the report; a dropped project file is the
    // window's to open.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    connect(document(), &QTextDocument::contentsChange, this, &RichEdit::onContentsChange);
    normalLineHeight_ = QFontMetricsF(lineFormat(report::clBlack, palette()).font()).lineSpacing();
    lineHeight_ = normalLineHeight_;
}

void RichEdit::AddColoredLine(std::string_view text, report::Color color) {
    openReportBlock();
    if (reportCut_) {
        return;
    }
    if (!roomFor(1)) {
        cutReport();
        return;
    }
    writeLine(text, color);
}

void RichEdit::setHeightLimit(qreal pixels) {
    heightLimit_ = pixels;
}

// Every block counts as one line: table cells are counted one by one, which
// errs on the safe side.
bool RichEdit::roomFor(int blocks) const {
    const int written = document()->blockCount() - blocksAtReportStart_ + blocks;
    return heightAtReportStart_ + written * heightPerBlock_ <= heightLimit_;
}

void RichEdit::cutReport() {
    reportCut_ = true;
    writeLine(kReportCutLine, report::clRed);
}

void RichEdit::writeLine(std::string_view text, report::Color color) {
    const QScopedValueRollback<bool> own(writing_, true);
    const QTextCharFormat format = zoomed(lineFormat(color, palette()));
    // The same place as QTextCursor::End, without laying out each new block
    // while the report is still being written.
    writer_.setPosition(document()->characterCount() - 1);
    if (isEmptyPane(*document())) {
        writer_.setBlockFormat(QTextBlockFormat());
        writer_.setBlockCharFormat(format);
    } else {
        writer_.insertBlock(QTextBlockFormat(), format);
    }
    writer_.block().setUserState(kLineState);
    writer_.insertText(toQString(text), format);
    if (text.find(report::kTablePlaceholder) != std::string_view::npos) {
        recordPlaceholdersIn(writer_.block());
    }
}

void RichEdit::insertTable(const report::Table& table) {
    openReportBlock();
    const int cells = static_cast<int>(table.size()) * columnCount(table);
    if (!reportCut_ && !roomFor(cells + 2)) {
        cutReport();
    }
    if (reportCut_) {
        return;
    }
    writeLine(report::kTablePlaceholder, report::clBlack);
    const QScopedValueRollback<bool> own(writing_, true);
    const QString placeholder = tablePlaceholder();
    for (QTextCursor& at : std::exchange(placeholders_, {})) {
        if (at.selectedText() == placeholder) {
            replacePlaceholder(at, table);
        }
    }
}

void RichEdit::insertTableToFit(const report::Table& table) {
    const QScopedValueRollback<bool> narrow(narrowToFit_, true);
    insertTable(table);
}

void RichEdit::replacePlaceholder(QTextCursor placeholder, const report::Table& table) {
    QTextCursor formatProbe(document());
    formatProbe.setPosition(placeholder.selectionStart() + 1);
    const QTextCharFormat format = formatProbe.charFormat();
    if (table.empty() || columnCount(table) == 0) {
        placeholder.removeSelectedText();
        return;
    }
    const QTextBlock line = placeholder.block();
    const bool wholeLine =
        line.text() == tablePlaceholder() && placeholder.currentFrame() == document()->rootFrame();
    if (!wholeLine) {
        placeholder.removeSelectedText();
        insertTableAt(placeholder, table, format, columnWidths(table, format));
        return;
    }
    if (followsBlock(*document(), line)) {
        removeLineAfterBlock(placeholder, line);
    } else {
        placeholder.removeSelectedText();
        placeholder.block().setUserState(kNoState);
    }
    insertTableAt(placeholder, table, format, columnWidths(table, format));
}

// Every column 1900 twips wide whatever its content, as the input grids are
// echoed; a summary table that is then wider than the pane is narrowed to
// what its texts need, as on paper, when that lets it fit.
std::vector<double> RichEdit::columnWidths(const report::Table& table,
                                           const QTextCharFormat& format) const {
    const int columns = columnCount(table);
    std::vector<double> widths(static_cast<std::size_t>(columns), kColumnWidth);
    const double room = viewport()->width() - 2 * document()->documentMargin();
    if (narrowToFit_ && columns * kColumnWidth > room) {
        if (auto fitted = reportdoc::widthsFitting(table, format.font(), room)) {
            widths = std::move(*fitted);
        }
    }
    return widths;
}

std::vector<report::Entry> RichEdit::entries() const {
    closeReportBlock();
    std::vector<report::Entry> result;
    appendEntries(*document(), *document()->rootFrame(), result);
    return result;
}

void RichEdit::setExportCommands(std::function<void()> save, std::function<void()> print) {
    saveReport_ = std::move(save);
    printReport_ = std::move(print);
}

void RichEdit::openReportBlock() {
    if (reportBlockOpen_) {
        return;
    }
    reportBlockOpen_ = true;
    reportCut_ = false;
    blocksAtReportStart_ = document()->blockCount();
    heightAtReportStart_ = std::max(document()->documentLayout()->documentSize().height(),
                                    blocksAtReportStart_ * lineHeight_);
    // Lines that wrap in a narrow pane take more room than one line each.
    heightPerBlock_ = std::max(lineHeight_, heightAtReportStart_ / blocksAtReportStart_);
    reportStartedEmpty_ = isEmptyPane(*document());
    reportStart_ = QTextCursor(document());
    reportStart_.setPosition(document()->characterCount() - 1);
    reportStart_.setKeepPositionOnInsert(true);
    // Off while the report is written: the pane's undo keeps what the user
    // typed, never what a calculation wrote.
    document()->setUndoRedoEnabled(false);
    writer_.beginEditBlock();
    QTimer::singleShot(0, this, &RichEdit::endReport);
}

void RichEdit::endReport() {
    closeReportBlock();
}

void RichEdit::showLatestReport() {
    closeReportBlock();
    if (reportStart_.isNull()) {
        return;
    }
    QTextBlock first = reportStart_.block();
    if (!reportStartedEmpty_ && first.next().isValid()) {
        first = first.next();
    }
    QTextCursor caret(document());
    caret.setPosition(first.position());
    setTextCursor(caret);
    const QRectF line = document()->documentLayout()->blockBoundingRect(first);
    verticalScrollBar()->setValue(static_cast<int>(line.top()));
    // Shown once: a Calculate that writes nothing leaves the view alone.
    reportStart_ = QTextCursor();
}

void RichEdit::closeReportBlock() const {
    if (!reportBlockOpen_) {
        return;
    }
    reportBlockOpen_ = false;
    const QScopedValueRollback<bool> own(writing_, true);
    writer_.endEditBlock();
    document()->setUndoRedoEnabled(true);
}

// Only what the user typed or pasted is scanned, and only around the change:
// the pane records its own placeholders as it writes them.
void RichEdit::onContentsChange(int position, int /*charsRemoved*/, int charsAdded) {
    if (writing_) {
        return;
    }
    if (document()->isEmpty()) {
        document()->firstBlock().setUserState(kNoState);
    }
    const int reach = static_cast<int>(report::kTablePlaceholder.size()) - 1;
    recordPlaceholders(position - reach, position + charsAdded + reach);
}

void RichEdit::recordPlaceholders(int from, int to) {
    const int end = document()->characterCount() - 1;
    QTextBlock block = document()->findBlock(std::clamp(from, 0, end));
    const QTextBlock last = document()->findBlock(std::clamp(to, 0, end));
    for (; block.isValid(); block = block.next()) {
        recordPlaceholdersIn(block);
        if (block == last) {
            break;
        }
    }
}

void RichEdit::recordPlaceholdersIn(const QTextBlock& block) {
    const QString placeholder = tablePlaceholder();
    const QString text = block.text();
    for (qsizetype at = text.indexOf(placeholder); at >= 0;
         at = text.indexOf(placeholder, at + placeholder.size())) {
        const int position = block.position() + static_cast<int>(at);
        if (isRecorded(position)) {
            continue;
        }
        QTextCursor cursor(document());
        cursor.setPosition(position);
        cursor.setPosition(position + static_cast<int>(placeholder.size()),
                           QTextCursor::KeepAnchor);
        // Text written right behind the placeholder must not join the selection.
        cursor.setKeepPositionOnInsert(true);
        placeholders_.push_back(cursor);
    }
}

bool RichEdit::isRecorded(int position) const {
    const int length = static_cast<int>(report::kTablePlaceholder.size());
    return std::any_of(placeholders_.begin(), placeholders_.end(), [&](const QTextCursor& at) {
        return at.selectionStart() == position && at.selectionEnd() == position + length;
    });
}

QMenu* RichEdit::createReportMenu() {
    closeReportBlock();
    QMenu* menu = createStandardContextMenu();
    menu->addSeparator();
    QAction* save = menu->addAction(QString::fromUtf8("Сохранить отчет…"), this, [this] {
        if (saveReport_) {
            saveReport_();
        }
    });
    save->setObjectName(QStringLiteral("saveReportAction"));
    save->setEnabled(static_cast<bool>(saveReport_));
    QAction* print = menu->addAction(QString::fromUtf8("Печать…"), this, [this] {
        if (printReport_) {
            printReport_();
        }
    });
    print->setObjectName(QStringLiteral("printReportAction"));
    print->setEnabled(static_cast<bool>(printReport_));
    if (openChart_) {
        addChartAction(menu);
    }
    return menu;
}

void RichEdit::setChartCommand(std::function<void()> open, std::function<QString()> whyNot) {
    openChart_ = std::move(open);
    whyNoChart_ = std::move(whyNot);
}

// Disabled without a solved calculation; the tooltip says why.
void RichEdit::addChartAction(QMenu* menu) {
    menu->addSeparator();
    QAction* chart =
        menu->addAction(QString::fromUtf8("Диаграмма цикла…"), this, [this] { openChart_(); });
    chart->setObjectName(QStringLiteral("cycleChartAction"));
    const QString why = whyNoChart_ ? whyNoChart_() : QString();
    chart->setEnabled(why.isEmpty());
    chart->setToolTip(why.isEmpty() ? QString::fromUtf8("Диаграмма цикла партии, сводка и "
                                                        "сравнение вариантов последнего расчета")
                                    : why);
    menu->setToolTipsVisible(true);
}

void RichEdit::keyPressEvent(QKeyEvent* event) {
    closeReportBlock();
    QTextEdit::keyPressEvent(event);
}

void RichEdit::inputMethodEvent(QInputMethodEvent* event) {
    closeReportBlock();
    QTextEdit::inputMethodEvent(event);
}

void RichEdit::insertFromMimeData(const QMimeData* source) {
    closeReportBlock();
    QTextEdit::insertFromMimeData(source);
}

// Qt's own data makes its plain text from the selection when asked, over
// any text set on it, so its formats are copied into plain data first.
QMimeData* RichEdit::createMimeDataFromSelection() const {
    const std::unique_ptr<QMimeData> rich(QTextEdit::createMimeDataFromSelection());
    auto* mime = new QMimeData;
    for (const QString& format : rich->formats()) {
        mime->setData(format, rich->data(format));
    }
    mime->setText(rowsText(textCursor()));
    return mime;
}

void RichEdit::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createReportMenu());
    menu->exec(event->globalPos());
}

// ---- Find and zoom ----

int RichEdit::markMatches(const QString& text) {
    closeReportBlock();
    QList<ExtraSelection> marks;
    if (!text.isEmpty()) {
        QTextCharFormat mark;
        mark.setBackground(QColor(255, 230, 0));
        mark.setForeground(Qt::black);
        for (QTextCursor found = document()->find(text); !found.isNull();
             found = document()->find(text, found)) {
            marks.append({found, mark});
        }
    }
    setExtraSelections(marks);
    return static_cast<int>(marks.size());
}

bool RichEdit::findMatch(const QString& text, bool backward) {
    closeReportBlock();
    if (text.isEmpty()) {
        return false;
    }
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = document()->find(text, textCursor(), flags);
    if (found.isNull()) {
        QTextCursor wrap(document());
        wrap.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = document()->find(text, wrap, flags);
    }
    if (found.isNull()) {
        return false;
    }
    setTextCursor(found);
    ensureCursorVisible();
    return true;
}

void RichEdit::zoomBy(int steps) {
    setZoom(zoom_ + steps * 10);
}

void RichEdit::resetZoom() {
    setZoom(100);
}

// Every character takes the zoomed size: the report is written in one size,
// and what the user typed follows it. No edit of the user's, so not undone.
void RichEdit::setZoom(int percent) {
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent == zoom_) {
        return;
    }
    closeReportBlock();
    zoom_ = percent;
    lineHeight_ = normalLineHeight_ * zoom_ / 100;
    const QScopedValueRollback<bool> own(writing_, true);
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextCharFormat size;
    size.setFontPointSize(zoomed(lineFormat(report::clBlack, palette())).fontPointSize());
    all.mergeCharFormat(size);
    document()->setUndoRedoEnabled(undo);
}

// A new look shows the report's lines in colours that read on its paper.
void RichEdit::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || writing_) {
        return;
    }
    closeReportBlock();
    const QScopedValueRollback<bool> own(writing_, true);
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(kReportColorProperty)) {
                continue;
            }
            const QColor shown = shownColor(colorOf(format), palette());
            if (format.foreground().color() != shown) {
                QTextCursor at(document());
                at.setPosition(fragment.position());
                at.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                QTextCharFormat colour;
                colour.setForeground(shown);
                at.mergeCharFormat(colour);
            }
        }
    }
    document()->setUndoRedoEnabled(undo);
}

QTextCharFormat RichEdit::zoomed(const QTextCharFormat& format) const {
    if (zoom_ == 100) {
        return format;
    }
    QTextCharFormat scaled = format;
    scaled.setFontPointSize(format.fontPointSize() * zoom_ / 100);
    return scaled;
}

void RichEdit::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        zoomBy(event->angleDelta().y() > 0 ? 1 : event->angleDelta().y() < 0 ? -1 : 0);
        event->accept();
        return;
    }
    QTextEdit::wheelEvent(event);
}
