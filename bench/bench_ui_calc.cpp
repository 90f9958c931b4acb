// A calculator from its menu command to its first painted picture, run through the main window as the Tools
// menu runs it (with no day open): the dialog is built from its template, reads its settings, computes what
// it shows and is painted. The clock stops once that first paint has been drawn; the dialog is then closed.
#include "app/AppDialogs.h"
#include "app/MainFrame.h"
#include "bench/BenchUiMain.h"
#include "calc/CalcDialog.h"
#include "controls/MessageBox.h"
#include "core/CommandIds.h"
#include "core/ProfileFile.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// Watches for the first paint of a calculator and closes it once that paint is drawn.
class CCalcPainted : public QObject
{
public:
    long long nPaintedNs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<CCalcDialog*>(watched);
        if (event->type() == QEvent::Paint && dialog != nullptr && nPaintedNs == 0) {
            // The paint is being delivered; the time is taken after it has been drawn.
            QTimer::singleShot(0, dialog, [this, dialog] {
                nPaintedNs = NowNs();
                dialog->reject();
            });
        }
        return false;
    }
};

struct CBenchFrame
{
    CBenchFrame()
    {
        SetAppProfilePath(m_dir.filePath("VYT.INI").toStdString());
        SetMessageBoxHook([](const QString&, MbIcon, MbButtons) { return MbResult::Ok; });
        InstallAppDialogs();
        m_frame.resize(1024, 740);
        m_frame.show();
        QApplication::processEvents();
    }
    QTemporaryDir m_dir;
    CMainFrame m_frame;
};

void BM_CalculatorCommandToPaintedDialog(benchmark::State& state)
{
    static CBenchFrame& bench = KeptUntilBenchmarksEnd(new CBenchFrame);
    const auto id = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        CCalcPainted painted;
        qApp->installEventFilter(&painted);
        const long long start = NowNs();
        const bool bRouted = bench.m_frame.RouteCommand(id);
        qApp->removeEventFilter(&painted);
        if (!bRouted || painted.nPaintedNs == 0) {
            state.SkipWithError("the calculator was not shown and painted");
            break;
        }
        state.SetIterationTime(static_cast<double>(painted.nPaintedNs - start) / 1e9);
    }
}
BENCHMARK(BM_CalculatorCommandToPaintedDialog)
    ->ArgName("command")
    ->Arg(ID_TOOLS_CALORIC_MOTHER)
    ->Arg(ID_TOOLS_DESIRABLE_WEIGHT)
    ->Arg(ID_TOOLS_CALORIC_CHILD)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
