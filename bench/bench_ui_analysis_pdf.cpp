// Printing the nutritional analysis to PDF the way the program does: QPdfWriter at 1200 pixels per inch on a
// Letter page, the painter canvas, the whole job into memory. A typical day of 25 entries, and once the
// largest day a file holds (32,764 entries).
#include "bench/BenchUiMain.h"
#include "controls/PainterCanvas.h"
#include "core/DayReport.h"
#include "core/PrintFont.h"
#include "core/VytDoc.h"
#include "output/AnalysisLayout.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

CDayReport MakeReport(int nEntries)
{
    CVytDoc doc;
    doc.OnNewDocument();
    doc.SetTitle("KVX1");
    for (int i = 0; i < nEntries; ++i)
        doc.m_meal[static_cast<std::size_t>(i % MEAL_COUNT)].Add(std::make_unique<CFood>(
            static_cast<std::uint16_t>((i * 37) % 961), 0.5f + static_cast<float>(i % 7) * 0.75f));
    return BuildDayReport(doc, 30);
}

void BM_AnalysisToPdf(benchmark::State& state)
{
    const CDayReport report = MakeReport(static_cast<int>(state.range(0)));
    int nPages = 0;
    qint64 nBytes = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(1200);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                             QMarginsF(10, 10, 10, 10), QPageLayout::Point));
            QPainter painter(&writer);
            CPainterCanvas canvas(painter, &writer);
            CPrintFont font;
            nPages = PrintAnalysis(report, canvas, font).nPages;
        }
        nBytes = bytes.size();
        benchmark::DoNotOptimize(nBytes);
    }
    state.counters["pages"] = nPages;
    state.counters["bytes"] = static_cast<double>(nBytes);
}
BENCHMARK(BM_AnalysisToPdf)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysisToPdf)->Arg(32764)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
