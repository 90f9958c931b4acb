// vyt-report over a year of days: 365 day files of 25 entries each reported as CSV and as PDF, in this
// process through the tool's own entry point, beside reading the same files for their totals with
// CDay::LoadDayTotal as the weight control plan does. The ratio of report to LoadDayTotal is the figure.
#include "core/Day.h"
#include "core/DayArchive.h"
#include "tools/ReportTool.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int DAY_COUNT = 365;
constexpr int ENTRIES_PER_DAY = 25;

// The year's files in a temporary folder, removed at exit.
class CYear
{
public:
    CYear() : m_dir(fs::temp_directory_path() / ("bench-report-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
        for (int d = 0; d < DAY_COUNT; ++d) {
            CDayMeals meals;
            for (int i = 0; i < ENTRIES_PER_DAY; ++i) {
                const auto food = static_cast<std::uint16_t>((d * 131 + i * 37) % 961);
                meals[static_cast<std::size_t>(i % MEAL_COUNT)].Add(
                    std::make_unique<CFood>(food, 0.5f + static_cast<float>((d + i) % 4)));
            }
            const std::string path = (m_dir / ("day" + std::to_string(d) + ".qdy")).string();
            WriteDayFile(path, meals);
            m_paths.push_back(path);
        }
    }
    ~CYear()
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const std::vector<std::string>& Paths() const { return m_paths; }
    std::string Output(const char* name) const { return (m_dir / name).string(); }

private:
    fs::path m_dir;
    std::vector<std::string> m_paths;
};

const CYear& Year()
{
    static const CYear year;
    return year;
}

void BM_LoadDayTotal365(benchmark::State& state)
{
    const CYear& year = Year();
    for (auto _ : state) {
        CNutrients sum;
        for (const std::string& path : year.Paths())
            sum += CDay::LoadDayTotal(path);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_LoadDayTotal365)->Unit(benchmark::kMillisecond);

// The report of the year to standard output (here /dev/null), or with output to that file, replaced
// through a temporary file flushed to disk at every run.
void RunReport365(benchmark::State& state, const char* format, const char* output)
{
    const CYear& year = Year();
    std::vector<std::string> args = {"--format", format};
    if (output != nullptr) {
        args.push_back("--output");
        args.push_back(year.Output(output));
    }
    args.insert(args.end(), year.Paths().begin(), year.Paths().end());
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state) {
        if (RunReport(args, devNull, devNull) != REPORT_EXIT_OK)
            state.SkipWithError("the report failed");
    }
    ::close(devNull);
    if (output != nullptr)
        state.counters["bytes"] = static_cast<double>(fs::file_size(year.Output(output)));
}

void BM_ReportCsv365(benchmark::State& state)
{
    RunReport365(state, "csv", nullptr);
}
BENCHMARK(BM_ReportCsv365)->Unit(benchmark::kMillisecond);

void BM_ReportCsv365ToFile(benchmark::State& state)
{
    RunReport365(state, "csv", "year.csv");
}
BENCHMARK(BM_ReportCsv365ToFile)->Unit(benchmark::kMillisecond);

void BM_ReportPdf365(benchmark::State& state)
{
    RunReport365(state, "pdf", nullptr);
}
BENCHMARK(BM_ReportPdf365)->Unit(benchmark::kMillisecond);

void BM_ReportPdf365ToFile(benchmark::State& state)
{
    RunReport365(state, "pdf", "year.pdf");
}
BENCHMARK(BM_ReportPdf365ToFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The PDF's pages need Qt Gui's fonts and painter; the tool itself makes the same application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
