// The yardstick of the start-up benchmark: a bare Qt main window given the full screen, with a menu bar and
// a status bar or without, in an executable of its own that loads Qt Widgets only. Started by
// bench_ui_startup as "startup_yardstick MODE SPAWN_NS"; prints the nanoseconds from SPAWN_NS (monotonic
// clock) to the end of its first paint and ends at once.
#include "bench/FirstPaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const bool bMenus = std::strcmp(argv[1], "menubar") == 0;
    const long long spawnNs = std::atoll(argv[2]);
    SilenceOffscreenSizeHintWarnings();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quorvanta Gravidel"));
    if (bMenus) {
        // What any window with text pays for fonts at start.
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
        window.statusBar()->showMessage(QStringLiteral("For Help, press F1"));
    }
    // As the program does: with no window manager, nothing maximizes the window, and a window left at its
    // default size would pay for a backing store a fraction of the screen's.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    CFirstPaint watch(&window);
    app.exec();
    std::printf("%lld\n", watch.PaintedNs() - spawnNs);
    std::fflush(stdout);
    _exit(0);
}
