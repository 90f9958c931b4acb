// The totals of a day of 1,000 personal foods drawn from a personal food file of 1,000 or 10,000 lines: the
// lookups as the program does them (lines kept in memory, the file checked for changes once for the day's
// totals), the same with the file checked before every lookup, and a lookup that reads the file from its
// start every time, which is how the personal file used to be read. Also the cost of reading the whole file,
// paid at start-up and again after each change.
#include "core/Food.h"
#include "core/UserFoodFile.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int DAY_ENTRIES = 1000;
constexpr int MEALS = 6;

struct SDayEntry
{
    int nMeal;
    std::uint16_t nFood;
    float fServings;
};

// A personal file of nLines lines and a day drawn from it, made once for all benchmarks of the run.
struct SFixture
{
    explicit SFixture(int nLines) : nFileLines(nLines)
    {
        strPath = (fs::temp_directory_path() / ("gravidel-bench-userfood-" + std::to_string(::getpid()) +
                                                "-" + std::to_string(nLines) + ".txt"))
                      .string();
        std::mt19937 random(1961);
        {
            std::ofstream out(strPath, std::ios::binary);
            for (int k = 0; k < nLines; ++k) {
                out << "\"Personal food number " << k << " (1 serving)\"," << 50 + random() % 400 << ','
                    << random() % 900 << ',' << random() % 40 << ',' << random() % 90 << ',' << random() % 50
                    << ',' << random() % 2000 << ',' << random() % 600 << ',' << random() % 20 << "\r\n";
            }
        }
        // Written well before the day is totalled, as a user's file is.
        fs::last_write_time(strPath, fs::last_write_time(strPath) - std::chrono::hours(1));
        for (int i = 0; i < DAY_ENTRIES; ++i) {
            day.push_back({static_cast<int>(random() % MEALS),
                           static_cast<std::uint16_t>(FIRST_USER_FOOD + random() % nLines),
                           0.5f + static_cast<float>(random() % 6) * 0.5f});
        }
    }
    ~SFixture() { std::remove(strPath.c_str()); }

    int nFileLines;
    std::string strPath;
    std::vector<SDayEntry> day;
};

SFixture& Fixture(int nLines)
{
    static std::map<int, std::unique_ptr<SFixture>> fixtures;
    auto& fixture = fixtures[nLines];
    if (!fixture) {
        fixture = std::make_unique<SFixture>(nLines);
    }
    return *fixture;
}

// The six meal totals and the day total, each food's amounts looked up once.
template <typename Lookup> CNutrients DayTotal(const std::vector<SDayEntry>& day, Lookup lookup)
{
    std::array<CNutrients, MEALS> meals;
    for (const SDayEntry& entry : day) {
        meals[entry.nMeal] += lookup(entry.nFood, entry.fServings);
    }
    CNutrients total;
    for (const CNutrients& meal : meals) {
        total += meal;
    }
    return total;
}

// The day's totals as the diet view computes them: one batch of lookups, so one check of the file.
CNutrients DayTotalInOneBatch(const std::vector<SDayEntry>& day)
{
    const CUserFoodBatch batch;
    return DayTotal(day, CFood::GetNutrients);
}

void BM_DayTotalsCheckedOncePerDay(benchmark::State& state)
{
    SFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    if (!theUserFoodFile.Open(fixture.strPath) || theUserFoodFile.GetCount() != fixture.nFileLines) {
        state.SkipWithError("personal file not readable");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(DayTotalInOneBatch(fixture.day));
    }
    state.SetItemsProcessed(state.iterations() * DAY_ENTRIES);
    theUserFoodFile.Close();
}
BENCHMARK(BM_DayTotalsCheckedOncePerDay)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DayTotalsCheckedPerLookup(benchmark::State& state)
{
    SFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    if (!theUserFoodFile.Open(fixture.strPath) || theUserFoodFile.GetCount() != fixture.nFileLines) {
        state.SkipWithError("personal file not readable");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(DayTotal(fixture.day, CFood::GetNutrients));
    }
    state.SetItemsProcessed(state.iterations() * DAY_ENTRIES);
    theUserFoodFile.Close();
}
BENCHMARK(BM_DayTotalsCheckedPerLookup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One entry read from the start of an open file: lines 0..k each read with a 118-character buffer, the name
// cut at the quote, the values split at commas with empty fields skipped, each read with atoi, and weight 0
// taken as 100.
CNutrients ReadEntryFromStart(std::FILE* file, int k)
{
    std::rewind(file);
    char line[119];
    for (int i = 0; i <= k; ++i) {
        if (!std::fgets(line, 118, file)) {
            CNutrients missing;
            missing.m_lAmount[nutWeight] = 100;
            return missing;
        }
    }
    CNutrients values;
    char* rest = line[0] ? std::strchr(line + 1, '"') : nullptr;
    if (rest) {
        char* saved = nullptr;
        char* field = strtok_r(rest + 1, ",", &saved);
        for (int i = 0; i < NUTRIENT_COUNT && field; ++i, field = strtok_r(nullptr, ",", &saved)) {
            const int value = std::atoi(field);
            values.m_lAmount[i] = value > 0 ? static_cast<std::int16_t>(value) : 0;
        }
    }
    if (values.m_lAmount[nutWeight] == 0) {
        values.m_lAmount[nutWeight] = 100;
    }
    return values;
}

void BM_DayTotalsReadFromStart(benchmark::State& state)
{
    SFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    std::FILE* file = std::fopen(fixture.strPath.c_str(), "r");
    if (!file) {
        state.SkipWithError("personal file not readable");
        return;
    }
    const auto lookup = [file](std::uint16_t nFood, float fServings) {
        CNutrients amounts = ReadEntryFromStart(file, nFood - FIRST_USER_FOOD);
        amounts *= fServings;
        return amounts;
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(DayTotal(fixture.day, lookup));
    }
    state.SetItemsProcessed(state.iterations() * DAY_ENTRIES);
    // Both ways must give the same day, or the comparison means nothing.
    const CNutrients fromStart = DayTotal(fixture.day, lookup);
    std::fclose(file);
    const bool bOpen = theUserFoodFile.Open(fixture.strPath);
    const bool bSame = bOpen && DayTotal(fixture.day, CFood::GetNutrients) == fromStart &&
                       DayTotalInOneBatch(fixture.day) == fromStart;
    theUserFoodFile.Close();
    if (!bSame) {
        state.SkipWithError("the day totals of the two ways differ");
    }
}
BENCHMARK(BM_DayTotalsReadFromStart)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_OpenAndCount(benchmark::State& state)
{
    SFixture& fixture = Fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CUserFoodFile file(fixture.strPath);
        benchmark::DoNotOptimize(file.GetCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(fixture.strPath)));
}
BENCHMARK(BM_OpenAndCount)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
