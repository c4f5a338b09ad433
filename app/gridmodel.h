#pragma once

#include <QAbstractTableModel>
#include <QBrush>

#include "form/grid.h"

// Shows a form::Grid to a table view: every cell up to the grid's counts,
// fixed ones included. Edits go straight into the grid, so the form model
// stays the one place the inputs live.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(form::Grid& grid, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Column headers are the texts of row 0 (where it is fixed), row headers
    // those of column 0, so screen readers name the cells.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    bool isFixed(const QModelIndex& index) const;
    form::Grid& grid() { return grid_; }

    // Colours of the fixed cells (labels and headers).
    void setFixedColors(const QBrush& background, const QBrush& text);

    // Brings the view in line after the grid changed behind its back: a new
    // shape resets the model, otherwise only the texts are announced.
    void reload();

private:
    form::Grid& grid_;
    int shownRows_;
    int shownCols_;
    QBrush fixedBackground_;
    QBrush fixedText_;
};
