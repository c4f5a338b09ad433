/*
 * Holds the input state and keeps its parts in step with the three counts. A setter clamps its
 * value and, on a real change, runs the handler that resizes the grids of that count; the product
 * handler also relabels rows and fits the heating and cooling lists. Lowering a count hides
 * entries instead of erasing them, and the clear methods empty them for good. sameProject
 * therefore compares hidden rows too, as they would return with a higher count.
 */
#include "form/form.h"

#include <algorithm>
#include <string>

namespace form {

namespace {

// Shapes as laid out, before FormCreate adjusts them: product grids show one
// product row; the two series grids follow the spin edits' layout values
// (the initial values of spinEdit1_ and spinEdit2_).
Grid productGrid(int colCount) {
    return Grid(colCount, 2, 1, 1);
}

constexpr int kLayoutApparatusCount = 9;
constexpr int kLayoutTankCount = 8;

}  // namespace

// The layout counts must match the initial spin values, since FormCreate relies on 9 and 8
// differing from 2 to run the handlers that shrink both series.
Form::Form(char decimalSeparator)
    : StringGrid1(productGrid(2)),
      StringGrid2(productGrid(2)),
      StringGrid3(productGrid(2)),
      StringGrid4(productGrid(4)),
      StringGrid5(productGrid(3)),
      StringGrid6(4, 2, 1, 1),
      StringGrid11(productGrid(2)),
      StringGrid12(productGrid(2)),
      StringGrid13(productGrid(3)),
      StringGrid14(productGrid(4)),
      Capacity(1 + kLayoutTankCount, 3, 1, 0),
      Apparatus(1 + kLayoutApparatusCount, 2, 1, 0) {
    FormCreate(decimalSeparator);
}

void Form::setSpinEdit1(int value) {
    // Clamped before comparing: at 20, a request for 25 is no change and runs no handler.
    const int clamped = std::clamp(value, kMinSeries, kMaxSeries);
    if (clamped != spinEdit1_) {
        spinEdit1_ = clamped;
        SpinEdit1Change();
    }
}

void Form::setSpinEdit2(int value) {
    const int clamped = std::clamp(value, kMinSeries, kMaxSeries);
    if (clamped != spinEdit2_) {
        spinEdit2_ = clamped;
        SpinEdit2Change();
    }
}

void Form::setSpinEdit3(int value) {
    const int clamped = std::clamp(value, kMinProducts, kMaxProducts);
    if (clamped != spinEdit3_) {
        spinEdit3_ = clamped;
        SpinEdit3Change();
    }
}

void Form::SpinEdit1Change() {
    Apparatus.setColCount(spinEdit1_ + 1);
}

void Form::SpinEdit2Change() {
    Capacity.setColCount(spinEdit2_ + 1);
}

void Form::SpinEdit3Change() {
    const int n = spinEdit3_;
    const auto grids = productGrids();
    for (Grid* grid : grids) {
        grid->setRowCount(n + 1);
    }
    for (int r = 1; r <= n; ++r) {
        for (Grid* grid : grids) {
            grid->setCell(0, r, "Продукт " + std::to_string(r));
        }
    }
    // The labels of hidden rows are written again when they show, so they
    // are no part of the project: a count typed 3 -> 31 -> 3 changes nothing.
    for (int r = n + 1; r <= kMaxProducts; ++r) {
        for (Grid* grid : grids) {
            // Reaches past the row count into hidden rows; labels already empty are left alone.
            if (!grid->Cells(0, r).empty()) {
                grid->setCell(0, r, "");
            }
        }
    }
    // Typing "12" over "3" passes through "1": the rows of products 2 and 3
    // must survive that.
    const auto count = static_cast<std::size_t>(n);
    fitRows(rowListHeat, droppedHeat_, count);
    fitRows(rowListCool, droppedCool_, count);
}

void Form::fitRows(std::vector<HeatRow>& rows, std::vector<HeatRow>& dropped, std::size_t count) {
    // dropped is indexed by product, like rows, and never shrinks here, so rows hidden earlier
    // stay. From 3 rows to 1, entries 1 and 2 are saved and entry 0 means nothing; on to 12,
    // indexes 1 and 2 come back and 3 to 11 start empty.
    if (rows.size() > count) {
        dropped.resize(std::max(dropped.size(), rows.size()));
        std::copy(rows.begin() + static_cast<std::ptrdiff_t>(count), rows.end(),
                  dropped.begin() + static_cast<std::ptrdiff_t>(count));
        rows.resize(count);
    }
    while (rows.size() < count) {
        const std::size_t index = rows.size();
        rows.push_back(index < dropped.size() ? dropped[index] : HeatRow{});
    }
}

void Form::clearProductsBeyondCount() {
    for (Grid* grid : productGrids()) {
        grid->clearRowsFrom(spinEdit3_ + 1);
    }
    // Without this, fitRows would bring the old rows back when the count rises.
    droppedHeat_.clear();
    droppedCool_.clear();
}

void Form::clearApparatusBeyondCount() {
    Apparatus.clearColumnsFrom(spinEdit1_ + 1);
}

namespace {

// Rows beyond the count count only where they would come back.
bool sameRows(const std::vector<HeatRow>& a, const std::vector<HeatRow>& droppedA,
              const std::vector<HeatRow>& b, const std::vector<HeatRow>& droppedB) {
    if (a != b) {
        return false;
    }
    // The loop starts after the shown rows, as saved entries below the count are stale. A missing
    // entry counts as an empty row, which is what fitRows would add, so a list of blank hidden
    // rows equals no list.
    const std::size_t end = std::max(droppedA.size(), droppedB.size());
    for (std::size_t i = a.size(); i < end; ++i) {
        const HeatRow empty;
        const HeatRow& left = i < droppedA.size() ? droppedA[i] : empty;
        const HeatRow& right = i < droppedB.size() ? droppedB[i] : empty;
        if (!(left == right)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool Form::sameProject(const Form& other) const {
    if (spinEdit1_ != other.spinEdit1_ || spinEdit2_ != other.spinEdit2_ ||
        spinEdit3_ != other.spinEdit3_) {
        return false;
    }
    const auto mine = productGrids();
    const auto theirs = other.productGrids();
    // Both lists come in the same order, so index i is the same grid on each side.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (!mine[i]->sameCells(*theirs[i])) {
            return false;
        }
    }
    return plan == other.plan && study == other.study && StringGrid6.sameCells(other.StringGrid6) &&
           Capacity.sameCells(other.Capacity) && Apparatus.sameCells(other.Apparatus) &&
           sameRows(rowListHeat, droppedHeat_, other.rowListHeat, other.droppedHeat_) &&
           sameRows(rowListCool, droppedCool_, other.rowListCool, other.droppedCool_);
}

// StringGrid6 is absent because its single row does not depend on the product count. A grid
// missing here would not be resized, relabelled or cleared with the count.
std::vector<Grid*> Form::productGrids() {
    return {&StringGrid1,  &StringGrid2,  &StringGrid3,  &StringGrid4, &StringGrid5,
            &StringGrid11, &StringGrid12, &StringGrid13, &StringGrid14};
}

std::vector<const Grid*> Form::productGrids() const {
    return {&StringGrid1,  &StringGrid2,  &StringGrid3,  &StringGrid4, &StringGrid5,
            &StringGrid11, &StringGrid12, &StringGrid13, &StringGrid14};
}

void Form::FormCreate(char decimalSeparator) {
    setSpinEdit3(0);  // brought to 1, which it already is: no change event
    setSpinEdit1(2);
    setSpinEdit2(2);
    rowListHeat.assign(static_cast<std::size_t>(spinEdit3_), HeatRow{});
    rowListCool.assign(static_cast<std::size_t>(spinEdit3_), HeatRow{});
    StringGrid6.setRowCount(2);
    StringGrid6.setCell(0, 1, "Размер");
    // Called directly because setSpinEdit3 above found no change. The row lists already have one
    // entry each, so nothing is dropped.
    SpinEdit3Change();
    writeHeaders();
    EditRatioV_H = std::string("0") + decimalSeparator + "5";
    RadioGroup1 = 0;
}

// Needed just once: row 0 and column 0 survive each resize, since the setters keep the counts at 1
// and 2 or more. The order of the series rows matters elsewhere: apparatusSizeOf reads V from row
// 0 and m from row 1 of Apparatus.
void Form::writeHeaders() {
    StringGrid1.setCell(1, 0, "Размер партии");
    StringGrid2.setCell(1, 0, "Плотность");
    StringGrid3.setCell(1, 0, "Плотность");
    StringGrid4.setCell(1, 0, "Вх. поток");
    StringGrid4.setCell(2, 0, "Доб. поток");
    StringGrid4.setCell(3, 0, "Вых. поток");
    StringGrid5.setCell(1, 0, "Доб/Вых");
    StringGrid5.setCell(2, 0, "Вх/Вых");
    StringGrid6.setCell(1, 0, "Выгрузка");
    StringGrid6.setCell(2, 0, "Загрузки вх. пот.");
    StringGrid6.setCell(3, 0, "Загрузки доб. пот.");
    StringGrid11.setCell(1, 0, "Коэф. теплопер.");
    StringGrid12.setCell(1, 0, "Длит. ХР");
    StringGrid13.setCell(1, 0, "РМ");
    StringGrid13.setCell(2, 0, "Аппарата");
    StringGrid14.setCell(1, 0, "Для аппаратов");
    StringGrid14.setCell(2, 0, "Мерников для вх. потока");
    StringGrid14.setCell(3, 0, "Мерников для доб. потока");
    Apparatus.setCell(0, 0, "V, м^3");
    Apparatus.setCell(0, 1, "m, кг");
    Capacity.setCell(0, 0, "D, м");
    Capacity.setCell(0, 1, "H, м");
    Capacity.setCell(0, 2, "V, м^3");
}

}  // namespace form
