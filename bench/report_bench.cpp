// The Calculate command written into the report pane, layout included: the
// demo project into an empty pane, and the largest input (50 products, 20
// apparatus, 20 measuring tanks, all 9 iterations: about 185,000 lines and 12
// tables) into an empty pane; then both again into a pane that already holds
// largest reports. A Calculate must cost the same however much the pane
// holds.

#include <malloc.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <array>
#include <string>

#include <benchmark/benchmark.h>

#include "app/richedit.h"
#include "calc/calculate.h"
#include "calc/records.h"
#include "form/form.h"
#include "project/projectfile.h"

namespace {

// The same input as the engine's own benchmark: three products whose
// corrections never settle, repeated up to 50 products.
struct ProductInputs {
    const char* batch;
    const char* densInp;
    const char* densAdd;
    std::array<const char*, 3> flow;
    std::array<const char*, 2> consumption;
    const char* heatTransfer;
    const char* reaction;
    std::array<const char*, 2> heatCapacity;
    std::array<const char*, 3> fillFactors;
    bool heatWithAgent;
    bool coolWithAgent;
};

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

form::Form largestForm() {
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

form::Form demoForm() {
    form::Form form(',');
    project::loadProject(form, KALMENO_SOURCE_DIR "/examples/demo.ini");
    return form;
}

// The pane as the window shows it: on screen (offscreen here), at its layout
// size, so that Qt lays the document out.
class ShownPane {
public:
    ShownPane() {
        pane.resize(705, 600);
        pane.show();
        settle();
    }

    // One Calculate, then everything the view does before the user sees it:
    // the edit block ends, the whole document is laid out and the event loop
    // turns once.
    void calculate(const form::Form& form) {
        calc::calculate(form, state, pane, ',');
        pane.endReport();
        settle();
    }

    void clear() {
        pane.clear();
        settle();
    }

    // Takes back the last report (one edit block, one undo step).
    void undoLastReport() {
        pane.document()->undo();
        settle();
    }

    int tableCount() const { return static_cast<int>(tables().size()); }
    int tablesWithRows(int rows) const {
        int count = 0;
        for (const QTextTable* table : tables()) {
            count += table->rows() == rows ? 1 : 0;
        }
        return count;
    }
    bool holdsLine(const QString& text) const { return !pane.document()->find(text).isNull(); }

    RichEdit pane;

private:
    void settle() {
        benchmark::DoNotOptimize(pane.document()->documentLayout()->documentSize());
        QCoreApplication::processEvents();
    }

    std::vector<const QTextTable*> tables() const {
        std::vector<const QTextTable*> found;
        for (const QTextFrame* frame : pane.document()->rootFrame()->childFrames()) {
            if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
                found.push_back(table);
            }
        }
        return found;
    }

    calc::CalcState state;
};

double heapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The largest report has its 9 iterations and its 12 tables, the 9 product
// tables of 51 rows among them.
bool isLargestReport(const ShownPane& shown, int reports) {
    return shown.holdsLine(QString::fromUtf8("------------Расчет #9------------")) &&
           shown.holdsLine(QString::fromUtf8("Решение было не найдено")) &&
           shown.tableCount() == 12 * reports &&
           shown.tablesWithRows(form::kMaxProducts + 1) == 9 * reports;
}

void BM_ReportDemo(benchmark::State& state) {
    const form::Form form = demoForm();
    ShownPane shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.clear();
        state.ResumeTiming();
        shown.calculate(form);
    }
    if (shown.tableCount() != 12) {
        state.SkipWithError("the demo report does not hold its 12 tables");
    }
    state.counters["lines"] = shown.pane.document()->blockCount();
}

void BM_ReportLargestEmptyPane(benchmark::State& state) {
    const form::Form form = largestForm();
    ShownPane shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.clear();
        state.ResumeTiming();
        shown.calculate(form);
    }
    if (!isLargestReport(shown, 1)) {
        state.SkipWithError("the input no longer gives the largest report");
    }
    state.counters["blocks"] = shown.pane.document()->blockCount();
}

// Fills the pane with `count` reports of the largest size and notes the heap
// they take.
void holdLargestReports(ShownPane& shown, int count, benchmark::State& state) {
    const form::Form form = largestForm();
    const double heapBefore = heapInUseMegabytes();
    for (int i = 0; i < count; ++i) {
        shown.calculate(form);
    }
    state.counters["heap_mb_per_report"] = (heapInUseMegabytes() - heapBefore) / count;
}

// One more Calculate into a pane that already holds largest reports, taken
// back after each run so the pane holds the same for every run.
void calculateOverHeldReports(benchmark::State& state, const form::Form& form) {
    ShownPane shown;
    const int held = static_cast<int>(state.range(0));
    holdLargestReports(shown, held, state);
    if (!isLargestReport(shown, held)) {
        state.SkipWithError("the pane does not hold the largest reports whole");
        return;
    }
    const int tables = shown.tableCount();
    for (auto _ : state) {
        shown.calculate(form);
        state.PauseTiming();
        const bool whole = !shown.holdsLine(QString::fromUtf8(RichEdit::kReportCutLine));
        shown.undoLastReport();
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the report was cut short");
            return;
        }
    }
    if (shown.tableCount() != tables) {
        state.SkipWithError("undo did not take back the report");
    }
}

// The pane cannot hold ten largest reports: Qt's layout stops working past
// about 8.4 million pixels, which is less than three of them. These two cases
// fill the pane as far as it goes.
void BM_ReportLargestHeldReports(benchmark::State& state) {
    calculateOverHeldReports(state, largestForm());
}

void BM_ReportDemoHeldReports(benchmark::State& state) {
    calculateOverHeldReports(state, demoForm());
}

BENCHMARK(BM_ReportDemo)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReportLargestEmptyPane)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_ReportLargestHeldReports)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK(BM_ReportDemoHeldReports)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
