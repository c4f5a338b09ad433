// The whole Calculate command into a report held in memory, at the largest
// input the window allows (examples/largest.ini: 50 products, 20 apparatus,
// 20 measuring tanks, all 9 iterations without a solution), and at a
// generated input of the same size in which every product is corrected in
// every iteration: each correction re-checks all products, so that report
// grows with the square of the product count and shows the worst case.

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <exception>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/largestproject.h"
#include "bench/processmemory.h"
#include "calc/calculate.h"
#include "calc/records.h"
#include "form/form.h"
#include "report/memoryreport.h"

namespace {

struct ProductInputs {
    const char* batch;
    const char* densInp;
    const char* densAdd;
    std::array<const char*, 3> flow;         // input, additive, output
    std::array<const char*, 2> consumption;  // additive/output, input/output
    const char* heatTransfer;
    const char* reaction;
    std::array<const char*, 2> heatCapacity;
    std::array<const char*, 3> fillFactors;  // apparatus, input tank, additive tank
    bool heatWithAgent;
    bool coolWithAgent;
};

// Three products whose corrections never settle; repeated up to 50 products
// they keep every product correcting in every iteration.
// clang-format off
constexpr std::array<ProductInputs, 3> kPattern = {{
    {"2050", "1070", "1300", {"0,62", "0,62", "0,6"}, {"0,2",  "0,85"}, "325", "1", {"2700", "500"},
     {"0,5;0,9",  "0,6;0,85", "0,6;0,85"}, true,  false},
    {"1250", "850",  "1260", {"0,62", "0,62", "0,6"}, {"0,35", "0,8"},  "350", "2", {"3800", "500"},
     {"0,6;0,85", "0,5;0,85", "0,7;0,9"},  false, false},
    {"900",  "850",  "930",  {"0,62", "0,62", "0,6"}, {"0,35", "0,6"},  "300", "3", {"3000", "500"},
     {"0,5;0,85", "0,5;0,85", "0,6;0,9"},  false, true},
}};

constexpr std::array<std::array<const char*, 2>, 20> kApparatus = {{
    {"0,1", "300"},   {"0,16", "380"},  {"0,25", "480"},  {"0,4", "650"},    {"0,63", "1100"},
    {"1", "1500"},    {"1,6", "2100"},  {"2,5", "2900"},  {"3,2", "3500"},   {"4", "4200"},
    {"5", "4900"},    {"6,3", "5800"},  {"8", "6900"},    {"10", "8200"},    {"12,5", "9600"},
    {"16", "11500"},  {"20", "13800"},  {"25", "16500"},  {"32", "20000"},   {"40", "24000"},
}};

constexpr std::array<std::array<const char*, 3>, 20> kTanks = {{
    {"0,3", "0,45", "0,032"}, {"0,35", "0,52", "0,05"}, {"0,4", "0,5", "0,063"},
    {"0,42", "0,58", "0,08"}, {"0,45", "0,63", "0,1"},  {"0,48", "0,69", "0,125"},
    {"0,5", "0,82", "0,16"},  {"0,55", "0,84", "0,2"},  {"0,6", "0,89", "0,25"},
    {"0,65", "0,96", "0,32"}, {"0,7", "1,04", "0,4"},   {"0,75", "1,13", "0,5"},
    {"0,8", "1,25", "0,63"},  {"0,9", "1,26", "0,8"},   {"1", "1,28", "1"},
    {"1,1", "1,32", "1,25"},  {"1,2", "1,42", "1,6"},   {"1,3", "1,51", "2"},
    {"1,4", "1,63", "2,5"},   {"1,5", "1,81", "3,2"},
}};
// clang-format on

void fillProduct(form::Form& form, int row, const ProductInputs& p) {
    form.StringGrid1.setCell(1, row, p.batch);
    form.StringGrid2.setCell(1, row, p.densInp);
    form.StringGrid3.setCell(1, row, p.densAdd);
    for (int col = 1; col <= 3; ++col) {
        form.StringGrid4.setCell(col, row, p.flow[col - 1]);
        form.StringGrid14.setCell(col, row, p.fillFactors[col - 1]);
    }
    for (int col = 1; col <= 2; ++col) {
        form.StringGrid5.setCell(col, row, p.consumption[col - 1]);
        form.StringGrid13.setCell(col, row, p.heatCapacity[col - 1]);
    }
    form.StringGrid11.setCell(1, row, p.heatTransfer);
    form.StringGrid12.setCell(1, row, p.reaction);

    form::HeatRow& heat = form.rowListHeat[static_cast<std::size_t>(row - 1)];
    heat = p.heatWithAgent ? form::HeatRow{true, "20", "80", "130", ""}
                           : form::HeatRow{false, "", "", "", "0,75"};
    form::HeatRow& cool = form.rowListCool[static_cast<std::size_t>(row - 1)];
    cool = p.coolWithAgent ? form::HeatRow{true, "85", "35", "15", ""}
                           : form::HeatRow{false, "", "", "", "1,5"};
}

form::Form everyProductCorrectsForm() {
    form::Form form(',');
    form.setSpinEdit3(form::kMaxProducts);
    form.setSpinEdit1(form::kMaxSeries);
    form.setSpinEdit2(form::kMaxSeries);
    for (int row = 1; row <= form::kMaxProducts; ++row) {
        fillProduct(form, row, kPattern[static_cast<std::size_t>(row - 1) % kPattern.size()]);
    }
    form.StringGrid6.setCell(1, 1, "0,1");
    form.StringGrid6.setCell(2, 1, "0,08");
    form.StringGrid6.setCell(3, 1, "0,05");
    for (int j = 1; j <= form::kMaxSeries; ++j) {
        const auto& apparatus = kApparatus[static_cast<std::size_t>(j - 1)];
        form.Apparatus.setCell(j, 0, apparatus[0]);
        form.Apparatus.setCell(j, 1, apparatus[1]);
        const auto& tank = kTanks[static_cast<std::size_t>(j - 1)];
        for (int row = 0; row < 3; ++row) {
            form.Capacity.setCell(j, row, tank[static_cast<std::size_t>(row)]);
        }
    }
    return form;
}

bool ranAllIterations(const report::MemoryReport& report) {
    bool ninth = false;
    bool unsolved = false;
    for (const report::Entry& entry : report.entries()) {
        ninth = ninth || entry.text == "------------Расчет #9------------";
        unsolved = unsolved || entry.text == "Решение было не найдено";
    }
    return ninth && unsolved;
}

double residentKilobytes() {
    return bench::residentBytes() / 1024.0;
}

// The whole process's peak so far, earlier benchmarks of the run included.
double peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);  // kilobytes on Linux
}

