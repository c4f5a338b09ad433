// The Calculate command written into the report pane, layout included: the
// demo project into an empty pane; the largest input (examples/largest.ini:
// 50 products, 20 apparatus, 20 measuring tanks, all 9 iterations, about
// 24,000 lines and 12 tables) into an empty pane; then the largest input and
// the demo project into a pane that already holds ten largest reports, which
// shows how much more a Calculate costs as the pane fills.

#include <malloc.h>
#include <unistd.h>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/richedit.h"
#include "bench/largestproject.h"
#include "bench/processmemory.h"
#include "calc/calculate.h"
#include "calc/records.h"
#include "form/form.h"
#include "report/memoryreport.h"

namespace {

form::Form demoForm() {
    return bench::loadExampleProject("demo.ini");
}

// The last line a whole report of `form` ends with (the last batch size, or
// the last duration).
QString lastLineOfReport(const form::Form& form) {
    report::MemoryReport report;
    calc::CalcState state;
    calc::calculate(form, state, report, ',');
    for (auto entry = report.entries().rbegin(); entry != report.entries().rend(); ++entry) {
        if (entry->kind == report::Entry::Kind::Line && !entry->text.empty()) {
            return QString::fromStdString(entry->text);
        }
    }
    return {};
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

    qreal height() const { return pane.document()->documentLayout()->documentSize().height(); }

    int tableCount() const { return static_cast<int>(tables().size()); }
    int tablesWithRows(int rows) const {
        int count = 0;
        for (const QTextTable* table : tables()) {
            count += table->rows() == rows ? 1 : 0;
        }
        return count;
    }
    bool holdsLine(const QString& text) const { return !pane.document()->find(text).isNull(); }

    // The last line that is not blank: the pane's height guard, when it cuts
    // a report short, leaves its own line there.
    QString lastLine() const {
        for (QTextBlock block = pane.document()->lastBlock(); block.isValid();
             block = block.previous()) {
            if (!block.text().trimmed().isEmpty()) {
                return block.text();
            }
        }
        return {};
    }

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

double residentMegabytes() {
    return bench::residentBytes() / (1024.0 * 1024.0);
}

// The largest report has its 9 iterations and its 12 tables, the 9 product
// tables of 51 rows among them, and ends whole.
bool isLargestReport(const ShownPane& shown, int reports, const QString& lastLine) {
    return shown.holdsLine(QString::fromUtf8("------------Расчет #9------------")) &&
           shown.holdsLine(QString::fromUtf8("Решение было не найдено")) &&
           shown.tableCount() == 12 * reports &&
           shown.tablesWithRows(form::kMaxProducts + 1) == 9 * reports &&
           shown.lastLine() == lastLine;
}

// Each timed run starts from an empty pane; clearing it is not timed.
void calculateIntoEmptyPane(benchmark::State& state, ShownPane& shown, const form::Form& form) {
    for (auto _ : state) {
        state.PauseTiming();
        shown.clear();
        state.ResumeTiming();
        shown.calculate(form);
    }
}

void BM_ReportDemo(benchmark::State& state) {
    const form::Form form = demoForm();
    ShownPane shown;
    calculateIntoEmptyPane(state, shown, form);
    if (shown.tableCount() != 12 || shown.lastLine() != lastLineOfReport(form)) {
        state.SkipWithError("the demo report is not whole");
    }
    state.counters["blocks"] = shown.pane.document()->blockCount();
}

void BM_ReportLargestEmptyPane(benchmark::State& state) {
    const form::Form form = bench::loadLargestProject();
    if (!bench::hasLargestCounts(form)) {
        state.SkipWithError("examples/largest.ini is missing or no longer the largest input");
        return;
    }
    ShownPane shown;
    calculateIntoEmptyPane(state, shown, form);
    if (!isLargestReport(shown, 1, lastLineOfReport(form))) {
        state.SkipWithError("the input no longer gives the largest report");
    }
    state.counters["blocks"] = shown.pane.document()->blockCount();
}

constexpr int kHeldReports = 10;

// A pane holding largest reports, filled once for every case that calculates
// over it. Its reports are whole, and one more largest report still fits
// below the pane's height guard.
struct HeldPane {
    ShownPane shown;
    int reports = 0;
    double heapMegabytesPerReport = 0;
    double residentMegabytesPerReport = 0;
};

// Released before the application object, which the pane needs.
std::unique_ptr<HeldPane> heldPane;

// Fills the pane with up to kHeldReports largest reports plus room for one
// more. Should the height guard cut a report short first, the pane holds as
// many as leave room for one more, and the counters say how many.
HeldPane& paneWithHeldReports() {
    if (heldPane) {
        return *heldPane;
    }
    heldPane = std::make_unique<HeldPane>();
    ShownPane& shown = heldPane->shown;
    const form::Form form = bench::loadLargestProject();
    const QString lastLine = lastLineOfReport(form);
    const double heapBefore = heapInUseMegabytes();
    const double residentBefore = residentMegabytes();
    int whole = 0;
    while (whole <= kHeldReports) {
        shown.calculate(form);
        if (shown.lastLine() != lastLine) {
            shown.undoLastReport();
            break;
        }
        ++whole;
        heldPane->heapMegabytesPerReport = (heapInUseMegabytes() - heapBefore) / whole;
        heldPane->residentMegabytesPerReport = (residentMegabytes() - residentBefore) / whole;
    }
    shown.undoLastReport();  // the room for the measured report
    heldPane->reports = whole - 1;
    return *heldPane;
}

// One more Calculate into the pane with held reports, taken back after each
// run so the pane holds the same for every run.
void calculateOverHeldReports(benchmark::State& state, const form::Form& form) {
    HeldPane& held = paneWithHeldReports();
    ShownPane& shown = held.shown;
    state.counters["held_reports"] = held.reports;
    state.counters["heap_mb_per_report"] = held.heapMegabytesPerReport;
    state.counters["rss_mb_per_report"] = held.residentMegabytesPerReport;
    state.counters["held_height_px"] = shown.height();
    if (held.reports < 1 ||
        !isLargestReport(shown, held.reports, lastLineOfReport(bench::loadLargestProject()))) {
        state.SkipWithError("the pane does not hold the largest reports whole");
        return;
    }
    const QString lastLine = lastLineOfReport(form);
    const int tables = shown.tableCount();
    const int blocks = shown.pane.document()->blockCount();
    for (auto _ : state) {
        shown.calculate(form);
        state.PauseTiming();
        const bool whole = shown.lastLine() == lastLine;
        shown.undoLastReport();
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the report was cut short by the pane's height guard");
            return;
        }
    }
    if (shown.tableCount() != tables || shown.pane.document()->blockCount() != blocks) {
        state.SkipWithError("undo did not take back the report");
    }
}

void BM_ReportLargestTenReports(benchmark::State& state) {
    const form::Form form = bench::loadLargestProject();
    calculateOverHeldReports(state, form);
}

void BM_ReportDemoTenReports(benchmark::State& state) {
    calculateOverHeldReports(state, demoForm());
}

BENCHMARK(BM_ReportDemo)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ReportLargestEmptyPane)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_ReportLargestTenReports)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(BM_ReportDemoTenReports)->Unit(benchmark::kMillisecond)->Repetitions(3);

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
    heldPane.reset();
    return 0;
}
