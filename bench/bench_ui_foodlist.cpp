// Filling the food list the way the view does (all foods of a search in one go, redrawing off) and painting
// it.
#include "view/FoodListBox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int ITEM_COUNT = 1961; // 961 built-in foods and a thousand personal ones

// Food texts of the usual lengths; every eighth one is long enough to wrap in the list.
const QStringList& FoodTexts()
{
    static const QStringList texts = [] {
        QStringList list;
        const QString words[] = {"Beef",  "ground", "lean",  "broiled", "Cheese",   "cheddar",
                                 "Milk",  "whole",  "Bread", "white",   "enriched", "Apple",
                                 "juice", "canned", "Eggs",  "fried"};
        for (int i = 0; i < ITEM_COUNT; ++i) {
            QString name;
            const int wordCount = i % 8 == 0 ? 16 : 3 + i % 4;
            for (int w = 0; w < wordCount; ++w)
                name += (w ? ", " : "") + words[(i + w * 7) % 16];
            list << QStringLiteral("%1;%2 (1 cup)").arg(i).arg(name);
        }
        return list;
    }();
    return texts;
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

void Fill(CFoodListBox& list)
{
    list.setUpdatesEnabled(false);
    list.ResetContent();
    for (const QString& text : FoodTexts())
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
    for (auto _ : state) {
        Fill(list);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * ITEM_COUNT);
}
BENCHMARK(BM_FoodListFill)->Unit(benchmark::kMillisecond);

void BM_FoodListFillAndPaint(benchmark::State& state)
{
    CFoodListBox& list = List();
    QImage image(list.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        Fill(list);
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
    Fill(list);
    list.doItemsLayout();
    QImage image(list.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        Paint(list, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FoodListPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
