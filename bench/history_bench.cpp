// A day of edits on the largest input the window takes
// (examples/largest.ini): single cells typed over, blocks pasted and the
// product count typed digit by digit, each recorded as the window records
// it. Says how long a day takes and how much memory its history holds.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/largestproject.h"
#include "bench/processmemory.h"
#include "form/blockedit.h"
#include "form/edithistory.h"

namespace {

constexpr int kCellEdits = 2000;
constexpr int kPasteEvery = 40;   // 50 pastes
constexpr int kCountEvery = 100;  // 20 count changes
constexpr int kCountKey = 3;

void typeCell(form::Form& form, int edit) {
    const auto grids = form.productGrids();
    form::Grid& grid = *grids[static_cast<std::size_t>(edit) % grids.size()];
    const int row = 1 + edit % form.SpinEdit3();
    const int col = 1 + edit % (grid.ColCount() - 1);
    grid.setCell(col, row, std::to_string(1000 + edit));
}

void pasteBlock(form::Form& form, int edit) {
    const int row = 1 + edit % (form.SpinEdit3() - 2);
    form::pasteBlock(form, form.StringGrid4, 1, row, "1\t2\n3\t4\n5\t6\n");
}

// 50 -> 45 or back, typed digit by digit: records that merge into one step.
void typeCount(form::Form& form, form::EditHistory& history) {
    const int target = form.SpinEdit3() == form::kMaxProducts ? 45 : form::kMaxProducts;
    for (const int value : {target / 10, target}) {
        form.setSpinEdit3(value);
        history.record("количество продуктов", kCountKey);
    }
}

void dayOfEdits(form::Form& form, form::EditHistory& history) {
    for (int edit = 0; edit < kCellEdits; ++edit) {
        typeCell(form, edit);
        history.record("правка ячейки");
        if (edit % kPasteEvery == 0) {
            pasteBlock(form, edit);
            history.record("вставка 3×2");
        }
        if (edit % kCountEvery == 0) {
            typeCount(form, history);
        }
    }
}

void BM_DayOfEditsOnTheLargestProject(benchmark::State& state) {
    const form::Form largest = bench::loadLargestProject();
    if (!bench::hasLargestCounts(largest)) {
        state.SkipWithError("examples/largest.ini is missing or no longer the largest input");
        return;
    }
    double stepBytes = 0;
    double residentGrowth = 0;
    double steps = 0;
    for (auto _ : state) {
        form::Form form = largest;
        const double residentBefore = bench::residentBytes();
        form::EditHistory history(form);
        dayOfEdits(form, history);
        residentGrowth = bench::residentBytes() - residentBefore;
        stepBytes = static_cast<double>(history.stepBytes());
        steps = static_cast<double>(history.count());
        benchmark::DoNotOptimize(&history);
    }
    state.counters["steps"] = steps;
    state.counters["history_kb"] = stepBytes / 1024;
    state.counters["rss_growth_kb"] = residentGrowth / 1024;
}

BENCHMARK(BM_DayOfEditsOnTheLargestProject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
