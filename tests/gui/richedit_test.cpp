/*
 * Checks the text pane that shows reports, mostly by replaying the same scripted report calls into
 * the pane and into an in-memory report and comparing both as JSON lines. Report output is held
 * back from the view until control returns to the event loop or endReport() is called, so tests
 * that look at the document itself first do one of the two. Other tests type into the pane as a
 * user would, covering placeholders for tables, clearing, undo and text mixed with reports. The
 * rest examine fonts, table geometry and the height limit at which a report is cut.
 */
#include "app/richedit.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "report/writers.h"
#include "tests/rowprint.h"

namespace {

using report::clBlack;
using report::clRed;
using report::Table;

// One call of the report interface.
struct Step {
    std::string text;
    report::Color color = clBlack;
    Table table;  // a table step when not empty
};

Step line(std::string text, report::Color color = clBlack) {
    return {std::move(text), color, {}};
}
// The cells must not be empty: run() tells a table step from a line step by that, and would replay
// an empty grid as an empty black line.
Step table(Table cells) {
    return {"", clBlack, std::move(cells)};
}

// Takes the interface and not the pane, so one list of steps can drive both the pane under test
// and the in-memory report it is compared with.
void run(report::Report& target, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (step.table.empty()) {
            target.AddColoredLine(step.text, step.color);
        } else {
            target.insertTable(step.table);
        }
    }
}

// Entries as JSON lines: text, colour and every cell, readable in a failure.
std::string dump(const std::vector<report::Entry>& entries) {
    return report::toJsonl(entries);
}

// Gives the expected value for a script by playing it into a MemoryReport. Comparisons made with
// it therefore check agreement with that class and not with hand-written JSON.
std::string dump(const std::vector<Step>& steps) {
    report::MemoryReport memory;
    run(memory, steps);
    return dump(memory.entries());
}

const Table kSmall = {{"", "Продукт 1", "Продукт 2"}, {"Размер", "100", " -"}};
const Table kOther = {{"", "A"}, {"B", "0,5"}, {"C", " -"}};
// Two rows of 21 columns, far wider than an ordinary window at the fixed column width.
const Table kWide = {std::vector<std::string>(21, "1"), std::vector<std::string>(21, " -")};

struct ScriptCase {
    const char* name;
    std::vector<Step> steps;
};

// A line as its quoted text, red ones marked; a table by its size.
std::string shown(const Step& step) {
    // The size is given as rows by columns, so kSmall prints as "table 2x3". Reading the first row
    // is safe because a table step has at least one.
    if (!step.table.empty()) {
        return "table " + std::to_string(step.table.size()) + "x" +
               std::to_string(step.table.front().size());
    }
    return (step.color == clRed ? "red " : "") + rowprint::quoted(step.text);
}

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::listOf(c.steps, shown);
}

class PaneScript : public ::testing::TestWithParam<ScriptCase> {};

// The pane holds exactly what an in-memory report holds for the same calls:
// every line in its colour, every table in place of its placeholder line and
// no stray empty lines around tables.
TEST_P(PaneScript, HoldsWhatAMemoryReportHolds) {
    RichEdit pane;
    run(pane, GetParam().steps);
    // Compared before and after endReport(): entries() must already include output the view has
    // not been told about, and ending the report must not change the content.
    EXPECT_EQ(dump(pane.entries()), dump(GetParam().steps));
    pane.endReport();
    EXPECT_EQ(dump(pane.entries()), dump(GetParam().steps));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scripts, PaneScript, ::testing::Values(
    ScriptCase{"OneLine",                {line("Исходные данные:")}},
    ScriptCase{"EmptyLineFirst",         {line(""), line("a")}},
    ScriptCase{"OnlyAnEmptyLine",        {line("")}},
    ScriptCase{"RedThenBlackAgain",      {line("a"), line("warning", clRed), line("b")}},
    ScriptCase{"EmptyRedLine",           {line("", clRed), line("a")}},
    ScriptCase{"TableIntoEmptyPane",     {table(kSmall)}},
    ScriptCase{"TitleTableEmptyLine",    {line("title"), table(kSmall), line("")}},
    ScriptCase{"TableLast",              {line("title"), table(kSmall)}},
    ScriptCase{"TwoTablesInARow",        {line("t"), table(kSmall), table(kOther), line("")}},
    ScriptCase{"TableThenRedLine",       {line("t"), table(kSmall), line("dead end", clRed)}},
    ScriptCase{"EmptyLinesAroundTables", {line(""), table(kSmall), line(""), line(""), table(kOther),
                                          line(""), line("end")}},
    ScriptCase{"TwentyOneColumns",       {line("series"), table(kWide), line("")}},
    ScriptCase{"TwoEchoes",              {line("Исходные данные:"), line(""), line("t1"), table(kSmall),
                                          line(""), line("Исходные данные:"), line(""), line("t1"),
                                          table(kSmall), line("")}}),
    rowprint::byName);
