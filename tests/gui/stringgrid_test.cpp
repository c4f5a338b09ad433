/*
 * Drives the string grids of the main window with keys and mouse, then checks the result in the
 * view, in the form's model behind it, or in both. Typed text must reach the model, fixed cells
 * must refuse edits, and dragging a label must move a row where the grid allows it. The painting
 * test compares pictures of a grid before and after its texts are blanked. Form grids are
 * addressed by column and then row, while Qt's indexes take the row first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include "app/gridmodel.h"
#include "tests/gui/windowfixture.h"

namespace {

class GridTest : public WindowTest {
protected:
    // The middle of row `row`'s label, in the label column; the header row
    // stands above the first data row.
    static QPoint labelCenter(StringGrid* view, int row) {
        const int x = view->verticalHeader()->width() / 2;
        // Row 0 gets a negative y, half the header's height above the label viewport. A header 24
        // pixels high gives -12.
        if (row == 0) {
            return {x, -view->horizontalHeader()->height() / 2};
        }
        // The row's position is relative to the viewport, so the point stays right after
        // scrolling.
        return {x, view->rowViewportPosition(row) + view->rowHeight(row) / 2};
    }

    // Presses on the label cell of `from`, drags and drops on row `to`.
    void dragRow(StringGrid* view, int from, int to) {
        QWidget* labels = view->verticalHeader()->viewport();
        QTest::mousePress(labels, Qt::LeftButton, {}, labelCenter(view, from));
        // The drag passes a label on its way: from row 1 to 3 it crosses row 2. Between neighbours
        // the division rounds down, so 1 to 2 first moves within row 1.
        QTest::mouseMove(labels, labelCenter(view, (from + to) / 2));
        QTest::mouseMove(labels, labelCenter(view, to));
        QTest::mouseRelease(labels, Qt::LeftButton, {}, labelCenter(view, to));
    }

    // Shows the page that holds `widget`.
    void showPageOf(QWidget* widget) {
        for (int i = 0; i < pages()->count(); ++i) {
            // This holds for a widget nested at any depth in the page.
            if (pages()->widget(i)->isAncestorOf(widget)) {
                pages()->setCurrentIndex(i);
            }
        }
        // Pending layout and show events are handled here, so callers can measure the page at
        // once.
        QCoreApplication::processEvents();
    }

    // Both images must cover `region`, whose right and bottom edges are included. An empty region
    // gives false.
    static bool differ(const QImage& a, const QImage& b, const QRect& region) {
        for (int y = region.top(); y <= region.bottom(); ++y) {
            for (int x = region.left(); x <= region.right(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(GridTest, TypingIntoACellWritesTheModel) {
    typeIntoCell(grid("StringGrid2"), 1, 1, "1100,5");
    EXPECT_EQ(window->model().StringGrid2.Cells(1, 1), "1100,5");
    EXPECT_EQ(cell(grid("StringGrid2"), 1, 1), "1100,5");
}

TEST_F(GridTest, AnOpenEditorIsAlreadyInTheModel) {
    StringGrid* view = grid("StringGrid3");
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 1));
    QTest::keyClicks(view, "9");
    // The first key opened the editor, which now has the focus and takes the remaining digits. No
    // Enter follows, so "950" can reach the model only while the editor is still open.
    QTest::keyClicks(QApplication::focusWidget(), "50");
    EXPECT_EQ(window->model().StringGrid3.Cells(1, 1), "950");
}

TEST_F(GridTest, FixedCellsAreNotEditable) {
    for (const char* name : {"StringGrid1", "StringGrid6", "Apparatus", "Capacity"}) {
        auto* model = grid(name)->model();
        EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable) << name;
        EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsEditable) << name;
        EXPECT_TRUE(model->flags(model->index(1, 1)) & Qt::ItemIsEditable) << name;
        // Writing past the flags must fail as well, since `setData` can be called without an
        // editor.
        EXPECT_FALSE(model->setData(model->index(1, 0), "x", Qt::EditRole)) << name;
    }
    // The series grids have no fixed row: their first row holds data.
    auto* apparatus = grid("Apparatus")->model();
    EXPECT_TRUE(apparatus->flags(apparatus->index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(GridTest, TabWalksTheEditableCellsAndThenLeavesTheGrid) {
    StringGrid* view = grid("StringGrid6");
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 1));
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 2));
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 3));
    // Column 3 is the last editable cell here, so this Tab must hand the focus to another widget
    // rather than wrap around.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), view);
}

TEST_F(GridTest, ArrowsAndHomeStopAtTheFixedCells) {
    StringGrid* view = grid("StringGrid4");
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 2));
    // Left goes from column 2 to column 1. Up would then enter the fixed row, so the current cell
    // stays at (1, 1).
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 1));
    view->setCurrentIndex(view->model()->index(1, 3));
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 1));
}

TEST_F(GridTest, ColumnWidthsAndRowHeightsFollowTheLayout) {
    struct Size {
        const char* grid;
        int colWidth;
        int rowHeight;
    };
    // Sizes include the one-pixel grid line.
    const Size sizes[] = {
        {"StringGrid1", 91, 25},   {"StringGrid2", 96, 25},  {"StringGrid4", 81, 25},
        {"StringGrid6", 121, 25},  {"StringGrid12", 76, 25}, {"StringGrid13", 66, 25},
        {"StringGrid14", 146, 25}, {"Capacity", 65, 25},     {"Apparatus", 61, 31}};
    for (const Size& size : sizes) {
        EXPECT_EQ(grid(size.grid)->columnWidth(1), size.colWidth) << size.grid;
        EXPECT_EQ(grid(size.grid)->rowHeight(1), size.rowHeight) << size.grid;
    }
}

TEST_F(GridTest, DraggingALabelCellMovesTheWholeRow) {
    find<QSpinBox>("SpinEdit3")->setValue(3);
    form::Grid& batch = window->model().StringGrid1;
    batch.setCell(1, 1, "100");
    batch.setCell(1, 2, "200");
    batch.setCell(1, 3, "300");
    // Moving row 1 to row 3 shifts the others up: 100, 200, 300 becomes 200, 300, 100, and each
    // label travels with its value.
    dragRow(grid("StringGrid1"), 1, 3);
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 3), "100");
    EXPECT_EQ(cell(grid("StringGrid1"), 0, 3), "Продукт 1");
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 1), "200");
    EXPECT_EQ(cell(grid("StringGrid1"), 0, 1), "Продукт 2");
    // The next change of the count relabels the rows in order.
    find<QSpinBox>("SpinEdit3")->setValue(4);
    // Only the labels are renewed; the value 100 stays in row 3, where the drag put it.
    EXPECT_EQ(cell(grid("StringGrid1"), 0, 3), "Продукт 3");
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 3), "100");
}

TEST_F(GridTest, DroppingAboveTheFirstProductLandsOnIt) {
    find<QSpinBox>("SpinEdit3")->setValue(2);
    window->model().StringGrid1.setCell(1, 2, "200");
    // Target 0 is a point on the header, above the first product, and the drop must be held to row
    // 1.
    dragRow(grid("StringGrid1"), 2, 0);
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 1), "200");
    // The corner cell stays empty, which shows that no label was moved into the fixed row.
    EXPECT_EQ(cell(grid("StringGrid1"), 0, 0), "");
}

TEST_F(GridTest, OnlyTheBatchGridMovesRows) {
    find<QSpinBox>("SpinEdit3")->setValue(2);
    window->model().StringGrid2.setCell(1, 1, "1100");
    dragRow(grid("StringGrid2"), 1, 2);
    EXPECT_EQ(cell(grid("StringGrid2"), 1, 1), "1100");
    EXPECT_EQ(cell(grid("StringGrid2"), 0, 2), "Продукт 2");
}

// The header above the last column and the label left of the last row are
// painted in view: blanking their texts changes the pixels there.
TEST_F(GridTest, HeadersAndLabelsStayInViewAtTheLastRowAndColumn) {
    find<QSpinBox>("SpinEdit3")->setValue(50);
    find<QSpinBox>("SpinEdit1")->setValue(20);
    find<QSpinBox>("SpinEdit2")->setValue(20);
    for (const char* name : {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4",
                             "StringGrid5", "StringGrid6", "StringGrid11", "StringGrid12",
                             "StringGrid13", "StringGrid14", "Capacity", "Apparatus"}) {
        StringGrid* view = grid(name);
        // This is a reference to the grid behind the view, so the blanking below changes the data
        // that the view paints.
        form::Grid& cells = view->gridModel()->grid();
        const int lastRow = cells.RowCount() - 1;
        const int lastCol = cells.ColCount() - 1;
        showPageOf(view);
        view->scrollTo(view->model()->index(lastRow, lastCol));
        QCoreApplication::processEvents();
        const QWidget* port = view->viewport();
        // `visualRect` is relative to the viewport, while `grab` pictures the whole view with its
        // headers. Adding the viewport's position puts the cell into the picture's coordinates.
        const QRect last =
            view->visualRect(view->model()->index(lastRow, lastCol)).translated(port->pos());
        ASSERT_TRUE(port->geometry().contains(last)) << name;
        const QImage shown = view->grab().toImage();
        // Without a fixed row, row 0 holds data and there is no header text to blank, so only the
        // label is checked.
        if (cells.FixedRows() > 0) {
            cells.setCell(lastCol, 0, "");
        }
        cells.setCell(0, lastRow, "");
        view->reload();
        const QImage blank = view->grab().toImage();
        if (cells.FixedRows() > 0) {
            // The strip runs from the view's top edge down to the viewport, as wide as the last
            // column.
            const QRect header(last.left(), 0, last.width(), port->y());
            EXPECT_TRUE(differ(shown, blank, header)) << name << ": header of the last column";
        }
        const QRect label(0, last.top(), port->x(), last.height());
        EXPECT_TRUE(differ(shown, blank, label)) << name << ": label of the last row";
    }
}

TEST_F(GridTest, RowDraggedToTheBottomEdgeScrollsTheGrid) {
    find<QSpinBox>("SpinEdit3")->setValue(20);
    StringGrid* view = grid("StringGrid1");
    window->model().StringGrid1.setCell(1, 1, "100");
    QCoreApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    QWidget* labels = view->verticalHeader()->viewport();
    // Two pixels above the viewport's lower edge, still inside it, so that a row can be found
    // under the pointer.
    const QPoint bottom(labels->width() / 2, view->viewport()->height() - 2);
    QTest::mousePress(labels, Qt::LeftButton, {}, labelCenter(view, 1));
    QTest::mouseMove(labels, bottom);
    EXPECT_GT(bar->value(), 0);
    // Held at the edge, the rows go on scrolling.
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() >= 3; }, 5000));
    // The row under the pointer depends on how far the grid has scrolled, so it is read after the
    // wait and just before the drop.
    const int target = view->rowAt(bottom.y());
    QTest::mouseRelease(labels, Qt::LeftButton, {}, bottom);
    EXPECT_GT(target, 5);
    EXPECT_EQ(window->model().StringGrid1.Cells(1, target), "100");
    EXPECT_EQ(window->model().StringGrid1.Cells(0, target), "Продукт 1");
}

}  // namespace
