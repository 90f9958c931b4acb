// The weight control plan dialog: Add to Plan on a plan that already holds 365 days, from the click to the
// shown figures (the file read, the plan list grown, the average and the projection shown), beside opening
// the dialog over a folder of 365 day files.
#include "bench/BenchUiMain.h"
#include "calc/WeightControlPlanDlg.h"
#include "core/DayArchive.h"
#include "core/Food.h"
#include "core/ProfileFile.h"

#include <QAbstractButton>
#include <QListWidget>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder of 365 typical saved days (36 foods each), made the current folder while it lives.
class CYearFolder
{
public:
    CYearFolder()
        : m_dir(fs::temp_directory_path() / ("bench-plan-ui-" + std::to_string(::getpid()))),
          m_previous(fs::current_path())
    {
        fs::create_directories(m_dir);
        CDayMeals meals;
        for (int i = 0; i < 36; ++i)
            meals[static_cast<std::size_t>(i % MEAL_COUNT)].Add(std::make_unique<CFood>(
                static_cast<std::uint16_t>((i * 53) % 961), 1.0f + static_cast<float>(i % 3)));
        for (int day = 0; day < 365; ++day)
            WriteDayFile((m_dir / ("day" + std::to_string(1000 + day) + ".qdy")).string(), meals);
        fs::current_path(m_dir);
        SetAppProfilePath(m_dir / "VYT.INI");
    }
    ~CYearFolder()
    {
        std::error_code ec;
        fs::current_path(m_previous, ec);
        fs::remove_all(m_dir, ec);
    }

private:
    fs::path m_dir;
    fs::path m_previous;
};

CYearFolder& YearFolder()
{
    static CYearFolder folder;
    return folder;
}

void BM_OpenPlanOver365DayFiles(benchmark::State& state)
{
    YearFolder();
    for (auto _ : state) {
        CWeightControlPlanDlg dlg(nullptr);
        dlg.InitDialog();
        benchmark::DoNotOptimize(dlg.DayFiles()->count());
    }
}
BENCHMARK(BM_OpenPlanOver365DayFiles)->Unit(benchmark::kMillisecond);

// The day taken out again (Remove from Plan) outside the clock, so every Add meets a 365-day plan.
void BM_AddDayTo365DayPlanDialog(benchmark::State& state)
{
    YearFolder();
    CWeightControlPlanDlg dlg(nullptr);
    dlg.InitDialog();
    for (int row = 0; row < 365; ++row) {
        dlg.DayFiles()->setCurrentRow(row);
        dlg.OnAdd();
    }
    dlg.DayFiles()->setCurrentRow(100);
    for (auto _ : state) {
        dlg.OnAdd();
        state.PauseTiming();
        dlg.PlanList()->setCurrentRow(dlg.PlanList()->count() - 1);
        dlg.OnRemove();
        state.ResumeTiming();
    }
    if (dlg.Plan().m_nDayCount != 365)
        state.SkipWithError("the plan did not hold 365 days");
}
BENCHMARK(BM_AddDayTo365DayPlanDialog)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
