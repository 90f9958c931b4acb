// Laying out the nutritional analysis on a canvas that only counts what is drawn: a typical day of 25
// entries and the largest day a file holds (32,764 entries), on a Letter page at 1200 pixels per inch with
// the spacing of a 12-point line; and building the largest day's report from its document.
#include "core/DayReport.h"
#include "core/PrintFont.h"
#include "core/RecordingCanvas.h"
#include "core/VytDoc.h"
#include "output/AnalysisLayout.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int LARGEST_DAY = 32764;

void MakeDay(CVytDoc& doc, int nEntries)
{
    doc.OnNewDocument();
    doc.SetTitle("KVX1");
    for (int i = 0; i < nEntries; ++i)
        doc.m_meal[static_cast<std::size_t>(i % MEAL_COUNT)].Add(std::make_unique<CFood>(
            static_cast<std::uint16_t>((i * 37) % 961), 0.5f + static_cast<float>(i % 7) * 0.75f));
}

// Letter at 1200 per inch less 10-point margins; a 12-point line is 233 pixels high, its characters 120 wide.
const CCanvasMetrics LETTER{1200, 1200, 9866, 12866, 233, 120};

void BM_LayOutAnalysis(benchmark::State& state)
{
    CVytDoc doc;
    MakeDay(doc, static_cast<int>(state.range(0)));
    const CDayReport report = BuildDayReport(doc, 30);
    int nPages = 0;
    long nDrawn = 0;
    for (auto _ : state) {
        CRecordingCanvas canvas(LETTER, false);
        CPrintFont font;
        nPages = PrintAnalysis(report, canvas, font).nPages;
        nDrawn = canvas.GetDrawCount();
        benchmark::DoNotOptimize(nPages);
    }
    state.counters["pages"] = nPages;
    state.counters["drawn"] = static_cast<double>(nDrawn);
}
BENCHMARK(BM_LayOutAnalysis)->Arg(25)->Arg(LARGEST_DAY)->Unit(benchmark::kMillisecond);

void BM_BuildLargestReport(benchmark::State& state)
{
    CVytDoc doc;
    MakeDay(doc, LARGEST_DAY);
    for (auto _ : state) {
        CDayReport report = BuildDayReport(doc, 30);
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_BuildLargestReport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
