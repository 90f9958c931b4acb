// A food-list row's first drawing: making its kept layout (composed from kept words, or shaped by Qt) and
// drawing it, for the built-in food names as the lists wrap them.
#include "bench/BenchUiMain.h"
#include "controls/TextWrapper.h"
#include "core/Food.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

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
