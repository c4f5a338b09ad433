#pragma once

#include <QHeaderView>

class StringGrid;

// The fixed row (horizontal) or the fixed column (vertical) of a string
// grid. It stays in place while the data cells scroll and draws each of its
// sections as the grid's own shaded cell of row 0 or column 0. Pressing a
// label of the vertical one starts a row drag where the grid allows it.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    GridHeader(Qt::Orientation orientation, StringGrid* grid);

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The event's height in the grid's viewport, where the rows are.
    int gridY(const QMouseEvent* event) const;
    QRect sectionRect(int logicalIndex) const;

    StringGrid* grid_;
};
