#include "app/stringgrid.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/gridmodel.h"

namespace {

// The in-place editor writes every keystroke into the cell, so a command
// started while a cell is being edited sees what is typed.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        auto* self = const_cast<CellDelegate*>(this);
        connect(editor, &QLineEdit::textEdited, self,
                [self, editor] { emit self->commitData(editor); });
        return editor;
    }
};

}  // namespace

StringGrid::StringGrid(form::Grid& grid, QWidget* parent)
    : QTableView(parent), model_(new GridModel(grid, this)) {
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab walks the editable cells and leaves the grid after the last one.
    setTabKeyNavigation(true);
    setDefaultColWidth(64);
    setDefaultRowHeight(24);
    applyColors();
}

void StringGrid::setDefaultColWidth(int width) {
    horizontalHeader()->setDefaultSectionSize(width + 1);
}

void StringGrid::setDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height + 1);
}

void StringGrid::setFaceColoredBackground(bool on) {
    faceBackground_ = on;
    applyColors();
}

void StringGrid::setLightFixedCells(bool on) {
    lightFixedCells_ = on;
    applyColors();
}

void StringGrid::applyColors() {
    const QPalette& pal = palette();
    model_->setFixedColors(pal.brush(lightFixedCells_ ? QPalette::Midlight : QPalette::Button),
                           pal.brush(QPalette::ButtonText));
    viewport()->setBackgroundRole(faceBackground_ ? QPalette::Window : QPalette::Base);
}

void StringGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        applyColors();
    }
}

void StringGrid::reload() {
    dragFrom_ = -1;
    dropRow_ = -1;
    model_->reload();
}

bool StringGrid::isEditableCell(int row, int col) const {
    return !model_->isFixed(model_->index(row, col));
}

// The next (or previous) editable cell in reading order, or an invalid
// index past the last one so that focus can move on.
QModelIndex StringGrid::stepEditable(const QModelIndex& from, bool forward) const {
    const int rows = model_->rowCount();
    const int cols = model_->columnCount();
    const int total = rows * cols;
    int pos = from.isValid() ? from.row() * cols + from.column() : (forward ? -1 : total);
    for (pos += forward ? 1 : -1; pos >= 0 && pos < total; pos += forward ? 1 : -1) {
        if (isEditableCell(pos / cols, pos % cols)) {
            return model_->index(pos / cols, pos % cols);
        }
    }
    return {};
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveNext || action == MovePrevious) {
        return stepEditable(currentIndex(), action == MoveNext);
    }
    // Arrows, Home, End and the page keys stop at the fixed cells.
    const QModelIndex moved = QTableView::moveCursor(action, modifiers);
    if (!moved.isValid()) {
        return moved;
    }
    const form::Grid& grid = model_->grid();
    const int row = std::max(moved.row(), grid.FixedRows());
    const int col = std::max(moved.column(), grid.FixedCols());
    if (row >= model_->rowCount() || col >= model_->columnCount()) {
        return {};
    }
    return model_->index(row, col);
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool onLabel =
        index.isValid() && index.column() == 0 && index.row() >= model_->grid().FixedRows();
    if (rowMoving_ && onLabel && event->button() == Qt::LeftButton) {
        dragFrom_ = index.row();
        dropRow_ = dragFrom_;
        viewport()->setCursor(Qt::SizeVerCursor);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

// Where a row dropped at viewport height y lands: never among the fixed
// rows, and below the last row means the last row.
int StringGrid::dropRowAt(int y) const {
    const int rows = model_->rowCount();
    const int firstMovable = model_->grid().FixedRows();
    int row = rowAt(y);
    if (row < 0) {
        row = y < 0 ? firstMovable : rows - 1;
    }
    return std::max(row, firstMovable);
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (dragFrom_ < 0) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    dropRow_ = dropRowAt(event->position().toPoint().y());
    viewport()->update();
    event->accept();
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (dragFrom_ < 0) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    const int from = dragFrom_;
    const int to = dropRowAt(event->position().toPoint().y());
    dragFrom_ = -1;
    dropRow_ = -1;
    viewport()->unsetCursor();
    viewport()->update();
    event->accept();
    if (from != to) {
        emit rowMoved(from, to);
    }
}

// While a row is dragged, a bar marks the row it would land on.
void StringGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (dragFrom_ < 0 || dropRow_ < 0 || dropRow_ == dragFrom_) {
        return;
    }
    const int top = rowViewportPosition(dropRow_);
    const int y = dropRow_ > dragFrom_ ? top + rowHeight(dropRow_) - 2 : top;
    QPainter painter(viewport());
    painter.fillRect(QRect(0, y, viewport()->width(), 2), palette().brush(QPalette::Highlight));
}
