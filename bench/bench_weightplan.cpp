// The weight control plan: adding one saved day to a year-long plan and projecting again, as the Add button
// does, beside the projection alone and the print-out of such a plan laid out on a recording canvas.
#include "calc/WeightPlanFormulas.h"
#include "calc/WeightPlanLayout.h"
#include "core/DayArchive.h"
#include "core/Food.h"
#include "core/RecordingCanvas.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A typical saved day (36 foods over the six meals) in the temporary folder, removed at exit.
class CPlanDayFile
{
public:
    CPlanDayFile()
        : m_path((fs::temp_directory_path() / ("bench-plan-" + std::to_string(::getpid()) + ".qdy")).string())
    {
        CDayMeals meals;
        for (int i = 0; i < 36; ++i)
            meals[static_cast<std::size_t>(i % MEAL_COUNT)].Add(std::make_unique<CFood>(
                static_cast<std::uint16_t>((i * 53) % 961), 1.0f + static_cast<float>(i % 3)));
        WriteDayFile(m_path, meals);
    }
    ~CPlanDayFile()
    {
        std::error_code ec;
        fs::remove(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& DayPath()
{
    static const CPlanDayFile file;
    return file.Path();
}

CWeightControlPlan YearPlan()
{
    CWeightControlPlan plan;
    for (int i = 0; i < 365; ++i)
        plan.AddDay(DayPath());
    plan.UpdateProjection();
    return plan;
}

// One Add on a 365-day plan: the file read for its totals, the sum, average and fat percent, the projection.
// The day is taken out again outside the clock, so every add meets 365 days.
void BM_AddDayTo365DayPlan(benchmark::State& state)
{
    CWeightControlPlan plan = YearPlan();
    for (auto _ : state) {
        if (plan.AddDay(DayPath()) != PlanAddResult::Added)
            state.SkipWithError("the day was not added");
        plan.UpdateProjection();
        benchmark::DoNotOptimize(plan.m_dProjectedWeight);
        state.PauseTiming();
        plan.RemoveDay(plan.Entries().size() - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddDayTo365DayPlan)->Unit(benchmark::kMicrosecond);

// The projection alone, as a spin of the weight or the activity level recomputes it.
void BM_ProjectYearPlan(benchmark::State& state)
{
    CWeightControlPlan plan = YearPlan();
    for (auto _ : state) {
        plan.UpdateProjection();
        benchmark::DoNotOptimize(plan.m_dProjectedWeight);
    }
}
BENCHMARK(BM_ProjectYearPlan);

// Print Plan of a 365-day plan: every file read again, then nine pages laid out.
void BM_PrintYearPlan(benchmark::State& state)
{
    const CWeightControlPlan plan = YearPlan();
    CCanvasMetrics metrics;
    metrics.nLogPixelsX = metrics.nLogPixelsY = 1200;
    metrics.nPageWidth = 9720;
    metrics.nPageHeight = 12600;
    metrics.nDefaultLineHeight = 200;
    metrics.nDefaultCharWidth = 120;
    for (auto _ : state) {
        CRecordingCanvas canvas(metrics, false);
        benchmark::DoNotOptimize(PrintWeightPlan(canvas, MakeWeightPlanReport(plan), nullptr));
        state.counters["pages"] = canvas.GetPageCount();
    }
}
BENCHMARK(BM_PrintYearPlan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
