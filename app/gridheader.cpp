/*
 * Paints header sections from row 0 or column 0 of the grid's model and turns mouse events on the
 * vertical header into row drags. The drag's state lives in the grid: a press may begin it, and
 * moves and the release go to the grid only while it reports a drag, otherwise to QHeaderView.
 */
#include "app/gridheader.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "app/stringgrid.h"

GridHeader::GridHeader(Qt::Orientation orientation, StringGrid* grid)
    : QHeaderView(orientation, grid), grid_(grid) {
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    // Lets a section be as narrow as one pixel instead of the style's own minimum.
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QRect GridHeader::sectionRect(int logicalIndex) const {
    // The viewport position already takes scrolling into account, so the rectangle can be painted
    // and compared with the event's as it is.
    const int position = sectionViewportPosition(logicalIndex);
    const int size = sectionSize(logicalIndex);
    return orientation() == Qt::Horizontal ? QRect(position, 0, size, viewport()->height())
                                           : QRect(0, position, viewport()->width(), size);
}

// Only the grid's own cells, on the grid's own background: no header
// chrome past the last section.
void GridHeader::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(),
                     grid_->viewport()->palette().brush(grid_->viewport()->backgroundRole()));
    for (int logical = 0; logical < count(); ++logical) {
        if (isSectionHidden(logical)) {
            continue;
        }
        const QRect rect = sectionRect(logical);
        if (rect.intersects(event->rect())) {
            paintSection(&painter, rect, logical);
        }
    }
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QAbstractItemModel* cells = grid_->model();
    // Section 3 shows the cell at row 0, column 3 in the horizontal header, and at row 3, column 0
    // in the vertical one.
    const QModelIndex index = orientation() == Qt::Horizontal ? cells->index(0, logicalIndex)
                                                              : cells->index(logicalIndex, 0);
    grid_->paintFixedCell(*painter, rect, index);
}

int GridHeader::gridY(const QMouseEvent* event) const {
    // The two viewports can have different origins, so the point goes through screen coordinates:
    // y 35 in a viewport whose top is at 100 is 135 on the screen, and 15 in a grid viewport that
    // starts at 120.
    const QPoint global = viewport()->mapToGlobal(event->position().toPoint());
    return grid_->viewport()->mapFromGlobal(global).y();
}

void GridHeader::mousePressEvent(QMouseEvent* event) {
    // beginRowDrag comes last because it may start a drag; the tests before it keep other buttons
    // and the horizontal header from doing so.
    if (orientation() == Qt::Vertical && event->button() == Qt::LeftButton &&
        grid_->beginRowDrag(gridY(event))) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event) {
    if (grid_->isDraggingRow()) {
        grid_->dragRowTo(gridY(event));
        event->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event) {
    if (grid_->isDraggingRow()) {
        grid_->dropRow(gridY(event));
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

// A header double click would otherwise size the section to its contents.
void GridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
