#pragma once

#include <QTableView>

#include "form/grid.h"

class GridModel;

// A classic string grid on a form::Grid: fixed label column and header row
// drawn as shaded cells with visible lines, in-place editing of the other
// cells, range selection, and optionally dragging a row by its label cell.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    StringGrid(form::Grid& grid, QWidget* parent);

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

signals:
    // The user dropped the row `from` at `to` (both grid rows).
    void rowMoved(int from, int to);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool isEditableCell(int row, int col) const;
    QModelIndex stepEditable(const QModelIndex& from, bool forward) const;
    int dropRowAt(int y) const;
    void applyColors();

    GridModel* model_;
    bool rowMoving_ = false;
    bool lightFixedCells_ = false;
    bool faceBackground_ = false;
    int dragFrom_ = -1;
    int dropRow_ = -1;
};
