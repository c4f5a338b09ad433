#pragma once

// A valid plant for the engine tests: every input filled, every product
// solved in one iteration. Tests change single inputs from here.

#include <string>
#include <vector>

#include "calc/calculate.h"
#include "form/form.h"
#include "numbers/errors.h"
#include "report/memoryreport.h"

namespace calctest {

// Numbers are written with a comma; texts for a point locale swap it.
struct ProductInput {
    std::string batch = "1000";
    std::string densIn = "1000";
    std::string densAdd = "1000";
    std::string flowIn = "0,62";
    std::string flowAdd = "0,62";
    std::string flowOut = "0,62";
    std::string expAdd = "0,2";
    std::string expIn = "0,8";
    std::string heatCapRm = "4190";
    std::string heatCapMach = "500";
    std::string heatTransfer = "300";
    std::string reaction = "2";
    std::string ffMachine = "0,5;0,8";
    std::string ffInput = "0,5;0,9";
    std::string ffAdditive = "0,1;0,9";
    form::HeatRow heat{true, "20", "80", "120", ""};
    form::HeatRow cool{false, "", "", "", "0,5"};
};

struct Tank {
    std::string D, H, V;
};
struct Apparatus {
    std::string V, m;
};

struct PlantInput {
    std::vector<ProductInput> products{ProductInput{}};
    // Nozzles: unloading, input-stream loading, additive-stream loading.
    std::string nozzleUnload = "0,05";
    std::string nozzleRaw = "0,05";
    std::string nozzleAdd = "0,05";
    std::vector<Tank> tanks{{"1", "1,2732", "1"}, {"1,2", "1,3263", "1,5"}};
    std::vector<Apparatus> apparatus{{"1,6", "500"}, {"2", "600"}};
    int variant = 0;
};

// Two products that differ in everything the engine keeps apart: densities,
// flow and consumption coefficients and fill-factor limits of the input and
// the additive stream, the three nozzles, heating by a carrier or by itself.
// Swapping two streams, two limits, two nozzles, two products or an own item
// for a common one moves a number. In the "Максимальный размер" variant the
// second product's own apparatus and tanks differ from the common ones and
// every fill factor is within its limits at once; in the other variant the
// first product's batch is cut to fit the smaller common apparatus.
inline PlantInput asymmetricPlant(int variant) {
    PlantInput plant;
    const ProductInput first{.batch = "1000",
                             .densIn = "800",
                             .densAdd = "1250",
                             .flowIn = "0,62",
                             .flowAdd = "0,55",
                             .flowOut = "0,7",
                             .expAdd = "0,5",
                             .expIn = "0,6",
                             .heatCapRm = "4190",
                             .heatCapMach = "500",
                             .heatTransfer = "300",
                             .reaction = "2",
                             .ffMachine = "0,4;0,85",
                             .ffInput = "0,45;0,95",
                             .ffAdditive = "0,2;0,75",
                             .heat = {true, "20", "80", "120", ""},
                             .cool = {true, "80", "30", "10", ""}};
    const ProductInput second{.batch = "700",
                              .densIn = "1100",
                              .densAdd = "900",
                              .flowIn = "0,6",
                              .flowAdd = "0,64",
                              .flowOut = "0,58",
                              .expAdd = "0,4",
                              .expIn = "0,7",
                              .heatCapRm = "3500",
                              .heatCapMach = "460",
                              .heatTransfer = "350",
                              .reaction = "3",
                              .ffMachine = "0,35;0,9",
                              .ffInput = "0,3;0,8",
                              .ffAdditive = "0,25;0,85",
                              .heat = {false, "", "", "", "1,5"},
                              .cool = {true, "90", "40", "15", ""}};
    plant.products = {first, second};
    plant.nozzleUnload = "0,08";
    plant.nozzleRaw = "0,05";
    plant.nozzleAdd = "0,04";
    plant.tanks = {{"0,7", "0,8", "0,3"},
                   {"0,8", "0,9", "0,45"},
                   {"0,9", "1", "0,6"},
                   {"1", "1,1", "0,8"},
                   {"1,1", "1,25", "1,2"}};
    plant.apparatus = {{"1", "900"}, {"1,25", "1100"}, {"1,6", "1400"}, {"2", "1700"}};
    plant.variant = variant;
    return plant;
}

inline std::string withSeparator(std::string text, char sep) {
    for (char& c : text) {
        if (c == ',') {
            c = sep;
        }
    }
    return text;
}

inline form::HeatRow rowWithSeparator(form::HeatRow row, char sep) {
    row.startTemp = withSeparator(row.startTemp, sep);
    row.endTemp = withSeparator(row.endTemp, sep);
    row.agentTemp = withSeparator(row.agentTemp, sep);
    row.selfHeat = withSeparator(row.selfHeat, sep);
    return row;
}

inline void fillProduct(form::Form& f, int r, const ProductInput& p, char sep) {
    auto put = [sep](form::Grid& g, int col, int row, const std::string& text) {
        g.setCell(col, row, withSeparator(text, sep));
    };
    put(f.StringGrid1, 1, r, p.batch);
    put(f.StringGrid2, 1, r, p.densIn);
    put(f.StringGrid3, 1, r, p.densAdd);
    put(f.StringGrid4, 1, r, p.flowIn);
    put(f.StringGrid4, 2, r, p.flowAdd);
    put(f.StringGrid4, 3, r, p.flowOut);
    put(f.StringGrid5, 1, r, p.expAdd);
    put(f.StringGrid5, 2, r, p.expIn);
    put(f.StringGrid13, 1, r, p.heatCapRm);
    put(f.StringGrid13, 2, r, p.heatCapMach);
    put(f.StringGrid11, 1, r, p.heatTransfer);
    put(f.StringGrid12, 1, r, p.reaction);
    put(f.StringGrid14, 1, r, p.ffMachine);
    put(f.StringGrid14, 2, r, p.ffInput);
    put(f.StringGrid14, 3, r, p.ffAdditive);
    f.rowListHeat[static_cast<std::size_t>(r - 1)] = rowWithSeparator(p.heat, sep);
    f.rowListCool[static_cast<std::size_t>(r - 1)] = rowWithSeparator(p.cool, sep);
}

inline form::Form makeForm(const PlantInput& plant, char sep = ',') {
    form::Form f(sep);
    f.setSpinEdit3(static_cast<int>(plant.products.size()));
    f.setSpinEdit2(static_cast<int>(plant.tanks.size()));
    f.setSpinEdit1(static_cast<int>(plant.apparatus.size()));
    for (std::size_t i = 0; i < plant.products.size(); ++i) {
        fillProduct(f, static_cast<int>(i) + 1, plant.products[i], sep);
    }
    f.StringGrid6.setCell(1, 1, withSeparator(plant.nozzleUnload, sep));
    f.StringGrid6.setCell(2, 1, withSeparator(plant.nozzleRaw, sep));
    f.StringGrid6.setCell(3, 1, withSeparator(plant.nozzleAdd, sep));
    for (std::size_t j = 0; j < plant.tanks.size(); ++j) {
        const int col = static_cast<int>(j) + 1;
        f.Capacity.setCell(col, 0, withSeparator(plant.tanks[j].D, sep));
        f.Capacity.setCell(col, 1, withSeparator(plant.tanks[j].H, sep));
        f.Capacity.setCell(col, 2, withSeparator(plant.tanks[j].V, sep));
    }
    for (std::size_t j = 0; j < plant.apparatus.size(); ++j) {
        const int col = static_cast<int>(j) + 1;
        f.Apparatus.setCell(col, 0, withSeparator(plant.apparatus[j].V, sep));
        f.Apparatus.setCell(col, 1, withSeparator(plant.apparatus[j].m, sep));
    }
    f.RadioGroup1 = plant.variant;
    return f;
}

// The outcome of one Calculate run, as the window would show it.
struct Outcome {
    std::vector<report::Entry> entries;
    std::string message;                      // a message box that ended the command
    std::string error;                        // a platform error box that ended the command
    const std::string* errorInput = nullptr;  // the form's text the error names
};

inline Outcome runCalculate(const form::Form& f, calc::CalcState& state, char sep = ',') {
    report::MemoryReport report;
    Outcome outcome;
    try {
        calc::calculate(f, state, report, sep);
    } catch (const numbers::InputRejected& e) {
        outcome.message = e.what();
    } catch (const numbers::UnreadableInput& e) {
        outcome.error = e.what();
        outcome.errorInput = e.text();
    } catch (const numbers::PlatformError& e) {
        outcome.error = e.what();
    }
    outcome.entries = report.entries();
    return outcome;
}

inline Outcome runCalculate(const form::Form& f, char sep = ',') {
    calc::CalcState state;
    return runCalculate(f, state, sep);
}

// The texts of the report lines (tables left out).
inline std::vector<std::string> lineTexts(const std::vector<report::Entry>& entries) {
    std::vector<std::string> lines;
    for (const auto& e : entries) {
        if (e.kind == report::Entry::Kind::Line) {
            lines.push_back(e.text);
        }
    }
    return lines;
}

// The lines after the first line that reads `marker` (exclusive); empty when
// the marker is missing.
inline std::vector<report::Entry> entriesAfter(const std::vector<report::Entry>& entries,
                                               const std::string& marker) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].kind == report::Entry::Kind::Line && entries[k].text == marker) {
            return {entries.begin() + static_cast<long>(k) + 1, entries.end()};
        }
    }
    return {};
}

}  // namespace calctest
