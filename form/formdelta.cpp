/*
 * Records the difference between two Form states as five lists of changes and replays it in either
 * direction. The function between visits counts, grids, rows and texts in ascending key order, so
 * each list comes out sorted and without duplicate keys. That order is what lets followBy merge
 * two deltas in one pass over each list. Grid numbers and text slots are positions in fixed orders
 * shared by the comparing and the applying code, so both sides must use the same helpers to
 * resolve them.
 */
#include "form/formdelta.h"

#include <algorithm>
#include <iterator>

namespace form {

namespace {

// Must equal the number of grids listed in gridsOf, since between uses it as the bound when
// indexing that array.
constexpr int kGrids = 12;

// A template so that a const Form yields pointers to const grids and a mutable one yields grids
// that apply can write. The position in the array is the grid number stored in cell and extent
// keys: StringGrid11, for instance, is grid 6 and Apparatus is grid 11.
template <typename F>
auto gridsOf(F& form) {
    return std::array{&form.StringGrid1,  &form.StringGrid2,  &form.StringGrid3,
                      &form.StringGrid4,  &form.StringGrid5,  &form.StringGrid6,
                      &form.StringGrid11, &form.StringGrid12, &form.StringGrid13,
                      &form.StringGrid14, &form.Capacity,     &form.Apparatus};
}

// The plan's and the study's texts by slot: the whole plan's inputs, then
// the per-product ones column by column, then the study's settings, each in
// the order of its table.
constexpr int kPlanSingles =
    static_cast<int>(std::count_if(std::begin(kPlanInputs), std::end(kPlanInputs),
                                   [](const PlanInput& in) { return !in.perProduct(); }));
constexpr int kPlanColumns = static_cast<int>(std::size(kPlanInputs)) - kPlanSingles;
// Each per-product column takes kProducts consecutive slots, one for each product, whether or not
// the form currently shows that many.
constexpr int kPlanTexts = kPlanSingles + kPlanColumns * Plan::kProducts;
constexpr int kTexts = kPlanTexts + static_cast<int>(std::size(kStudySettings));

// The `n`th input of the plan among those per product or not.
const PlanInput& planInputAt(bool perProduct, int n) {
    for (const PlanInput& input : kPlanInputs) {
        // The && leaves n untouched for inputs of the other kind, so n counts down over matching
        // inputs alone.
        if (input.perProduct() == perProduct && n-- == 0) {
            return input;
        }
    }
    // Needed for a return on every path; the slots between produces stay within the counts above
    // and find their input inside the loop.
    return kPlanInputs[0];
}

// Returns a reference into the form, const or not as the form is, so the same slot lookup serves
// comparing and assigning.
template <typename F>
auto& textOf(F& form, int slot) {
    if (slot < kPlanSingles) {
        return form.plan.*planInputAt(false, slot).text;
    }
    if (slot >= kPlanTexts) {
        return form.study.*kStudySettings[static_cast<std::size_t>(slot - kPlanTexts)].text;
    }
    // With 2 single inputs and 3 products, slot 6 would give cell 4, which is product index 1 (4 %
    // 3) of the second column (4 / 3 = 1).
    const int cell = slot - kPlanSingles;
    const auto product = static_cast<std::size_t>(cell % Plan::kProducts);
    return (form.plan.*planInputAt(true, cell / Plan::kProducts).column)[product];
}

template <typename Key, typename Value>
void addIfChanged(std::vector<FormDelta::Change<Key, Value>>& changes, Key key, const Value& before,
                  const Value& after) {
    if (!(before == after)) {
        changes.push_back({key, before, after});
    }
}

// Both lists are sorted by key; a key in both keeps the earlier `before`
// and the later `after`, or goes when they are equal.
template <typename Change>
void compose(std::vector<Change>& earlier, std::vector<Change> later) {
    std::vector<Change> composed;
    composed.reserve(earlier.size() + later.size());
    auto a = earlier.begin();
    auto b = later.begin();
    while (a != earlier.end() || b != later.end()) {
        // The end checks come first so that neither key is read past its list. When the earlier
        // list is used up, the remaining later changes are taken by the next branch.
        if (b == later.end() || (a != earlier.end() && a->key < b->key)) {
            composed.push_back(std::move(*a++));
        } else if (a == earlier.end() || b->key < a->key) {
            composed.push_back(std::move(*b++));
        } else {
            // The earlier `after` and the later `before` are dropped, as they describe the state
            // in between. A text going from "1" to "12" and then back to "1" leaves equal ends and
            // vanishes from the result.
            Change change{a->key, std::move(a->before), std::move(b->after)};
            ++a;
            ++b;
            if (!(change.before == change.after)) {
                composed.push_back(std::move(change));
            }
        }
    }
    // A count typed digit by digit passes through many rows that the
    // merged step no longer holds.
    composed.shrink_to_fit();
    earlier = std::move(composed);
}

// An empty string's capacity is what fits inside the string object itself, already counted by
// sizeof. Only a larger capacity means a separate block, with one more byte for the terminator: if
// 15 characters fit inside, a capacity of 30 counts as 31 and one of 15 as 0.
std::size_t heapBytes(const std::string& text) {
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

std::size_t heapBytes(const HeatRow& row) {
    return heapBytes(row.startTemp) + heapBytes(row.endTemp) + heapBytes(row.agentTemp) +
           heapBytes(row.selfHeat);
}

// Integers and pairs own no heap memory; these overloads let bytesOf handle count and extent
// changes like the others.
std::size_t heapBytes(int) {
    return 0;
}

std::size_t heapBytes(const std::pair<int, int>&) {
    return 0;
}

template <typename Change>
std::size_t bytesOf(const std::vector<Change>& changes) {
    // Uses capacity rather than size, because reserved but unused elements occupy memory too.
    std::size_t bytes = changes.capacity() * sizeof(Change);
    for (const Change& change : changes) {
        bytes += heapBytes(change.before) + heapBytes(change.after);
    }
    return bytes;
}

}  // namespace

FormDelta FormDelta::between(const Form& before, const Form& after) {
    FormDelta delta;
    for (int key = 0; key < kCountKeys; ++key) {
        addIfChanged(delta.counts_, key, countOf(before, key), countOf(after, key));
    }
    const auto earlierGrids = gridsOf(before);
    const auto laterGrids = gridsOf(after);
    for (int grid = 0; grid < kGrids; ++grid) {
        const Grid& a = *earlierGrids[static_cast<std::size_t>(grid)];
        const Grid& b = *laterGrids[static_cast<std::size_t>(grid)];
        addIfChanged(delta.extents_, grid, std::pair{a.ColCount(), a.RowCount()},
                     std::pair{b.ColCount(), b.RowCount()});
        addCells(delta.cells_, grid, a, b);
    }
    for (int list = 0; list < 2; ++list) {
        // The larger span makes a row kept on one side only be compared with a default HeatRow, so
        // its appearance or loss is recorded.
        const std::size_t span = std::max(rowSpan(before, list), rowSpan(after, list));
        for (std::size_t i = 0; i < span; ++i) {
            addIfChanged(delta.rows_, std::pair{list, static_cast<int>(i)}, rowOf(before, list, i),
                         rowOf(after, list, i));
        }
    }
    for (int slot = 0; slot < kTexts; ++slot) {
        addIfChanged(delta.texts_, slot, textOf(before, slot), textOf(after, slot));
    }
    return delta;
}

// Walks the stored texts rather than the shown extent, so hidden cells are compared too. Rows
// outside and columns inside match the grid, row, column order of CellKey and keep the list
// sorted.
void FormDelta::addCells(std::vector<CellChange>& changes, int grid, const Grid& before,
                         const Grid& after) {
    const std::size_t rows = std::max(before.rows_.size(), after.rows_.size());
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t a = r < before.rows_.size() ? before.rows_[r].size() : 0;
        const std::size_t b = r < after.rows_.size() ? after.rows_[r].size() : 0;
        const int row = static_cast<int>(r);
        // A cell stored on one side only reads as "" on the other, so a stored but empty cell
        // produces no change.
        for (int col = 0; col < static_cast<int>(std::max(a, b)); ++col) {
            addIfChanged(changes, CellKey{grid, row, col}, before.Cells(col, row),
                         after.Cells(col, row));
        }
    }
}

bool FormDelta::empty() const {
    return changeCount() == 0;
}

std::size_t FormDelta::changeCount() const {
    return cells_.size() + extents_.size() + counts_.size() + rows_.size() + texts_.size();
}

std::size_t FormDelta::bytes() const {
    return sizeof(FormDelta) + bytesOf(cells_) + bytesOf(extents_) + bytesOf(counts_) +
           bytesOf(rows_) + bytesOf(texts_);
}

void FormDelta::applyForwards(Form& form) const {
    apply(form, true);
}

void FormDelta::applyBackwards(Form& form) const {
    apply(form, false);
}

// Counts first: showing or hiding rows keeps every row's texts, which the
// row changes then set.
void FormDelta::apply(Form& form, bool forwards) const {
    // The explicit reference return type avoids copying each text or row just to select it.
    const auto value = [forwards](const auto& change) -> const auto& {
        return forwards ? change.after : change.before;
    };
    for (const CountChange& change : counts_) {
        setCount(form, change.key, value(change));
    }
    const auto grids = gridsOf(form);
    for (const ExtentChange& change : extents_) {
        Grid& grid = *grids[static_cast<std::size_t>(change.key)];
        grid.setColCount(value(change).first);
        grid.setRowCount(value(change).second);
    }
    for (const CellChange& change : cells_) {
        // The key holds row before column, while setCell takes column before row.
        const auto [grid, row, col] = change.key;
        grids[static_cast<std::size_t>(grid)]->setCell(col, row, value(change));
    }
    for (const RowChange& change : rows_) {
        setRow(form, change.key.first, static_cast<std::size_t>(change.key.second), value(change));
    }
    for (const TextChange& change : texts_) {
        textOf(form, change.key) = value(change);
    }
}

// `later` must start from the state in which this delta ends. The five lists are merged
// independently, since a key has meaning only within its own list.
void FormDelta::followBy(FormDelta later) {
    compose(cells_, std::move(later.cells_));
    compose(extents_, std::move(later.extents_));
    compose(counts_, std::move(later.counts_));
    compose(rows_, std::move(later.rows_));
    compose(texts_, std::move(later.texts_));
}

int FormDelta::countOf(const Form& form, int key) {
    switch (key) {
        case 0:
            return form.spinEdit1_;
        case 1:
            return form.spinEdit2_;
        case 2:
            return form.spinEdit3_;
        case 3:
            return static_cast<int>(form.rowListHeat.size());
        default:
            return static_cast<int>(form.rowListCool.size());
    }
}

// Row counts go through Form::fitRows together with the dropped rows instead of a plain resize,
// which would destroy the rows cut off.
void FormDelta::setCount(Form& form, int key, int value) {
    const auto size = static_cast<std::size_t>(value);
    switch (key) {
        case 0:
            form.spinEdit1_ = value;
            break;
        case 1:
            form.spinEdit2_ = value;
            break;
        case 2:
            form.spinEdit3_ = value;
            break;
        case 3:
            Form::fitRows(form.rowListHeat, form.droppedHeat_, size);
            break;
        default:
            Form::fitRows(form.rowListCool, form.droppedCool_, size);
            break;
    }
}

// Takes the maximum and not the sum, because both lists are indexed by product: with 3 rows shown
// and 5 entries in the hidden list, the span is 5.
std::size_t FormDelta::rowSpan(const Form& form, int list) {
    return list == 0 ? std::max(form.rowListHeat.size(), form.droppedHeat_.size())
                     : std::max(form.rowListCool.size(), form.droppedCool_.size());
}

// The shown list wins where both have an entry, so a hidden entry below the shown count is
// ignored. Beyond both lists the row counts as a default one.
HeatRow FormDelta::rowOf(const Form& form, int list, std::size_t index) {
    const auto& shown = list == 0 ? form.rowListHeat : form.rowListCool;
    const auto& hidden = list == 0 ? form.droppedHeat_ : form.droppedCool_;
    if (index < shown.size()) {
        return shown[index];
    }
    return index < hidden.size() ? hidden[index] : HeatRow{};
}

void FormDelta::setRow(Form& form, int list, std::size_t index, HeatRow row) {
    auto& shown = list == 0 ? form.rowListHeat : form.rowListCool;
    auto& hidden = list == 0 ? form.droppedHeat_ : form.droppedCool_;
    // The current shown count decides which list receives the row, which is why apply must have
    // set the counts already.
    if (index < shown.size()) {
        shown[index] = std::move(row);
        return;
    }
    // The maximum ensures the list only grows. Writing index 4 into a list of 2 makes it 5 long,
    // with default rows at 2 and 3.
    hidden.resize(std::max(hidden.size(), index + 1));
    hidden[index] = std::move(row);
}

}  // namespace form