// clang-format on

class PaneTest : public ::testing::Test {
protected:
    // Ends the report so that the document is complete, then looks for tables among the root's
    // child frames. Returns null if there is none, so callers assert on the result. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    QTextTable* onlyTable() {
        pane.endReport();
        QTextTable* found = nullptr;
        for (QTextFrame* frame : pane.document()->rootFrame()->childFrames()) {
            EXPECT_EQ(found, nullptr) << "more than one table";
            found = qobject_cast<QTextTable*>(frame);
        }
        return found;
    }

    // Types into the pane the way the user does, through the widget's cursor
    // and once control is back in the event loop.
    void typeAt(int position, const QString& text) {
        // Lets a pending report reach the view first, so the position is set and the text inserted
        // in an up-to-date document.
        QCoreApplication::processEvents();
        QTextCursor cursor = pane.textCursor();
        cursor.setPosition(position);
        cursor.insertText(text);
    }

    void pressKey(int key, const QString& text) {
        // The event is delivered directly to the pane, without running the event loop. Unlike
        // typeAt(), this lets a test type while a report is still pending.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&pane, &press);
    }

    int endOfLine(int lineIndex) {
        const QTextBlock block = pane.document()->findBlockByNumber(lineIndex);
        // A block's length includes its paragraph separator, so one is taken off to land before
        // it. For a first line "a" that is 0 + 2 - 1 = 1, just after the letter.
        return block.position() + block.length() - 1;
    }

    RichEdit pane;
};

TEST_F(PaneTest, LinesShowInTheirColourInTenPointMsSansSerif) {
    // The colour 0x00FF8000 has blue in the high byte and red in the low one, so it is expected
    // below as red 0x00, green 0x80, blue 0xFF.
    run(pane, {line("a"), line("warning", clRed), line(""), line("b", 0x00FF8000)});
    pane.endReport();
    EXPECT_EQ(pane.toPlainText(), "a\nwarning\n\nb");
    // Red as a red that reads 4,5:1 on the white paper.
    const std::vector<QColor> colours = {Qt::black, QColor(0xb7, 0x1c, 0x1c), Qt::black,
                                         QColor(0x00, 0x80, 0xFF)};
    QTextBlock block = pane.document()->firstBlock();
    for (const QColor& colour : colours) {
        SCOPED_TRACE(block.text().toStdString());
        // An empty line has no text fragment to ask, so its format is read from the block. It must
        // match as well, or empty lines would differ in height from the others.
        const QTextCharFormat format =
            block.text().isEmpty() ? block.charFormat() : block.begin().fragment().charFormat();
        EXPECT_EQ(format.foreground().color(), colour);
        EXPECT_EQ(format.fontPointSize(), 10);
        EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{"MS Sans Serif"});
        block = block.next();
    }
}

TEST_F(PaneTest, TheEmptyPaneIsTahomaEightPointAndEditable) {
    // This is the widget's own font, seen while nothing is reported. Report lines carry their own
    // format, checked in the test above.
    EXPECT_EQ(pane.font().family(), "Tahoma");
    EXPECT_EQ(pane.font().pointSize(), 8);
    EXPECT_FALSE(pane.isReadOnly());
    EXPECT_TRUE(pane.entries().empty());
}

TEST_F(PaneTest, TableHasTheGridsShapeBordersAndFixedColumns) {
    run(pane, {line("title"), table(kSmall), line("")});
    QTextTable* shown = onlyTable();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->rows(), 2);
    ASSERT_EQ(shown->columns(), 3);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QTextTableCell cell = shown->cellAt(row, column);
            QTextCursor cursor = cell.firstCursorPosition();
            // Selecting from the first to the last position in the cell reads all of its content.
            // A stray extra paragraph would show up as a separator in the selected text and fail
            // the comparison.
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            EXPECT_EQ(cursor.selectedText().toStdString(), kSmall[row][column]);
        }
    }
    const QTextTableFormat format = shown->format();
    EXPECT_EQ(format.border(), 1);
    EXPECT_TRUE(format.borderCollapse());
    EXPECT_EQ(format.borderBrush().color(), Qt::black);
    EXPECT_EQ(format.borderStyle(), QTextFrameFormat::BorderStyle_Solid);
    ASSERT_EQ(format.columnWidthConstraints().size(), 3);
    for (const QTextLength& width : format.columnWidthConstraints()) {
        EXPECT_EQ(width.type(), QTextLength::FixedLength);
        // There are 1440 twips to an inch, so at 96 dpi one pixel is 15 twips and a column is
        // about 126.67 pixels wide.
        EXPECT_NEAR(width.rawValue(), 1900.0 / 15.0, 1e-9);  // 1900 twips at 96 dpi
    }
}

