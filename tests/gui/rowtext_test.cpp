// The report's plain clipboard text: a table's row on one line.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

#include "app/richedit.h"
#include "app/rowtext.h"
#include "windowfixture.h"

namespace {

// "Итог" above a table of two rows and three columns, a cell of two
// paragraphs, and "Конец" below.
class RowTextTest : public ::testing::Test {
protected:
    // Inserting the table moves `at` into its first cell, so the cursor has to go to the
    // document's end before "Конец" is typed, or that word would land inside the table.
    void SetUp() override {
        QTextCursor at(&document);
        at.insertText(QStringLiteral("Итог"));
        QTextTable* table = at.insertTable(2, 3);
        const char* texts[2][3] = {{"Аппарат", "Объем, м3", "Число"}, {"Р-1", "6,3", "2"}};
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
                cell.insertText(QString::fromUtf8(texts[row][column]));
            }
        }
        // A new block in the cell of "Р-1" gives it a second paragraph. The expected row joins the
        // two with a space, "Р-1 основной", because a line break there would split the row.
        QTextCursor twoLines = table->cellAt(1, 0).lastCursorPosition();
        twoLines.insertBlock();
        twoLines.insertText(QStringLiteral("основной"));
        at.movePosition(QTextCursor::End);
        at.insertText(QStringLiteral("Конец"));
        table_ = table;
    }

    QTextDocument document;
    QTextTable* table_ = nullptr;
};

TEST_F(RowTextTest, AWholeSelectionPutsEachRowOnOneLine) {
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    EXPECT_EQ(rowsText(all),
              QStringLiteral("Итог\nАппарат\tОбъем, м3\tЧисло\nР-1 основной\t6,3\t2\nКонец"));
}

TEST_F(RowTextTest, PartOfALineAndARectangleOfCellsKeepTheirShape) {
    QTextCursor part(&document);
    // Positions lie between characters, so 1 to 3 in "Итог" covers "то", without a line break
    // added.
    part.setPosition(1);
    part.setPosition(3, QTextCursor::KeepAnchor);
    EXPECT_EQ(rowsText(part), QStringLiteral("то"));

    // Anchor and position in different cells of one table select a rectangle, here rows 0 and 1 of
    // columns 1 and 2. "Р-1 основной" lies between the two positions in the text, yet must not
    // appear in the result.
    QTextCursor cells = table_->cellAt(0, 1).firstCursorPosition();
    cells.setPosition(table_->cellAt(1, 2).lastCursorPosition().position(),
                      QTextCursor::KeepAnchor);
    ASSERT_TRUE(cells.hasComplexSelection());
    EXPECT_EQ(rowsText(cells), QStringLiteral("Объем, м3\tЧисло\n6,3\t2"));
    // A cursor without a selection gives an empty text.
    EXPECT_EQ(rowsText(QTextCursor(&document)), QString());
}

// Copied from the pane, a calculated report keeps its rich text for word
// processors and gives a spreadsheet rows of tab-separated cells.
TEST_F(WindowTest, TheReportCopiesTableRowsAsTabSeparatedLines) {
    window->openProject(example("demo.ini"));
    window->РасчитатьClick();
    auto* pane = find<RichEdit>("RichEdit1");
    pane->selectAll();
    pane->copy();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->hasHtml());
    const QStringList lines = copied->text().split(QLatin1Char('\n'));
    // Two tabs mean at least three cells, so headings and plain sentences don't count as table
    // rows.
    const auto tabbed = std::count_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.count(QLatin1Char('\t')) >= 2;
    });
    EXPECT_GE(tabbed, 3) << copied->text().toStdString();
}

}  // namespace
