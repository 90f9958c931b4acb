#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// Drops the one warning Qt's offscreen platform gives for every window that is shown ("This plugin does not
// support propagateSizeHints()"), so it does not bury the figures; every other message passes on.
inline void SilenceOffscreenSizeHintWarnings()
{
    static QtMessageHandler previous = nullptr;
    previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && text.contains(QLatin1String("propagateSizeHints")))
                return;
            if (previous != nullptr)
                previous(type, context, text);
        });
}

// The main function of a benchmark of widgets: one application object on Qt's offscreen platform, then the
// benchmarks the command line asks for. Returns the exit code.
inline int RunOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SilenceOffscreenSizeHintWarnings();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
