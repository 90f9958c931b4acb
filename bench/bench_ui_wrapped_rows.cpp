// A food-list row's first drawing: making its kept layout (composed from kept words, or shaped by Qt) and
// drawing it, for the built-in food names as the lists wrap them.
#include "bench/BenchUiMain.h"
#include "controls/TextWrapper.h"
#include "core/Food.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

// The drawn texts of the built-in foods as the food list wraps them in its font, at a list's width.
std::vector<CTextWrapper::Result> WrappedNames(const QFont& font)
{
    const CTextWrapper wrapper(font);
    std::vector<CTextWrapper::Result> rows;
    for (int food = 0; food < BUILTIN_FOOD_COUNT; ++food) {
        const QString text = QStringLiteral("- ") +
                             QString::fromStdString(CFood::GetFoodName(static_cast<std::uint16_t>(food)))
                                 .section(QLatin1Char(';'), 1);
        rows.push_back(wrapper.Wrap(text, 380));
    }
    return rows;
}

// Heap bytes in use now.
double HeapInUse()
{
    return static_cast<double>(mallinfo2().uordblks);
}

// Memory, in a process of its own (--benchmark_filter=BM_KeptRowsMemory): what stays behind once every
// built-in name has been drawn once and its row is gone (the words kept for the whole program), then what a
// list's 256 kept rows hold at most.
void BM_KeptRowsMemory(benchmark::State& state)
{
    const QFont font = QApplication::font();
    const std::vector<CTextWrapper::Result> rows = WrappedNames(font);
    double rowBytes = 0;
    double leftBytes = 0;
    for (auto _ : state) {
        for (const bool bWordsKept : {false, true}) {
            const double start = HeapInUse();
            std::vector<std::unique_ptr<CWrappedTextLayout>> kept;
            for (std::size_t k = 0; k < rows.size(); ++k) {
                kept.push_back(std::make_unique<CWrappedTextLayout>(rows[k].strDrawn, font));
                if (kept.size() == 256) {
                    if (bWordsKept)
                        rowBytes = std::max(rowBytes, HeapInUse() - start);
                    kept.clear();
                }
            }
            kept.clear();
            if (!bWordsKept)
                leftBytes = HeapInUse() - start;
        }
    }
    state.counters["bytes_of_256_rows"] = rowBytes;
    state.counters["bytes_left_after_all_names"] = leftBytes;
}
BENCHMARK(BM_KeptRowsMemory)->Iterations(1);

// Making a row's layout, each name in turn; after the first round every word is kept.
void BM_MakeRowLayout(benchmark::State& state)
{
    const QFont font = QApplication::font();
    const std::vector<CTextWrapper::Result> rows = WrappedNames(font);
    std::size_t k = 0;
    for (auto _ : state) {
        const CWrappedTextLayout layout(rows[k].strDrawn, font);
        benchmark::DoNotOptimize(&layout);
        k = (k + 1) % rows.size();
    }
}
BENCHMARK(BM_MakeRowLayout);

// Making every name's row once with no word kept yet, as a process's first rows are made: each round
// starts from no kept words.
void BM_MakeRowLayoutFirstRound(benchmark::State& state)
{
    const QFont font = QApplication::font();
    const std::vector<CTextWrapper::Result> rows = WrappedNames(font);
    for (auto _ : state) {
        state.PauseTiming();
        CWrappedTextLayout::ForgetKeptWords();
        state.ResumeTiming();
        for (const CTextWrapper::Result& r : rows) {
            const CWrappedTextLayout layout(r.strDrawn, font);
            benchmark::DoNotOptimize(&layout);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rows.size()));
}
BENCHMARK(BM_MakeRowLayoutFirstRound);

// Drawing a made row on an image, as a list paints it.
void BM_DrawRowLayout(benchmark::State& state)
{
    const QFont font = QApplication::font();
    const std::vector<CTextWrapper::Result> rows = WrappedNames(font);
    std::vector<std::unique_ptr<CWrappedTextLayout>> layouts;
    for (const CTextWrapper::Result& r : rows)
        layouts.push_back(std::make_unique<CWrappedTextLayout>(r.strDrawn, font));
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    std::size_t k = 0;
    for (auto _ : state) {
        layouts[k]->Draw(painter, QRect(3, 0, 390, rows[k].nHeight));
        k = (k + 1) % rows.size();
    }
}
BENCHMARK(BM_DrawRowLayout);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
