#pragma once

#include <string>
#include <vector>

#include "form/grid.h"
#include "form/plan.h"
#include "form/study.h"

namespace form {

// One heating or cooling row: the tick and the texts of its four edits. The
// enabled states follow from the tick.
struct HeatRow {
    bool check = false;
    std::string startTemp;
    std::string endTemp;
    std::string agentTemp;
    std::string selfHeat;

    bool operator==(const HeatRow&) const = default;

    bool temperaturesEnabled() const { return check; }
    bool selfHeatEnabled() const { return !check; }
};

inline constexpr int kMinProducts = 1;
inline constexpr int kMaxProducts = 50;
inline constexpr int kMinSeries = 2;
inline constexpr int kMaxSeries = 20;
static_assert(Plan::kProducts == kMaxProducts, "the plan keeps an output for every product");

// The input side of the main window without any toolkit: the grids, the
// three counts, the heating and cooling rows, the ratio text and the
// calculation variant. The window shows it; the Calculate command, the page
// checks and the project files work on it.
class Form {
public:
    // Runs FormCreate. The ratio edit starts with 0.5 written with the given
    // decimal separator.
    explicit Form(char decimalSeparator = ',');

    Grid StringGrid1;
    Grid StringGrid2;
    Grid StringGrid3;
    Grid StringGrid4;
    Grid StringGrid5;
    Grid StringGrid6;
    Grid StringGrid11;
    Grid StringGrid12;
    Grid StringGrid13;
    Grid StringGrid14;
    Grid Capacity;
    Grid Apparatus;

    // One heating and one cooling row per product, index = product - 1. A
    // tick is set by assigning `check` (the enabled states follow from it, so
    // no handler needs to run); SpinEdit3Change keeps both lists at the
    // product count and keeps the rows it drops for when the count rises.
    std::vector<HeatRow> rowListHeat;
    std::vector<HeatRow> rowListCool;

    std::string EditRatioV_H;
    // The year's production plan; "План производства…" edits it.
    Plan plan;
    // The design study's settings, saved with the project.
    StudyInputs study;
    int RadioGroup1 = 0;  // item index: 0 "Минимальный размер", 1 "Максимальный размер"

    // The variant by name, for everything but the radio group's own mapping.
    bool searchMaxApp() const { return RadioGroup1 == 1; }
    void setSearchMaxApp(bool largest) { RadioGroup1 = largest ? 1 : 0; }

    // Spin edit values. Setting one clamps it into its range and, when the
    // value changes, runs its change handler at once.
    int SpinEdit1() const { return spinEdit1_; }  // apparatus count, 2..20
    int SpinEdit2() const { return spinEdit2_; }  // tank count, 2..20
    int SpinEdit3() const { return spinEdit3_; }  // product count, 1..50
    void setSpinEdit1(int value);
    void setSpinEdit2(int value);
    void setSpinEdit3(int value);

    // Change handlers; also called directly by the project loader.
    void SpinEdit1Change();
    void SpinEdit2Change();
    // Resizes and relabels the nine product grids and brings both row lists
    // to exactly one row per product. A dropped row is kept, hidden, with its
    // tick and texts and comes back when the count rises again, as the grids'
    // hidden cells do; a row never shown before starts empty and unchecked.
    void SpinEdit3Change();

    // Empty the cells beyond the count, hidden ones included (for the
    // products also the hidden heating and cooling rows), so that raising
    // the count brings no old values back.
    void clearProductsBeyondCount();
    void clearApparatusBeyondCount();

    // The same counts, cells (hidden ones included), heating and cooling
    // rows, plan and study settings: what a project file and the edit history hold. The ratio and
    // the variant are not part of it.
    bool sameProject(const Form& other) const;

    // The nine grids with one row per product, in the order the handlers
    // resize them.
    std::vector<Grid*> productGrids();
    std::vector<const Grid*> productGrids() const;

private:
    // Reads and writes the counts and the hidden rows as they are, without
    // the change handlers, so that a step of the history comes back exactly.
    friend class FormDelta;

    void FormCreate(char decimalSeparator);
    void writeHeaders();
    static void fitRows(std::vector<HeatRow>& rows, std::vector<HeatRow>& dropped,
                        std::size_t count);

    int spinEdit1_ = 9;  // layout values before FormCreate
    int spinEdit2_ = 8;
    int spinEdit3_ = 1;
    // Rows above the product count, by product index; entries below the
    // count are stale and never read.
    std::vector<HeatRow> droppedHeat_;
    std::vector<HeatRow> droppedCool_;
};

}  // namespace form
