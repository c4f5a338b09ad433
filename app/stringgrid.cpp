#include "app/stringgrid.h"

#include <algorithm>

#include <QAbstractButton>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "app/gridheader.h"
#include "app/gridmodel.h"

namespace {

// The in-place editor writes every keystroke into the cell, so a command
// started while a cell is being edited sees what is typed. It remembers the
// text it started from, for Esc.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setProperty(kOriginalText, index.data(Qt::EditRole));
        editor->setProperty(kEditedRow, index.row());
        editor->setProperty(kEditedColumn, index.column());
        auto* self = const_cast<CellDelegate*>(this);
        connect(editor, &QLineEdit::textEdited, self,
                [self, editor] { emit self->commitData(editor); });
        return editor;
    }

    static constexpr const char* kOriginalText = "kalmenoOriginalText";
    static constexpr const char* kEditedRow = "kalmenoEditedRow";
    static constexpr const char* kEditedColumn = "kalmenoEditedColumn";
};

}  // namespace

StringGrid::StringGrid(form::Grid& grid, QWidget* parent)
    : QTableView(parent), model_(new GridModel(grid, this)) {
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(model_);
    connect(model_, &QAbstractItemModel::modelReset, this, &StringGrid::applyFixedCells);
    // Relabelled or dragged rows change fixed texts without a new shape.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        horizontalHeader()->viewport()->update();
        verticalHeader()->viewport()->update();
    });
    setItemDelegate(new CellDelegate(this));
    setCornerButtonEnabled(false);
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        corner->installEventFilter(this);
    }
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click only selects, as in a spreadsheet: a click on the selected
    // cell used to open the editor after a delay, and keys typed meanwhile
    // went to the wrong place.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Tab walks the editable cells and leaves the grid after the last one.
    setTabKeyNavigation(true);
    setDefaultColWidth(64);
    setDefaultRowHeight(24);
    applyFixedCells();
    applyColors();
    dragScroll_.setInterval(60);
    connect(&dragScroll_, &QTimer::timeout, this, &StringGrid::scrollWhileDragging);
}

// The label column is as wide as a column, the header row as high as a row.
void StringGrid::setDefaultColWidth(int width) {
    horizontalHeader()->setDefaultSectionSize(width + 1);
    verticalHeader()->setFixedWidth(width + 1);
    updateGeometries();
}

void StringGrid::setDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height + 1);
    horizontalHeader()->setFixedHeight(height + 1);
    updateGeometries();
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
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

void StringGrid::applyFixedCells() {
    const form::Grid& grid = model_->grid();
    const bool headerRow = grid.FixedRows() > 0;
    const bool labelColumn = grid.FixedCols() > 0;
    horizontalHeader()->setVisible(headerRow);
    verticalHeader()->setVisible(labelColumn);
    if (model_->rowCount() > 0) {
        setRowHidden(0, headerRow);
    }
    if (model_->columnCount() > 0) {
        setColumnHidden(0, labelColumn);
    }
}

void StringGrid::paintFixedCell(QPainter& painter, const QRect& rect,
                                const QModelIndex& index) const {
    if (!index.isValid()) {
        return;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = rect.adjusted(0, 0, -1, -1);
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    itemDelegate()->paint(&painter, option, index);
    const auto line =
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this));
    painter.save();
    painter.setPen(QColor::fromRgba(line));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.restore();
}

// The corner above the labels is the fixed cell (0, 0).
bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* corner = qobject_cast<QWidget*>(watched);
    if (corner && event->type() == QEvent::Paint && corner->parent() == this) {
        QPainter painter(corner);
        paintFixedCell(painter, corner->rect(), model_->index(0, 0));
        return true;
    }
    return QTableView::eventFilter(watched, event);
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
    dragScroll_.stop();
    model_->reload();
    applyFixedCells();
}

void StringGrid::showCell(int col, int row) {
    const QModelIndex index = model_->index(row, col);
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
        scrollOnShow_ = !isVisible();
    }
}

void StringGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (scrollOnShow_) {
        scrollOnShow_ = false;
        scrollTo(currentIndex());
    }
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

