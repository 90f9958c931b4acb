// Searches in the diet view, from the "Search" button to the painted food list, with a 1,000-line personal
// food file: an empty text (every built-in food and every personal line) and "cheese" (44 built-in foods).
#include "bench/BenchUiMain.h"
#include "controls/MessageBox.h"
#include "core/ProfileFile.h"
#include "core/UserFoodFile.h"
#include "core/VytDoc.h"
#include "view/FoodListBox.h"
#include "view/VytView.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

void SearchToPaintedList(benchmark::State& state, const QString& text, int nExpected)
{
    QTemporaryDir dir;
    SetAppProfilePath(dir.filePath("VYT.INI").toStdString());
    SetMessageBoxHook([](const QString&, MbIcon, MbButtons) { return MbResult::Ok; });
    const QString path = dir.filePath("userfood.txt");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        for (int k = 0; k < 1000; ++k) {
            file.write(QStringLiteral("\"Personal food number %1 (1 portion)\",%2,%3,4,20,6,10,30,1\r\n")
                           .arg(k)
                           .arg(50 + k % 200)
                           .arg(100 + k % 400)
                           .toUtf8());
        }
    }
    theUserFoodFile.Open(path.toStdString());

    CVytDoc doc;
    doc.OnNewDocument();
    QWidget frame;
    frame.resize(1024, 740);
    CVytView view(&doc, &frame);
    view.setGeometry(frame.rect());
    view.OnInitialUpdate();
    frame.show();
    // Painting needs the window exposed, which the event loop reports.
    for (int i = 0; i < 10 && !frame.windowHandle()->isExposed(); ++i) {
        QApplication::processEvents();
    }
    view.OnSearchMode();
    view.findChild<QLineEdit*>("IDC_SEARCHTEXT")->setText(text);
    if (!frame.windowHandle()->isExposed()) {
        state.SkipWithError("the window was never exposed, so nothing would be painted");
        return;
    }
    auto* button = view.findChild<QPushButton*>("IDC_SEARCH");
    auto* list = view.findChild<CFoodListBox*>("IDC_FOODLIST");

    for (auto _ : state) {
        button->click();
        list->viewport()->repaint(); // the items are painted on the viewport
    }
    if (list->GetCount() != nExpected) {
        state.SkipWithError("the search did not list the foods expected");
    }
    state.counters["items"] = list->GetCount();

    theUserFoodFile.Close();
    SetMessageBoxHook({});
}
void BM_EmptySearchToPaintedList(benchmark::State& state)
{
    SearchToPaintedList(state, QString(), 1961);
}
BENCHMARK(BM_EmptySearchToPaintedList)->Unit(benchmark::kMillisecond);

void BM_CheeseSearchToPaintedList(benchmark::State& state)
{
    SearchToPaintedList(state, QStringLiteral("cheese"), 44);
}
BENCHMARK(BM_CheeseSearchToPaintedList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
