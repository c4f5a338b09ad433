// The design study of the largest input the window takes
// (examples/largest.ini: 20 apparatus, so 20 candidate designs of 50
// products each), as kalmeno-calc --design-study runs it: the time of one
// whole study and the memory it leaves behind.

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "bench/largestproject.h"
#include "results/designstudy.h"

namespace {

double peakResidentKilobytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

void studyOf(benchmark::State& state, results::BatchRule rule) {
    const form::Form form = bench::loadLargestProject();
    if (!bench::hasLargestCounts(form)) {
        state.SkipWithError("examples/largest.ini is missing or no longer the largest input");
        return;
    }
    results::StudySettings settings;
    settings.rule = rule;
    settings.cost = results::CostLaw{1, 0.6L};
    std::size_t candidates = 0;
    for (auto _ : state) {
        const results::DesignStudy study = results::designStudy(form, settings, ',');
        candidates = study.candidates.size();
        benchmark::DoNotOptimize(study.candidates.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["peak_rss_kb"] = peakResidentKilobytes();
}

void BM_StudyLargestBatches(benchmark::State& state) {
    studyOf(state, results::BatchRule::Largest);
}

void BM_StudyEnteredBatches(benchmark::State& state) {
    studyOf(state, results::BatchRule::Entered);
}

BENCHMARK(BM_StudyLargestBatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudyEnteredBatches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
