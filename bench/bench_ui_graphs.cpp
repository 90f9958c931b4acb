// The graphs from the command to the painted window: a day window with a full day runs the nutrient graph
// (32786) or the caloric analysis (32785); the clock stops once both of the window's graphs have been painted
// (at the first event after their paint). Also the drawing alone, into an image of the dialog's graph size.
#include "app/AppDialogs.h"
#include "bench/BenchUiMain.h"
#include "controls/ChartControl.h"
#include "controls/ChartPainter.h"
#include "controls/MessageBox.h"
#include "core/CommandIds.h"
#include "core/ProfileFile.h"
#include "core/VytDoc.h"
#include "view/VytView.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>
#include <set>

namespace {

// A day of 17 foods over the six meals, liver at dinner for a vitamin A total above 9,000.
void FillDay(CVytDoc& doc)
{
    const std::vector<std::vector<int>> foods = {
        {28, 109, 259, 351}, {161}, {666, 76, 109}, {577, 577, 308}, {233, 510, 601, 734}, {160, 259}};
    for (int m = 0; m < MEAL_COUNT; ++m)
        for (int f : foods[static_cast<std::size_t>(m)])
            doc.m_meal[static_cast<std::size_t>(m)].Add(
                std::make_unique<CFood>(static_cast<std::uint16_t>(f), 1.0f));
}

// Closes the modal window once each of its graphs has been painted, and notes the time then.
class CGraphsPainted : public QObject
{
public:
    explicit CGraphsPainted(int nGraphs) : m_nGraphs(nGraphs) {}
    std::set<QObject*> painted;
    qint64 nsecs = -1;
    QElapsedTimer timer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<CChartControl*>(watched) != nullptr) {
            painted.insert(watched);
            if (static_cast<int>(painted.size()) == m_nGraphs && nsecs < 0) {
                // The next event comes after this paint has been drawn.
                QTimer::singleShot(0, [this] {
                    nsecs = timer.nsecsElapsed();
                    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                        dialog->reject();
                });
            }
        }
        return false;
    }

private:
    int m_nGraphs;
};

class CDayWindow
{
public:
    CDayWindow()
    {
        SetAppProfilePath(m_dir.filePath("VYT.INI").toStdString());
        SetMessageBoxHook([](const QString&, MbIcon, MbButtons) { return MbResult::Ok; });
        InstallAppDialogs();
        m_doc.OnNewDocument();
        FillDay(m_doc);
        m_frame.resize(1024, 740);
        m_view = std::make_unique<CVytView>(&m_doc, &m_frame);
        m_view->setGeometry(m_frame.rect());
        m_view->OnInitialUpdate();
        m_frame.show();
        QApplication::processEvents();
    }
    ~CDayWindow() { m_view.reset(); }

    // Seconds from the command to its painted window; negative when the window never painted its graphs.
    double Run(unsigned id, int nGraphs)
    {
        CGraphsPainted painted(nGraphs);
        qApp->installEventFilter(&painted);
        painted.timer.start();
        const bool bRan = m_view->OnCommand(id);
        qApp->removeEventFilter(&painted);
        return bRan && painted.nsecs >= 0 ? static_cast<double>(painted.nsecs) / 1e9 : -1;
    }

private:
    QTemporaryDir m_dir;
    CVytDoc m_doc;
    QWidget m_frame;
    std::unique_ptr<CVytView> m_view;
};

CDayWindow& Window()
{
    static CDayWindow& window = KeptUntilBenchmarksEnd(new CDayWindow);
    return window;
}

void RunCommand(benchmark::State& state, unsigned id, int nGraphs)
{
    for (auto _ : state) {
        const double seconds = Window().Run(id, nGraphs);
        if (seconds < 0) {
            state.SkipWithError("the window did not paint its graphs");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_NutrientGraphCommandToPaint(benchmark::State& state)
{
    RunCommand(state, ID_VIEW_NUTRIENT_ANALYSIS, 1);
}
BENCHMARK(BM_NutrientGraphCommandToPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_CaloricAnalysisCommandToPaint(benchmark::State& state)
{
    RunCommand(state, ID_VIEW_CALORIC_ANALYSIS, 2);
}
BENCHMARK(BM_CaloricAnalysisCommandToPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The drawing alone: a graph of the dialog's size (about 333 x 166 pixels), pie and bars.
void BM_PaintChart(benchmark::State& state)
{
    CChartData data;
    data.kind = state.range(0) == 0 ? ChartKind::Pie : ChartKind::Bar;
    data.title = "Vitamin A Percentage from Each Meal";
    data.values = {143, 23, 213, 0, 9173, 33};
    data.legendTexts = QStringList{"BREAKFAST",         "SNACK - Morning", "LUNCH",
                                   "SNACK - Afternoon", "DINNER",          "SNACK - Evening"};
    data.labelTexts = data.legendTexts;
    data.units = QStringList(6, "r.e.");
    if (data.kind == ChartKind::Bar)
        data.references = {800, 800, 800, 800, 800, 800};
    CChartLook look;
    look.font = QApplication::font();
    look.bMonochrome = state.range(1) != 0;
    QImage image(333, 166, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        PaintChart(p, QRectF(image.rect()), data, look);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintChart)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"bars", "mono"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
