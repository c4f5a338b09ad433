/*
 * Presents a form::Grid to Qt's views without copying its cells: reads and writes go straight to
 * the grid, which must outlive the model. Only the row and column counts are held here, as the
 * views were last told them. After the grid is changed directly, reload must be called for the
 * views to notice.
 */
#include "app/gridmodel.h"

GridModel::GridModel(form::Grid& grid, QObject* parent)
    : QAbstractTableModel(parent),
      grid_(grid),
      shownRows_(grid.RowCount()),
      shownCols_(grid.ColCount()) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : shownRows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownCols_;
}

bool GridModel::isFixed(const QModelIndex& index) const {
    // With one fixed row and one fixed column, row 0, column 4 and row 3, column 0 are fixed,
    // while row 1, column 1 is not.
    return index.column() < grid_.FixedCols() || index.row() < grid_.FixedRows();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // The grid takes the column first, the reverse of Qt's order: row 2, column 5 is
            // Cells(5, 2).
            return QString::fromStdString(grid_.Cells(index.column(), index.row()));
        case Qt::BackgroundRole:
            return isFixed(index) ? QVariant(fixedBackground_) : QVariant();
        case Qt::ForegroundRole:
            return isFixed(index) ? QVariant(fixedText_) : QVariant();
        default:
            return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Fixed cells can't be changed through the model, only in the grid itself.
    if (!index.isValid() || role != Qt::EditRole || isFixed(index)) {
        return false;
    }
    grid_.setCell(index.column(), index.row(), value.toString().toStdString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (isFixed(index)) {
        // Enabled but neither selectable nor editable, so the selection passes labels by.
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return grid_.FixedRows() > 0 ? QString::fromStdString(grid_.Cells(section, 0)) : QVariant();
    }
    return grid_.FixedCols() > 0 ? QString::fromStdString(grid_.Cells(0, section)) : QVariant();
}

void GridModel::setFixedColors(const QBrush& background, const QBrush& text) {
    fixedBackground_ = background;
    fixedText_ = text;
    // An empty grid has no valid corner indexes to announce.
    if (shownRows_ > 0 && shownCols_ > 0) {
        emit dataChanged(index(0, 0), index(shownRows_ - 1, shownCols_ - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
    }
}

void GridModel::reload() {
    // A reset makes views drop their selection and current cell, so it is kept for a change of
    // size. The counts change between the begin and end calls, as Qt requires. At the same size,
    // say 3 by 4, the signal covers (0, 0) to (2, 3) and the selection stays.
    if (grid_.RowCount() != shownRows_ || grid_.ColCount() != shownCols_) {
        beginResetModel();
        shownRows_ = grid_.RowCount();
        shownCols_ = grid_.ColCount();
        endResetModel();
        return;
    }
    if (shownRows_ > 0 && shownCols_ > 0) {
        emit dataChanged(index(0, 0), index(shownRows_ - 1, shownCols_ - 1),
                         {Qt::DisplayRole, Qt::EditRole});
    }
}