// An echoed input grid keeps 1900 twips a column however narrow the pane
// (the apparatus series of 20 runs far off to the right); only a summary
// table is narrowed to what its texts need so that it fits.
TEST(PaneTables, OnlySummaryTablesAreNarrowedToFitThePane) {
    const Table wide(2, std::vector<std::string>(21, "2,5"));
    for (const bool summary : {false, true}) {
        RichEdit narrow;
        // The pane gets its size and is shown before the table goes in, so there is a real
        // viewport width to fit to. At fixed width the 21 columns need 2660 pixels, well over the
        // 1000 given here.
        narrow.resize(1000, 400);
        narrow.show();
        if (summary) {
            narrow.insertTableToFit(wide);
        } else {
            narrow.insertTable(wide);
        }
        narrow.endReport();
        double total = 0;
        int columns = 0;
        for (QTextFrame* frame : narrow.document()->rootFrame()->childFrames()) {
            if (auto* shown = qobject_cast<QTextTable*>(frame)) {
                for (const QTextLength& width : shown->format().columnWidthConstraints()) {
                    total += width.rawValue();
                    ++columns;
                }
            }
        }
        // Also proves that a table was found at all; without one the total would stay 0 and pass
        // the width check below.
        ASSERT_EQ(columns, 21) << "summary " << summary;
        if (summary) {
            EXPECT_LE(total, narrow.viewport()->width());
        } else {
            EXPECT_NEAR(total, 21 * 1900.0 / 15.0, 1e-6);
        }
    }
}

// Qt sets an empty block right after a table beside the table's last row;
// an empty report line after a table must still show as a blank line.
TEST_F(PaneTest, EmptyLineAfterATableShowsAsABlankLine) {
    // Lays the steps out in a pane of its own and returns the vertical position of the last line.
    // Events are processed so that the layout has taken in the report before it is measured.
    const auto topOfLastLine = [](const std::vector<Step>& steps) {
        RichEdit shown;
        shown.resize(705, 600);
        shown.show();
        run(shown, steps);
        QCoreApplication::processEvents();
        const QTextDocument& document = *shown.document();
        return document.documentLayout()->blockBoundingRect(document.lastBlock()).top();
    };
    // The two scripts differ only in the empty line, so the difference in position is the height
    // that line adds. If it sat beside the table's last row, the difference would be close to
    // zero.
    const qreal withBlank = topOfLastLine({line("t"), table(kSmall), line(""), line("next")});
    const qreal without = topOfLastLine({line("t"), table(kSmall), line("next")});
    EXPECT_GE(withBlank - without, 10);
}

TEST_F(PaneTest, TableTextTakesTheFormatOfItsPlaceholder) {
    run(pane, {line("title"), table(kSmall)});
    QTextTable* shown = onlyTable();
    ASSERT_NE(shown, nullptr);
    QTextCursor cursor = shown->cellAt(0, 1).firstCursorPosition();
    // charFormat() describes the character before the cursor, so the cursor first steps past one
    // character of the cell.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(cursor.charFormat().foreground().color(), Qt::black);
    EXPECT_EQ(cursor.charFormat().fontPointSize(), 10);
    EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList(), QStringList{"MS Sans Serif"});
    // The empty corner cell is as high as the others.
    EXPECT_EQ(shown->cellAt(0, 0).firstCursorPosition().blockCharFormat().fontPointSize(), 10);
}

TEST_F(PaneTest, PlaceholderLineTypedByTheUserTakesTheNextTable) {
    run(pane, {line("a"), line("b")});
    typeAt(endOfLine(0), "\n#table#");
    pane.insertTable(kSmall);
    // Two tables are expected from one call: insertTable() fills the placeholder the user typed
    // and still adds its own table at the end of the report.
    EXPECT_EQ(dump(pane.entries()), dump({line("a"), table(kSmall), line("b"), table(kSmall)}));
}