// One untimed Calculate: the input must still run all 9 iterations, or the
// figures would measure a smaller case. Returns the report's entry count, 0
// when the benchmark was skipped.
std::size_t checkedEntryCount(benchmark::State& state, const form::Form& form,
                              calc::CalcState& calcState) {
    report::MemoryReport check;
    try {
        calc::calculate(form, calcState, check, ',');
    } catch (const std::exception& error) {
        state.SkipWithError((std::string("the input is refused: ") + error.what()).c_str());
        return 0;
    }
    if (!ranAllIterations(check)) {
        state.SkipWithError("the input no longer runs all 9 iterations");
        return 0;
    }
    return check.entries().size();
}

// Heap in use, in kilobytes: exact where the resident size moves in pages
// and keeps what malloc does not give back.
double heapInUseKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

// One Calculate into a report that is gone again when it returns.
void calculateOnce(const form::Form& form, calc::CalcState& calcState) {
    report::MemoryReport report;
    calc::calculate(form, calcState, report, ',');
    benchmark::DoNotOptimize(report.entries().data());
}

// Calculate after Calculate with one calculation state, as the window runs
// them; memory must not grow from the end of the first run to the end of the
// last.
void measureCalculate(benchmark::State& state, const form::Form& form) {
    calc::CalcState calcState;
    const std::size_t entries = checkedEntryCount(state, form, calcState);
    if (entries == 0) {
        return;
    }
    double firstRss = 0;
    double firstHeap = 0;
    std::size_t run = 0;
    for (auto _ : state) {
        calculateOnce(form, calcState);
        if (run++ == 0) {
            firstRss = residentKilobytes();
            firstHeap = heapInUseKilobytes();
        }
    }
    state.counters["report_entries"] = static_cast<double>(entries);
    state.counters["peak_rss_kb"] = peakResidentKilobytes();
    state.counters["rss_growth_kb"] = residentKilobytes() - firstRss;
    state.counters["heap_growth_kb"] = heapInUseKilobytes() - firstHeap;
}

void BM_CalculateLargest(benchmark::State& state) {
    const form::Form form = bench::loadLargestProject();
    if (!bench::hasLargestCounts(form)) {
        state.SkipWithError("examples/largest.ini is missing or no longer the largest input");
        return;
    }
    measureCalculate(state, form);
}

void BM_CalculateEveryProductCorrects(benchmark::State& state) {
    measureCalculate(state, everyProductCorrectsForm());
}

BENCHMARK(BM_CalculateLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateEveryProductCorrects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
