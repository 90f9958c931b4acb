// Settings reads happen at every background erase and every "% RDA" refresh, and number texts on every
// repaint; these measure what one of each costs.
#include "core/NumberText.h"
#include "core/Nutrients.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"
#include "core/StringTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A settings file as the program leaves it after every dialog has been confirmed once.
const char* const TYPICAL_SETTINGS =
    "[Recent File List]\n"
    "File1=/home/ann/days/monday.qdy\n"
    "File2=/home/ann/days/sunday.qdy\n"
    "File3=/home/ann/days/saturday.qdy\n"
    "File4=/home/ann/days/friday.qdy\n"
    "\n[Recommended Weight]\nHeight=64\nSex=1\nFrame=1\n"
    "\n[Caloric Need]\nAge=31\nWeight=140\nActivity=4\nPregnant=1\nLactating=0\n"
    "\n[Caloric Need Child]\nAge=6\nWeight=15\n"
    "\n[Weight Control Plan]\nCurrent Weight=150\nActivity Level=5\nDays=60\n"
    "\n[Fat Warning]\nPercent=30\n"
    "\n[Chartoria]\nNutrient=1\n"
    "\n[Color]\nView LW=-1\nView HW=-1\n";

// Each benchmark that touches a settings file builds its own copy from the same starting text, so
// one benchmark's writes cannot change what the next one reads. The folder lives exactly as long
// as the object.
class CTempSettings
{
public:
    CTempSettings()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravidel-bench-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer,
        // and m_dir is taken from it only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_dir = pattern;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a profile is opened on it.
        std::ofstream(Path(), std::ios::binary) << TYPICAL_SETTINGS;
    }
    ~CTempSettings()
    {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // A copy would remove the folder while the other object still used it.
    CTempSettings(const CTempSettings&) = delete;
    CTempSettings& operator=(const CTempSettings&) = delete;
    std::filesystem::path Path() const { return m_dir / "VYT.INI"; }

private:
    std::filesystem::path m_dir;
};

void BM_GetProfileInt(benchmark::State& state)
{
    CTempSettings settings;
    CProfileFile profile(settings.Path());
    for (auto _ : state)
        benchmark::DoNotOptimize(profile.GetProfileInt(SECTION_COLOR, KEY_VIEW_HIGH_WORD, 0));
}
BENCHMARK(BM_GetProfileInt);

void BM_WriteProfileInt(benchmark::State& state)
{
    CTempSettings settings;
    CProfileFile profile(settings.Path());
    int value = 0;
    // The value runs 1, 2, up to 99, then 0, so consecutive writes always differ.
    for (auto _ : state)
        benchmark::DoNotOptimize(profile.WriteProfileInt(SECTION_FAT_WARNING, KEY_PERCENT, ++value % 100));
}
BENCHMARK(BM_WriteProfileInt)->Unit(benchmark::kMicrosecond);

// The recent-file list as it is saved after every open and save: four keys, one replacement of the file.
void BM_WriteProfileKeys(benchmark::State& state)
{
    CTempSettings settings;
    CProfileFile profile(settings.Path());
    std::vector<CProfileChange> changes;
    // The key names are built once, outside the timed loop; only the values change per run.
    for (int i = 1; i <= 4; ++i)
        changes.push_back({KEY_RECENT_FILE_PREFIX + std::to_string(i), std::string()});
    int value = 0;
    for (auto _ : state) {
        ++value;
        // The first run writes day1 to day4 and the second day2 to day5, so all four values change
        // every time.
        for (std::size_t i = 0; i < changes.size(); ++i)
            changes[i].value =
                "/home/ann/days/day" + std::to_string((value + static_cast<int>(i)) % 100) + ".qdy";
        benchmark::DoNotOptimize(profile.WriteProfileKeys(SECTION_RECENT_FILES, changes));
    }
}
BENCHMARK(BM_WriteProfileKeys)->Unit(benchmark::kMicrosecond);

void BM_LoadRecommended(benchmark::State& state)
{
    CTempSettings settings;
    // LoadRecommended takes no profile, so the process-wide path is switched. The old one is held
    // by value and put back before the temporary folder goes.
    const std::filesystem::path saved = AppProfile().GetPath();
    SetAppProfilePath(settings.Path());
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadRecommended());
    SetAppProfilePath(saved);
}
BENCHMARK(BM_LoadRecommended);

void BM_CalcEnergyNeed(benchmark::State& state)
{
    std::int16_t weight = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcEnergyNeed(30, weight, 5));
        // Weights stay within 1 to 300: 299 gives 300, and 300 gives 1. The portable variant below
        // steps identically, so the two timings compare.
        weight = static_cast<std::int16_t>(weight % 300 + 1);
    }
}
BENCHMARK(BM_CalcEnergyNeed);

void BM_CalcEnergyNeedPortable(benchmark::State& state)
{
    std::int16_t weight = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalcEnergyNeedPortable(30, weight, 5));
        weight = static_cast<std::int16_t>(weight % 300 + 1);
    }
}
BENCHMARK(BM_CalcEnergyNeedPortable);

void BM_FloatToText(benchmark::State& state)
{
    float servings = 0.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToText(servings));
        // Growth by 1.37 gives 23 values of differing digits per cycle, the last about 101.8,
        // before restarting at 0.1.
        servings = servings > 100.0f ? 0.1f : servings * 1.37f;
    }
}
BENCHMARK(BM_FloatToText);

void BM_DoubleToText(benchmark::State& state)
{
    double pounds = 0.01;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DoubleToText(pounds));
        // Here a cycle has 29 values, the last about 67.
        pounds = pounds > 50.0 ? 0.01 : pounds * 1.37;
    }
}
BENCHMARK(BM_DoubleToText);

void BM_LoadString(benchmark::State& state)
{
    unsigned id = 800;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadString(id));
        // Cycles through the eight ids 800 to 807.
        id = id == 807 ? 800 : id + 1;
    }
}
BENCHMARK(BM_LoadString);

} // namespace

// Expands to main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