TEST_F(PaneTest, PlaceholderTypedInsideALineSplitsIt) {
    run(pane, {line("a"), line("b")});
    // The line becomes "a see #table# here". The table takes the place of the marker, and the text
    // on either side becomes a line of its own with its spaces kept, which makes five entries with
    // "b" and the table at the end.
    typeAt(endOfLine(0), " see #table# here");
    pane.insertTable(kOther);
    const std::vector<report::Entry> entries = pane.entries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].text, "a see ");
    EXPECT_EQ(entries[1].table, kOther);
    EXPECT_EQ(entries[2].text, " here");
    EXPECT_EQ(entries[3].text, "b");
    EXPECT_EQ(entries[4].table, kOther);
}

TEST_F(PaneTest, PlaceholderTypedKeyByKeyIsFound) {
    run(pane, {line("a")});
    // Pushes "a" down and leaves an empty first line for the placeholder to grow in.
    typeAt(0, "\n");
    for (const QChar key : QString("#table#")) {
        // Each key is a separate edit with the event loop run in between, so the placeholder never
        // arrives in one piece and has to be recognised once its last character is in.
        typeAt(pane.document()->firstBlock().length() - 1, QString(key));
    }
    pane.insertTable(kSmall);
    EXPECT_EQ(dump(pane.entries()), dump({table(kSmall), line("a"), table(kSmall)}));
}

TEST_F(PaneTest, PastedTextWithTwoPlaceholdersTakesTheTableTwice) {
    run(pane, {line("a")});
    typeAt(0, "#table#\nx\n#table#\n");
    // Both pasted markers are filled and the call's own table follows, so kOther appears three
    // times, with "x" and "a" between.
    pane.insertTable(kOther);
    EXPECT_EQ(dump(pane.entries()),
              dump({table(kOther), line("x"), table(kOther), line("a"), table(kOther)}));
}

TEST_F(PaneTest, PlaceholderTypedRightAfterAReportIsFound) {
    run(pane, {line("a")});
    pane.moveCursor(QTextCursor::End);
    // The keys go in without the event loop having run since the report, so typing meets output
    // that is still pending. Neither the new line nor the placeholder may get lost.
    pressKey(Qt::Key_Return, "\r");
    for (const QChar key : QString("#table#")) {
        pressKey(Qt::Key_unknown, QString(key));
    }
    pane.insertTable(kSmall);
    EXPECT_EQ(dump(pane.entries()), dump({line("a"), table(kSmall), table(kSmall)}));
}

TEST_F(PaneTest, BrokenPlaceholderIsLeftAlone) {
    run(pane, {line("a")});
    typeAt(endOfLine(0), "\n#table#");
    QTextCursor cursor = pane.textCursor();
    QCoreApplication::processEvents();
    cursor.setPosition(endOfLine(1));
    // Removes the closing "#", leaving "#table" on the second line. Whatever was noted when the
    // marker was complete must no longer apply, so that text stays and the table goes only to the
    // end.
    cursor.deletePreviousChar();
    pane.insertTable(kSmall);
    const std::vector<report::Entry> entries = pane.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].text, "#table");
    EXPECT_EQ(entries[2].table, kSmall);
}

TEST_F(PaneTest, ReplacedPlaceholdersAreNotReplacedAgain) {
    run(pane, {line("a"), table(kSmall), line("")});
    pane.insertTable(kOther);
    // The first table keeps its content. A marker left behind, or a remembered position still in
    // use, would put kOther in its place or beside it.
    EXPECT_EQ(dump(pane.entries()), dump({line("a"), table(kSmall), line(""), table(kOther)}));
}

TEST_F(PaneTest, ClearEmptiesThePaneAndTheNextLineIsTheFirst) {
    run(pane, {line("a"), table(kSmall), line("b", clRed)});
    pane.clear();
    EXPECT_TRUE(pane.entries().empty());
    EXPECT_TRUE(pane.toPlainText().isEmpty());
    run(pane, {line("c")});
    // "c" must be the first entry, with no empty line before it: clearing also has to reset
    // whatever tells the pane that a report line needs a new paragraph.
    EXPECT_EQ(dump(pane.entries()), dump({line("c")}));
}

TEST_F(PaneTest, EverythingDeletedByTheUserLeavesAnEmptyPane) {
    run(pane, {line(""), line("a")});
    pane.endReport();
    pane.selectAll();
    // The text goes through a cursor and not through clear(), so the pane has to notice for itself
    // that it is empty. Otherwise "b" would follow an empty line.
    pane.textCursor().removeSelectedText();
    run(pane, {line("b")});
    EXPECT_EQ(dump(pane.entries()), dump({line("b")}));
}

