#pragma once

#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <vector>

#include "report/memoryreport.h"
#include "report/report.h"

class QMenu;
class QTextTable;

// The report pane: a rich-text edit the Calculate command writes into. Lines
// are appended at the end in their colour; tables replace the "#table#"
// placeholders. The user may edit the pane freely; what a report writes is
// no edit of the user's, so the pane's undo never takes it back.
//
// Everything written while the program keeps control (one Calculate) forms
// one edit block: the first write opens it and it is closed as soon as
// control returns to the event loop, or at once by endReport(), by reading
// the entries and before any input of the user. The view and its layout
// therefore catch up once per report instead of once per line. Edits made by
// other code through its own cursors while the block is open are not looked
// at for placeholders.
class RichEdit : public QTextEdit, public report::Report {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

    void AddColoredLine(std::string_view text, report::Color color) override;
    void insertTable(const report::Table& table) override;
    void insertTableToFit(const report::Table& table) override;

    // The document as coloured lines and tables, as export writes it. Ends
    // the edit block of a report being written, since Qt sorts out tables only
    // when a block ends.
    std::vector<report::Entry> entries() const;

    // "Сохранить отчет…" and "Печать…" of the context menu (see
    // ReportActions); disabled until set.
    void setExportCommands(std::function<void()> save, std::function<void()> print);

    // Closes the edit block of the report being written, if one is open.
    void endReport();

    // Scrolls the first line of the latest report to the top of the pane and
    // puts the caret there, so that a new report is seen at once even when an
    // earlier one fills the pane.
    void showLatestReport();

    // Qt's layout of a rich-text edit never returns once the document grows
    // past about 8.4 million pixels (2^23). A report that would take the pane
    // beyond `pixels` is cut short by one red line that asks the user to
    // clear the pane; what the pane already holds stays. The default keeps a
    // margin below Qt's limit: about two reports of the largest size.
    void setHeightLimit(qreal pixels);
    static constexpr qreal kDefaultHeightLimit = 7'500'000;
    static constexpr const char* kReportCutLine =
        "Отчет не помещается в поле: очистите поле и выполните расчет снова";

    // Marks every occurrence of `text` in the report (case ignored) and
    // returns how many there are; an empty text clears the marks.
    int markMatches(const QString& text);
    // Selects the next (or previous) occurrence after the caret, wrapping
    // round at the end; false when there is none.
    bool findMatch(const QString& text, bool backward);

    // The report's text size in percent of its normal size; Ctrl+wheel,
    // zoomBy and resetZoom change it.
    int zoom() const { return zoom_; }
    void zoomBy(int steps);
    void resetZoom();
    static constexpr int kMinZoom = 50;
    static constexpr int kMaxZoom = 300;

    // "Диаграмма цикла…" in the context menu: `open` shows the chart window,
    // `whyNot` says why there is nothing to show (empty when there is).
    void setChartCommand(std::function<void()> open, std::function<QString()> whyNot);

    // The context menu: the standard edit actions, then "Сохранить отчет…",
    // "Печать…" and, once set, "Диаграмма цикла…". The caller owns it.
    QMenu* createReportMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The user's edits never join a report's edit block, so that the
    // placeholder scan sees each of them on its own.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    // The rich text for word processors; the plain text keeps a table's row
    // on one line with tab-separated cells.
    QMimeData* createMimeDataFromSelection() const override;

private:
    void setZoom(int percent);
    QTextCharFormat zoomed(const QTextCharFormat& format) const;
    void addChartAction(QMenu* menu);
    void openReportBlock();
    void closeReportBlock() const;
    void writeLine(std::string_view text, report::Color color);
    bool roomFor(int blocks) const;
    void cutReport();
    void onContentsChange(int position, int charsRemoved, int charsAdded);
    void recordPlaceholders(int from, int to);
    void recordPlaceholdersIn(const QTextBlock& block);
    bool isRecorded(int position) const;
    void replacePlaceholder(QTextCursor placeholder, const report::Table& table);
    std::vector<double> columnWidths(const report::Table& table,
                                     const QTextCharFormat& format) const;

    std::function<void()> saveReport_;
    std::function<void()> printReport_;
    std::function<void()> openChart_;
    std::function<QString()> whyNoChart_;
    // Stays at the end of the document; every line is written through it.
    // Closing its edit block changes no content, hence mutable.
    mutable QTextCursor writer_;
    mutable bool reportBlockOpen_ = false;
    // True while the pane's own edits reach the document, so that the
    // placeholder scan only looks at what the user typed or pasted.
    mutable bool writing_ = false;
    // Each selects one "#table#" seen in the document and not yet replaced;
    // the cursors follow later edits, so no search of the whole report is
    // ever needed.
    std::vector<QTextCursor> placeholders_;

    qreal heightLimit_ = kDefaultHeightLimit;
    qreal lineHeight_ = 0;
    // The pane's height and block count when the current report began.
    qreal heightAtReportStart_ = 0;
    int blocksAtReportStart_ = 0;
    qreal heightPerBlock_ = 0;
    // Just before the latest report's first line, which follows it in a
    // block of its own unless the pane was empty.
    QTextCursor reportStart_;
    bool reportStartedEmpty_ = false;
    bool reportCut_ = false;
    bool narrowToFit_ = false;
    int zoom_ = 100;
    // The line height of the normal size, scaled by the zoom for lineHeight_.
    qreal normalLineHeight_ = 0;
};
