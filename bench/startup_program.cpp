// The program as the start-up benchmark starts it: the same entry point as vyt (RunVytApp, with its own
// application object and command line), linked with the program's libraries only, so the loader's work is
// the program's own. A function run as Qt's application object is made watches for the main window's first
// paint; once that paint has been drawn it prints the nanoseconds since GRAVIDEL_STARTUP_SPAWN_NS (monotonic
// clock) and ends at once, without tearing down. Started by bench_ui_startup as "startup_program" for a new
// day or "startup_program -e" for no day; not named bench_*, so `make bench` does not run it by itself. With
// GRAVIDEL_STARTUP_UNTIL=splash it waits instead for the first paint of the splash window, which comes after
// all the rest of a start (the program's icon, the open socket, the registration), so its peak memory is the
// whole start's.
#include "app/MainFrame.h"
#include "app/VytApp.h"
#include "bench/FirstPaint.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

long long g_spawnNs = 0;

// Sees every event before the program's own filters do, as the benchmark's watch on the frame did.
class CFirstPaintOfFrame : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (!m_bSeen && qobject_cast<CMainFrame*>(watched) != nullptr) {
            m_bSeen = true;
            if (!m_bUntilSplash)
                StampAfterThisPaint();
        } else if (m_bSeen && m_bUntilSplash && watched->isWidgetType() &&
                   static_cast<QWidget*>(watched)->windowType() == Qt::SplashScreen) {
            m_bUntilSplash = false;
            StampAfterThisPaint();
        }
        return false;
    }

private:
    // Queued now, so it runs once the whole paint has been drawn and flushed, before whatever the program
    // queues behind that paint (after the main window's: its splash window, the socket, the registration).
    static void StampAfterThisPaint()
    {
        QTimer::singleShot(0, qApp, [] {
            std::printf("%lld\n", NowNs() - g_spawnNs);
            std::fflush(stdout);
            _exit(0);
        });
    }

    bool m_bSeen = false;
    bool m_bUntilSplash = qEnvironmentVariable("GRAVIDEL_STARTUP_UNTIL") == QLatin1String("splash");
};

void WatchFirstPaint()
{
    SilenceOffscreenSizeHintWarnings();
    qApp->installEventFilter(new CFirstPaintOfFrame);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)

int main(int argc, char** argv)
{
    const char* spawn = std::getenv("GRAVIDEL_STARTUP_SPAWN_NS");
    if (spawn == nullptr)
        return 2;
    g_spawnNs = std::atoll(spawn);
    RunVytApp(argc, argv);
    return 3; // the program ended without painting its window
}