TEST_F(PaneTest, UserTextStaysAndTheReportFollowsIt) {
    typeAt(0, "note");
    run(pane, {line("a"), table(kSmall)});
    const std::vector<report::Entry> entries = pane.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "note");
    // "a" is an entry of its own, so a report starts a new line after the user's text instead of
    // being joined to "note".
    EXPECT_EQ(entries[1].text, "a");
    EXPECT_EQ(entries[2].table, kSmall);
}

// The view is told about a report once, when control returns to the event
// loop, not once per line: that is what keeps long reports fast.
TEST_F(PaneTest, AReportReachesTheViewAsOneChange) {
    int changes = 0;
    QObject::connect(pane.document(), &QTextDocument::contentsChange,
                     [&changes](int, int, int) { ++changes; });
    for (int i = 0; i < 50; ++i) {
        run(pane, {line("line"), table(kSmall)});
    }
    // A hundred report calls have run by now without a single change signal. One pass of the event
    // loop then delivers them together as one change.
    EXPECT_EQ(changes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    run(pane, {line("next report")});
    // Ending the report by hand delivers the change at once, without waiting for the event loop.
    pane.endReport();
    EXPECT_EQ(changes, 2);
}

int countLines(const std::vector<report::Entry>& entries, const std::string& text) {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const report::Entry& e) { return e.text == text; }));
}

// Qt's layout hangs on documents taller than about 2^23 pixels; a report that
// would pass the pane's limit is cut short, visibly, and the pane stays usable.
TEST_F(PaneTest, ReportBeyondTheHeightLimitIsCutWithARedLine) {
    pane.setHeightLimit(400);
    std::vector<Step> first(10, line("first"));
    run(pane, first);
    pane.endReport();
    // The first ten lines fit and are finished before this report starts. The table stands among
    // the second lines, so the running height has to count tables as well as text.
    std::vector<Step> second(40, line("second"));
    second.insert(second.begin() + 5, table(kSmall));
    run(pane, second);
    const std::vector<report::Entry> entries = pane.entries();
    EXPECT_EQ(countLines(entries, "first"), 10);
    EXPECT_GT(countLines(entries, "second"), 0);
    // Some of the second report must be shown and some dropped, and the cut line must appear once,
    // as the last entry, even though calls keep coming after the cut.
    EXPECT_LT(countLines(entries, "second"), 40);
    EXPECT_EQ(countLines(entries, RichEdit::kReportCutLine), 1);
    EXPECT_EQ(entries.back().text, RichEdit::kReportCutLine);
    EXPECT_EQ(entries.back().color, clRed);

    pane.clear();
    run(pane, first);
    // After clearing, neither the cut nor the height used so far may linger: the same ten lines
    // must fit again in full.
    EXPECT_EQ(dump(pane.entries()), dump(first));
}

TEST_F(PaneTest, TableThatWouldPassTheLimitIsNotStarted) {
    pane.setHeightLimit(300);
    run(pane, {line("a"), table(kWide), line("b")});
    // The table is left out whole instead of being shown in part, and the red line stands in its
    // place. "b" is dropped too, although a single line might still have fitted.
    EXPECT_EQ(dump(pane.entries()), dump({line("a"), line(RichEdit::kReportCutLine, clRed)}));
}

// What a report writes is no edit of the user's: undo never takes it back,
// and takes back only what was typed after it.
TEST_F(PaneTest, UndoNeverTakesBackAReport) {
    run(pane, {line("first")});
    pane.endReport();
    run(pane, {line("second"), table(kSmall), line("", clRed)});
    pane.endReport();
    // Checked after two reports with a table and an empty red line, so each kind of output has had
    // a chance to leave an undo step behind.
    EXPECT_FALSE(pane.document()->isUndoAvailable());
    pane.moveCursor(QTextCursor::End);
    pane.insertPlainText("typed");
    ASSERT_TRUE(pane.document()->isUndoAvailable());
    pane.undo();
    EXPECT_FALSE(pane.toPlainText().contains("typed"));
    // With the typed text gone there is nothing left to undo, so this second call must leave both
    // reports standing.
    pane.undo();
    EXPECT_TRUE(pane.toPlainText().contains("second"));
    EXPECT_TRUE(pane.toPlainText().startsWith("first"));
}

}  // namespace
