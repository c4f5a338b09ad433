#pragma once

#include <QTableView>
#include <QTimer>

#include "form/blockedit.h"
#include "form/grid.h"

class GridModel;
class QPainter;

// A classic string grid on a form::Grid: the fixed label column and header
// row stay in place while the data cells scroll, drawn as shaded cells with
// visible lines; in-place editing of the other cells, range selection, and
// optionally dragging a row by its label cell. Cells keep the grid's
// (column, row) addressing in the model, fixed ones included.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    StringGrid(form::Grid& grid, QWidget* parent);
    using QTableView::edit;

    // Sizes in pixels of the cell itself; the grid line comes on top.
    void setDefaultColWidth(int width);
    void setDefaultRowHeight(int height);
    // Fills the empty area and the data cells in the window colour instead
    // of the text-field colour.
    void setFaceColoredBackground(bool on);
    // Fixed cells in the light 3-D colour instead of the button face.
    void setLightFixedCells(bool on);
    void setRowMoving(bool on) { rowMoving_ = on; }

    // Shows the grid's current shape and texts.
    void reload();
    GridModel* gridModel() const { return model_; }

    // Makes (col, row) the current cell and scrolls it into view, also when
    // the grid is shown only later.
    void showCell(int col, int row);

    // Draws fixed cell `index` into `rect` (its grid line included) as the
    // data cells are drawn: used by the fixed row and column.
    void paintFixedCell(QPainter& painter, const QRect& rect, const QModelIndex& index) const;

    // Commits and closes an open cell editor, as a click elsewhere would.
    void finishEditing();
    // The selected cells as one rectangle (the current cell without a
    // selection); false when there is neither.
    bool selectedRange(form::CellRange& range) const;

    // Row dragging by a label cell; heights are in viewport coordinates.
    // Near the top or bottom edge the rows scroll under the dragged one.
    bool beginRowDrag(int y);
    void dragRowTo(int y);
    void dropRow(int y);
    bool isDraggingRow() const { return dragFrom_ >= 0; }

signals:
    // The user dropped the row `from` at `to` (both grid rows).
    void rowMoved(int from, int to);
    // A cell editor closed; what it typed is in the model.
    void cellEdited();
    // Delete or Backspace on selected cells.
    void clearRequested(const form::CellRange& range);
    // Ctrl+V: the clipboard's text, to be pasted from (col, row).
    void pasteRequested(int col, int row, const QString& text);
    // Ctrl+X on selected cells.
    void cutRequested(const form::CellRange& range);

public:
    // Puts the selected cells on the clipboard as tab-separated text.
    void copySelection() const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isEditableCell(int row, int col) const;
    // Spreadsheet keys on selected cells; true when `event` was one.
    bool handleBlockKey(QKeyEvent* event);
    void moveAfterEdit(QAbstractItemDelegate::EndEditHint hint);
    QModelIndex stepEditable(const QModelIndex& from, bool forward) const;
    int dropRowAt(int y) const;
    void applyColors();
    // Row 0 and column 0 live in the fixed header and label column, not
    // among the scrolling cells.
    void applyFixedCells();
    // -1, 0 or 1: whether a drag at height y scrolls up, not, or down.
    int edgeScrollAt(int y) const;
    void scrollWhileDragging();

    GridModel* model_;
    bool rowMoving_ = false;
    bool lightFixedCells_ = false;
    bool faceBackground_ = false;
    int dragFrom_ = -1;
    int dropRow_ = -1;
    int dragY_ = 0;
    // A cell shown while the grid's page was hidden is scrolled to again
    // once the grid has its real size.
    bool scrollOnShow_ = false;
    QTimer dragScroll_;
};
