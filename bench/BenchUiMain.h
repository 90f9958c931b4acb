#pragma once

#include "bench/FirstPaint.h"

#include <QApplication>
#include <benchmark/benchmark.h>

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
