// What shell registration adds to every start: the usual case, where everything is already registered and
// only has to be read and compared, beside a first start that writes every file.
#include "app/ShellRegistration.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Both homes lie under root, so two calls with different roots share no files, and the caller's
// temporary folder takes everything away when it goes.
CShellRegistrationPlace PlaceIn(const QString& root)
{
    CShellRegistrationPlace place;
    place.strExePath = QStringLiteral("/opt/Quorvanta Gravidel/vyt");
    place.strDataHome = root + QStringLiteral("/data");
    place.strConfigHome = root + QStringLiteral("/config");
    place.bUpdateMimeDatabase = false;
    return place;
}

void BM_RegisterAlreadyRegistered(benchmark::State& state)
{
    QTemporaryDir tmp;
    const CShellRegistrationPlace place = PlaceIn(tmp.path());
    // This untimed call fills the folder; the loop passes the same place again, so each timed call
    // finds its files there.
    if (!RegisterShellTypes(place).bOk)
        state.SkipWithError("first registration failed");
    for (auto _ : state) {
        CShellRegistrationResult result = RegisterShellTypes(place);
        // One changed file means the round timed a write, not just the comparison.
        if (!result.changedFiles.isEmpty())
            state.SkipWithError("a registered file was written again");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RegisterAlreadyRegistered)->Unit(benchmark::kMicrosecond);

void BM_RegisterFirstTime(benchmark::State& state)
{
    QTemporaryDir tmp;
    int n = 0;
    for (auto _ : state) {
        // Each round gets a root of its own, tmp/0, then tmp/1 and so on, so nothing is registered
        // there yet; building that path is timed too.
        CShellRegistrationResult result = RegisterShellTypes(PlaceIn(tmp.filePath(QString::number(n++))));
        // Must follow the number of files a full registration writes.
        if (result.changedFiles.size() != 5)
            state.SkipWithError("the first registration did not write every file");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RegisterFirstTime)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
