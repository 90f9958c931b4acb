// Filling the food list the way the view does (all foods of a search in one go, redrawing off) and painting
// it.
#include "bench/BenchUiMain.h"
#include "core/Food.h"
#include "view/FoodListBox.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int ITEM_COUNT = 1961; // 961 built-in foods and a thousand personal ones

// The texts of an empty search: every built-in food, then a thousand personal entries with names of the same
// lengths (the built-in names again, numbered from 1961).
QStringList RealTexts()
{
    QStringList list;
    for (int i = 0; i < BUILTIN_FOOD_COUNT; ++i)
        list << QString::fromStdString(CFood::GetFoodName(static_cast<std::uint16_t>(i)));
    for (int k = 0; k < ITEM_COUNT - BUILTIN_FOOD_COUNT; ++k) {
        const QString text = list[k % BUILTIN_FOOD_COUNT];
        list << QString::number(FIRST_USER_FOOD + k) + text.mid(text.indexOf(QLatin1Char(';')));
    }
    return list;
}

// The worst case: every name long enough to take two lines.
QStringList LongTexts()
{
    QStringList list;
    for (int i = 0; i < ITEM_COUNT; ++i)
        list << QStringLiteral(
                    "%1;Beef, ground, lean, broiled medium, with gravy, onions and mushrooms on a toasted "
                    "roll (1 sandwich)")
                    .arg(i);
    return list;
}

// The food list of a 1024 x 600 view.
CFoodListBox& List()
{
    static CFoodListBox* list = [] {
        auto* l = new CFoodListBox;
        l->setGeometry(0, 0, 410, 375);
        l->show();
        return l;
    }();
    return *list;
}

void Fill(CFoodListBox& list, const QStringList& texts)
{
    list.setUpdatesEnabled(false);
    list.ResetContent();
    for (const QString& text : texts)
        list.AddString(text);
    list.SetCurSel(0);
    list.setUpdatesEnabled(true);
}

void Paint(CFoodListBox& list, QImage& image)
{
    QPainter painter(&image);
    list.render(&painter);
}

void BM_FoodListFill(benchmark::State& state)
{
    CFoodListBox& list = List();
    const QStringList texts = RealTexts();
    for (auto _ : state) {
        Fill(list, texts);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * ITEM_COUNT);
}
BENCHMARK(BM_FoodListFill)->Unit(benchmark::kMillisecond);

void BM_FoodListFillLongNames(benchmark::State& state)
{
    CFoodListBox& list = List();
    const QStringList texts = LongTexts();
    for (auto _ : state) {
        Fill(list, texts);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * ITEM_COUNT);
}
BENCHMARK(BM_FoodListFillLongNames)->Unit(benchmark::kMillisecond);

void BM_FoodListFillAndPaint(benchmark::State& state)
{
    CFoodListBox& list = List();
    QImage image(list.size(), QImage::Format_RGB32);
    const QStringList texts = RealTexts();
    for (auto _ : state) {
        Fill(list, texts);
        // Laying out all items with their measured heights is part of the first paint.
        list.doItemsLayout();
        Paint(list, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FoodListFillAndPaint)->Unit(benchmark::kMillisecond);

void BM_FoodListPaint(benchmark::State& state)
{
    CFoodListBox& list = List();
    Fill(list, RealTexts());
    list.doItemsLayout();
    QImage image(list.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        Paint(list, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FoodListPaint)->Unit(benchmark::kMillisecond);

// An assistive tool that reads the state of every item of a list just filled and scrolled to its middle asks
// every item's place (offscreen or not): arg 0 is the item count. Every item is measured once, as the tool
// needs; what grows with the distance from the top item is the list's business.
void BM_FoodListEveryItemPlaceScrolledToTheMiddle(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CFoodListBox& list = List();
    const QStringList texts = RealTexts();
    std::int64_t sum = 0;
    for (auto _ : state) {
        list.ResetContent();
        list.AddStrings(count, [&texts](int k) { return texts[k % texts.size()]; });
        list.doItemsLayout();
        list.verticalScrollBar()->setValue(count / 2);
        for (int row = 0; row < count; ++row)
            sum += list.visualRect(list.model()->index(row, 0)).top();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FoodListEveryItemPlaceScrolledToTheMiddle)
    ->Arg(5000)
    ->Arg(CFoodListBox::MAX_ITEMS - 3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
