#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTest>

#include "app/gridmodel.h"
#include "tests/gui/windowfixture.h"

namespace {

class GridTest : public WindowTest {
protected:
    QPoint cellCenter(StringGrid* view, int col, int row) const {
        return view->visualRect(view->model()->index(row, col)).center();
    }

    // Presses on the label cell of `from`, drags and drops on row `to`.
    void dragRow(StringGrid* view, int from, int to) {
        QWidget* port = view->viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, cellCenter(view, 0, from));
        QTest::mouseMove(port, cellCenter(view, 0, (from + to) / 2));
        QTest::mouseMove(port, cellCenter(view, 0, to));
        QTest::mouseRelease(port, Qt::LeftButton, {}, cellCenter(view, 0, to));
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
    QTest::keyClicks(QApplication::focusWidget(), "50");
    EXPECT_EQ(window->model().StringGrid3.Cells(1, 1), "950");
}

TEST_F(GridTest, FixedCellsAreNotEditable) {
    for (const char* name : {"StringGrid1", "StringGrid6", "Apparatus", "Capacity"}) {
        auto* model = grid(name)->model();
        EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable) << name;
        EXPECT_FALSE(model->flags(model->index(1, 0)) & Qt::ItemIsEditable) << name;
        EXPECT_TRUE(model->flags(model->index(1, 1)) & Qt::ItemIsEditable) << name;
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
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), view);
}

TEST_F(GridTest, ArrowsAndHomeStopAtTheFixedCells) {
    StringGrid* view = grid("StringGrid4");
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 2));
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
    dragRow(grid("StringGrid1"), 1, 3);
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 3), "100");
    EXPECT_EQ(cell(grid("StringGrid1"), 0, 3), "Продукт 1");
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 1), "200");
    EXPECT_EQ(cell(grid("StringGrid1"), 0, 1), "Продукт 2");
    // The next change of the count relabels the rows in order.
    find<QSpinBox>("SpinEdit3")->setValue(4);
    EXPECT_EQ(cell(grid("StringGrid1"), 0, 3), "Продукт 3");
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 3), "100");
}

TEST_F(GridTest, DroppingAboveTheFirstProductLandsOnIt) {
    find<QSpinBox>("SpinEdit3")->setValue(2);
    window->model().StringGrid1.setCell(1, 2, "200");
    dragRow(grid("StringGrid1"), 2, 0);
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 1), "200");
    EXPECT_EQ(cell(grid("StringGrid1"), 0, 0), "");
}

TEST_F(GridTest, OnlyTheBatchGridMovesRows) {
    find<QSpinBox>("SpinEdit3")->setValue(2);
    window->model().StringGrid2.setCell(1, 1, "1100");
    dragRow(grid("StringGrid2"), 1, 2);
    EXPECT_EQ(cell(grid("StringGrid2"), 1, 1), "1100");
    EXPECT_EQ(cell(grid("StringGrid2"), 0, 2), "Продукт 2");
}

}  // namespace
