// Opening a saved day in the diet view, from the file to the painted window: a day of 30,000 entries (5,000
// a meal, the first meal listed) beside a day of 3. The ratio benchmark opens the two in turn, so that both
// meet the same load on a shared machine, and reports the ratio of their median times.
#include "bench/BenchUiMain.h"
#include "controls/MessageBox.h"
#include "core/DayArchive.h"
#include "core/ProfileFile.h"
#include "core/VytDoc.h"
#include "view/FoodListBox.h"
#include "view/VytView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int LARGE_DAY = 30000;
constexpr int SMALL_DAY = 3;

// Foods of every length and servings that are not all whole, spread over the six meals in turn.
CDayMeals MakeDay(int nEntries)
{
    CDayMeals meals;
    for (int i = 0; i < nEntries; ++i)
        meals[static_cast<std::size_t>(i % MEAL_COUNT)].Add(std::make_unique<CFood>(
            static_cast<std::uint16_t>((i * 37) % 961), 0.5f + static_cast<float>(i % 7) * 0.75f));
    return meals;
}

// Sees the first paint of a window's child list.
class CPaintSeen : public QObject
{
public:
    bool bSeen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            bSeen = true;
        return false;
    }
};

class CDayFiles
{
public:
    CDayFiles()
    {
        SetAppProfilePath(m_dir.filePath("VYT.INI").toStdString());
        SetMessageBoxHook([](const QString&, MbIcon, MbButtons) { return MbResult::Ok; });
        WriteDayFile(Path(SMALL_DAY), MakeDay(SMALL_DAY));
        WriteDayFile(Path(LARGE_DAY), MakeDay(LARGE_DAY));
    }
    std::string Path(int nEntries) const
    {
        return m_dir.filePath(QStringLiteral("day%1.qdy").arg(nEntries)).toStdString();
    }

private:
    QTemporaryDir m_dir;
};

const CDayFiles& Files()
{
    static const CDayFiles files;
    return files;
}

// Reads the day, builds its view in a 1024 x 740 window, shows it and returns the seconds until the meal list
// has been painted (its one paint: nothing of the window is painted again after it); a negative value when it
// never was. The window and the day are closed after the time is taken; how long that took goes to
// *pTeardown when given.
double OpenAndPaint(int nEntries, double* pTeardown = nullptr)
{
    const std::string path = Files().Path(nEntries);
    QElapsedTimer timer;
    QElapsedTimer teardown;
    double seconds = -1;
    {
        timer.start();
        CVytDoc doc;
        if (doc.OnOpenDocument(path))
            return -1;
        QWidget frame;
        frame.resize(1024, 740);
        CVytView view(&doc, &frame);
        view.setGeometry(frame.rect());
        view.OnInitialUpdate();
        auto* meals = view.findChild<CFoodListBox*>("IDC_MEALLIST");
        if (meals == nullptr || meals->GetCount() != (nEntries + MEAL_COUNT - 1) / MEAL_COUNT)
            return -1;
        CPaintSeen seen;
        meals->viewport()->installEventFilter(&seen);
        frame.show();
        for (int i = 0; i < 1000 && !seen.bSeen; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (seen.bSeen)
            seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        teardown.start(); // the view, the window and the day go at the end of this block
    }
    if (pTeardown != nullptr)
        *pTeardown = static_cast<double>(teardown.nsecsElapsed()) / 1e9;
    return seconds;
}

void BM_OpenDayToPaintedView(benchmark::State& state)
{
    const int nEntries = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double seconds = OpenAndPaint(nEntries);
        if (seconds < 0) {
            state.SkipWithError("the day was not listed and painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_OpenDayToPaintedView)
    ->Arg(SMALL_DAY)
    ->Arg(LARGE_DAY)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The ratio counts the open to the painted window only; closing the window and the day afterwards is shown
// apart (small_close_ms, large_close_ms: medians), as a user pays it when closing the day, not when opening.
void BM_OpenDayRatioLargeToSmall(benchmark::State& state)
{
    std::vector<double> small;
    std::vector<double> large;
    std::vector<double> smallClose;
    std::vector<double> largeClose;
    for (auto _ : state) {
        double closeSmall = 0;
        double closeLarge = 0;
        const double a = OpenAndPaint(SMALL_DAY, &closeSmall);
        const double b = OpenAndPaint(LARGE_DAY, &closeLarge);
        if (a < 0 || b < 0) {
            state.SkipWithError("a day was not listed and painted");
            break;
        }
        small.push_back(a);
        large.push_back(b);
        smallClose.push_back(closeSmall);
        largeClose.push_back(closeLarge);
        state.SetIterationTime(b);
    }
    const double smallMedian = Median(small);
    state.counters["median_ratio_to_small"] = smallMedian > 0 ? Median(large) / smallMedian : 0;
    state.counters["small_ms"] = smallMedian * 1e3;
    state.counters["small_close_ms"] = Median(smallClose) * 1e3;
    state.counters["large_close_ms"] = Median(largeClose) * 1e3;
}
BENCHMARK(BM_OpenDayRatioLargeToSmall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
