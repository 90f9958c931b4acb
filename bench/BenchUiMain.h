#pragma once

#include "bench/FirstPaint.h"
#include "controls/LazyIconStyle.h"

#include <QApplication>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// What RunOffscreenBenchmarks destroys once the benchmarks have run, newest first.
inline std::vector<std::shared_ptr<void>>& BenchmarkKeepers()
{
    static std::vector<std::shared_ptr<void>> s_keepers;
    return s_keepers;
}

// Keeps object, made with new, for the rest of the benchmarks and destroys it after them while the
// application object still exists: widgets kept in static objects would be destroyed after it, which they
// cannot survive. Returns object.
template <class T> T& KeptUntilBenchmarksEnd(T* object)
{
    BenchmarkKeepers().push_back(std::shared_ptr<T>(object));
    return *object;
}

// The main function of a benchmark of widgets: one application object on Qt's offscreen platform, then the
// benchmarks the command line asks for. Returns the exit code.
inline int RunOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SilenceOffscreenSizeHintWarnings();
    QApplication app(argc, argv);
    // The program's style and its one painting worker, as RunVytApp sets them up.
    InstallLazyIconStyle();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    while (!BenchmarkKeepers().empty())
        BenchmarkKeepers().pop_back();
    return 0;
}