bool StringGrid::beginRowDrag(int y) {
    const int row = rowAt(y);
    if (!rowMoving_ || row < model_->grid().FixedRows()) {
        return false;
    }
    dragFrom_ = row;
    dropRow_ = row;
    dragY_ = y;
    verticalHeader()->viewport()->setCursor(Qt::SizeVerCursor);
    return true;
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

int StringGrid::edgeScrollAt(int y) const {
    const int edge = std::max(verticalHeader()->defaultSectionSize() / 2, 6);
    if (y < edge) {
        return -1;
    }
    return y >= viewport()->height() - edge ? 1 : 0;
}

// The first step comes at once; holding the row at the edge goes on
// scrolling.
void StringGrid::dragRowTo(int y) {
    dragY_ = y;
    if (edgeScrollAt(y) == 0) {
        dragScroll_.stop();
    } else if (!dragScroll_.isActive()) {
        scrollWhileDragging();
        dragScroll_.start();
    }
    dropRow_ = dropRowAt(y);
    viewport()->update();
}

void StringGrid::scrollWhileDragging() {
    const int direction = isDraggingRow() ? edgeScrollAt(dragY_) : 0;
    if (direction == 0) {
        dragScroll_.stop();
        return;
    }
    verticalScrollBar()->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
    dropRow_ = dropRowAt(dragY_);
    viewport()->update();
}

void StringGrid::dropRow(int y) {
    const int from = dragFrom_;
    const int to = dropRowAt(y);
    dragFrom_ = -1;
    dropRow_ = -1;
    dragScroll_.stop();
    verticalHeader()->viewport()->unsetCursor();
    viewport()->update();
    if (from >= 0 && from != to) {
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

// Typing on a cell replaces its text (the editor starts with it selected);
// F2 and a double-click edit it with the caret at its end.
bool StringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && (trigger == EditKeyPressed || trigger == DoubleClicked)) {
        if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(index))) {
            editor->deselect();
            editor->end(false);
        }
    }
    return opened;
}

// Esc puts back the text from before the edit; Enter moves down, Tab and
// Shift+Tab across, without opening the next editor.
void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const QModelIndex edited = model_->index(editor->property(CellDelegate::kEditedRow).toInt(),
                                             editor->property(CellDelegate::kEditedColumn).toInt());
    if (indexWidget(edited) != editor) {
        return;  // closed already, as by a click on another cell before Enter came through
    }
    // A click on another row closes the editor too; then the click chose
    // where to go.
    const bool stillCurrent = currentIndex() == edited;
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        model_->setData(edited, editor->property(CellDelegate::kOriginalText), Qt::EditRole);
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (stillCurrent) {
        moveAfterEdit(hint);
    }
    emit cellEdited();
}

void StringGrid::moveAfterEdit(QAbstractItemDelegate::EndEditHint hint) {
    QModelIndex next;
    switch (hint) {
        case QAbstractItemDelegate::SubmitModelCache:
            next = moveCursor(MoveDown, Qt::NoModifier);
            break;
        case QAbstractItemDelegate::EditNextItem:
            next = moveCursor(MoveNext, Qt::NoModifier);
            break;
        case QAbstractItemDelegate::EditPreviousItem:
            next = moveCursor(MovePrevious, Qt::NoModifier);
            break;
        default:
            return;
    }
    if (next.isValid()) {
        setCurrentIndex(next);
    } else if (hint != QAbstractItemDelegate::SubmitModelCache) {
        // Past the last (or first) editable cell Tab leaves the grid.
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
    }
}

void StringGrid::finishEditing() {
    if (state() != EditingState) {
        return;
    }
    for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool StringGrid::selectedRange(form::CellRange& range) const {
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) {
            return false;
        }
        range = {current.column(), current.row(), current.column(), current.row()};
        return true;
    }
    range = {cells.front().column(), cells.front().row(), cells.front().column(),
             cells.front().row()};
    for (const QModelIndex& cell : cells) {
        range.left = std::min(range.left, cell.column());
        range.top = std::min(range.top, cell.row());
        range.right = std::max(range.right, cell.column());
        range.bottom = std::max(range.bottom, cell.row());
    }
    return true;
}

void StringGrid::copySelection() const {
    form::CellRange range;
    if (selectedRange(range)) {
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(form::copyBlock(model_->grid(), range)));
    }
}

bool StringGrid::handleBlockKey(QKeyEvent* event) {
    form::CellRange range;
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (selectedRange(range)) {
            emit cutRequested(range);
        }
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (selectedRange(range)) {
            emit pasteRequested(range.left, range.top, QGuiApplication::clipboard()->text());
        }
        return true;
    }
    const bool clearKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (clearKey && event->modifiers() == Qt::NoModifier) {
        if (selectedRange(range)) {
            emit clearRequested(range);
        }
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        const QModelIndex next = moveCursor(MoveDown, Qt::NoModifier);
        if (next.isValid()) {
            setCurrentIndex(next);
        }
        return true;
    }
    return false;
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (state() != EditingState && handleBlockKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
