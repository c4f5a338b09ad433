#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "form/form.h"

namespace form {

// What tells one project state from another: the changed cells (shown or
// hidden), grid extents, counts, heating and cooling rows, and plan and
// study texts, each with its text before and after. Applied forwards it
// turns the earlier state into the later one, backwards the other way; the
// ratio and the variant, which no project holds, are never touched.
class FormDelta {
public:
    template <typename Key, typename Value>
    struct Change {
        Key key;
        Value before;
        Value after;
    };
    using CellKey = std::array<int, 3>;  // grid, row, column
    using CellChange = Change<CellKey, std::string>;
    using ExtentChange = Change<int, std::pair<int, int>>;   // grid: columns, rows
    using CountChange = Change<int, int>;                    // see countOf
    using RowChange = Change<std::pair<int, int>, HeatRow>;  // heating 0 / cooling 1, product
    using TextChange = Change<int, std::string>;             // see textOf

    static FormDelta between(const Form& before, const Form& after);

    bool empty() const;
    void applyForwards(Form& form) const;
    void applyBackwards(Form& form) const;
    // Becomes the delta from this one's earlier state to `later`'s later state;
    // whatever ends where it began drops out.
    void followBy(FormDelta later);

    const std::vector<CellChange>& cells() const { return cells_; }
    // Every changed item: cells, extents, counts, rows and texts.
    std::size_t changeCount() const;
    // The memory the delta holds, texts included.
    std::size_t bytes() const;

private:
    void apply(Form& form, bool forwards) const;

    // Counts by key: 0 apparatus, 1 tanks, 2 products, 3 and 4 the number of
    // heating and cooling rows shown.
    static constexpr int kCountKeys = 5;
    static int countOf(const Form& form, int key);
    static void setCount(Form& form, int key, int value);
    // A heating (0) or cooling (1) row of product `index` + 1, shown or kept
    // hidden beyond the count.
    static std::size_t rowSpan(const Form& form, int list);
    static HeatRow rowOf(const Form& form, int list, std::size_t index);
    static void setRow(Form& form, int list, std::size_t index, HeatRow row);
    static void addCells(std::vector<CellChange>& changes, int grid, const Grid& before,
                         const Grid& after);

    std::vector<CellChange> cells_;
    std::vector<ExtentChange> extents_;
    std::vector<CountChange> counts_;
    std::vector<RowChange> rows_;
    std::vector<TextChange> texts_;
};

}  // namespace form
