// Day files: writing and reading the largest day a file can hold, beside a plain read of the same bytes, and
// the total of a typical saved day as the weight control plan asks for it.
#include "core/Day.h"
#include "core/DayArchive.h"
#include "core/DayTotals.h"
#include "core/Food.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Foods of every length over the six meals in turn, servings 0.5 + k x servingsStep for k = 0..6.
CDayMeals MakeDay(int nEntries, float servingsStep = 1.0f)
{
    CDayMeals meals;
    for (int i = 0; i < nEntries; ++i)
        meals[static_cast<std::size_t>(i % MEAL_COUNT)].Add(std::make_unique<CFood>(
            static_cast<std::uint16_t>((i * 37) % 961), 0.5f + static_cast<float>(i % 7) * servingsStep));
    return meals;
}

// A day file in the temporary folder, removed at exit.
class CBenchFile
{
public:
    CBenchFile(const char* name, const CDayMeals& meals)
        : m_path((fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".qdy"))
                     .string())
    {
        WriteDayFile(m_path, meals);
    }
    CBenchFile(const char* name, int nEntries) : CBenchFile(name, MakeDay(nEntries)) {}
    ~CBenchFile()
    {
        std::error_code ec;
        fs::remove(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const CBenchFile& LargeFile()
{
    static const CBenchFile file("bench-day-large", MAX_DAY_ENTRIES);
    return file;
}

void BM_EncodeDay(benchmark::State& state)
{
    const CDayMeals day = MakeDay(MAX_DAY_ENTRIES);
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = EncodeDay(day);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * MAX_DAY_ENTRIES);
}
BENCHMARK(BM_EncodeDay)->Unit(benchmark::kMicrosecond);

// The whole save, temporary file, fsync and rename included; the disk's flush dominates.
void BM_WriteDayFile(benchmark::State& state)
{
    const CDayMeals day = MakeDay(MAX_DAY_ENTRIES);
    const std::string path =
        (fs::temp_directory_path() / ("bench-day-write-" + std::to_string(::getpid()) + ".qdy")).string();
    for (auto _ : state)
        WriteDayFile(path, day);
    std::error_code ec;
    fs::remove(path, ec);
    state.SetItemsProcessed(state.iterations() * MAX_DAY_ENTRIES);
}
BENCHMARK(BM_WriteDayFile)->Unit(benchmark::kMicrosecond);

void BM_DecodeDay(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = EncodeDay(MakeDay(MAX_DAY_ENTRIES));
    for (auto _ : state) {
        CDayMeals day = DecodeDay(bytes);
        benchmark::DoNotOptimize(day[0].GetAt(0));
    }
    state.SetItemsProcessed(state.iterations() * MAX_DAY_ENTRIES);
}
BENCHMARK(BM_DecodeDay)->Unit(benchmark::kMicrosecond);

void BM_ReadDayFile(benchmark::State& state)
{
    const std::string& path = LargeFile().Path();
    for (auto _ : state) {
        CDayMeals day = ReadDayFile(path);
        benchmark::DoNotOptimize(day[0].GetAt(0));
    }
    state.SetItemsProcessed(state.iterations() * MAX_DAY_ENTRIES);
}
BENCHMARK(BM_ReadDayFile)->Unit(benchmark::kMicrosecond);

// The floor for reading: the same file read through the same 512-byte buffer, every word touched once.
void BM_PlainReadOfTheSameBytes(benchmark::State& state)
{
    const std::string& path = LargeFile().Path();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::array<std::uint8_t, 512> buffer{};
        std::uint32_t sum = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
            for (ssize_t i = 0; i + 1 < n; i += 2)
                sum += static_cast<std::uint16_t>(buffer[static_cast<std::size_t>(i)] |
                                                  (buffer[static_cast<std::size_t>(i + 1)] << 8));
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * MAX_DAY_ENTRIES);
}
BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMicrosecond);

// What reading cannot avoid: the meals own one heap object per entry. Building and releasing the same 32,764
// entries without any file or decoding is the floor under BM_DecodeDay.
void BM_BuildEntriesOnly(benchmark::State& state)
{
    for (auto _ : state) {
        CDayMeals day;
        for (int i = 0; i < MAX_DAY_ENTRIES; ++i)
            day[static_cast<std::size_t>(i % MEAL_COUNT)].Add(
                std::make_unique<CFood>(static_cast<std::uint16_t>(i), 1.0f));
        benchmark::DoNotOptimize(day[0].GetAt(0));
    }
    state.SetItemsProcessed(state.iterations() * MAX_DAY_ENTRIES);
}
BENCHMARK(BM_BuildEntriesOnly)->Unit(benchmark::kMicrosecond);

// A typical saved day of 25 entries, read for its total as the weight control plan does for each day it
// averages.
void BM_LoadDayTotal(benchmark::State& state)
{
    static const CBenchFile file("bench-day-typical", 25);
    for (auto _ : state) {
        CNutrients total = CDay::LoadDayTotal(file.Path());
        benchmark::DoNotOptimize(total.m_lAmount.data());
    }
}
BENCHMARK(BM_LoadDayTotal)->Unit(benchmark::kMicrosecond);

// The totals of the largest day, entry by entry as the diet view computes them when it opens a day: each
// food's serving amounts scaled by its servings (none of them whole here) and summed.
void BM_TotalsOfLargestDay(benchmark::State& state)
{
    const CDayMeals day = MakeDay(MAX_DAY_ENTRIES);
    for (auto _ : state) {
        CNutrients total;
        for (const CMeal& meal : day)
            for (int i = 0; i < meal.GetSize(); ++i)
                total += CFood::GetNutrients(meal.GetAt(i)->m_nFood, meal.GetAt(i)->m_fServings);
        benchmark::DoNotOptimize(total.m_lAmount.data());
    }
    state.SetItemsProcessed(state.iterations() * MAX_DAY_ENTRIES);
}
BENCHMARK(BM_TotalsOfLargestDay)->Unit(benchmark::kMicrosecond);

// The day the open benchmark of the diet view opens: 30,000 entries, 5,000 a meal, servings that are not all
// whole. Reading its file and its totals are the core's share of opening it.
constexpr int OPENED_DAY = 30000;

CDayMeals MakeOpenedDay()
{
    return MakeDay(OPENED_DAY, 0.75f);
}

void BM_ReadOpenedDayFile(benchmark::State& state)
{
    static const CBenchFile file("bench-day-opened", MakeOpenedDay());
    for (auto _ : state) {
        CDayMeals day = ReadDayFile(file.Path());
        benchmark::DoNotOptimize(day[0].GetAt(0));
    }
    state.SetItemsProcessed(state.iterations() * OPENED_DAY);
}
BENCHMARK(BM_ReadOpenedDayFile)->Unit(benchmark::kMicrosecond);

// The totals of each meal and of the day, as the diet view counts them when it opens the day.
void BM_DayTotalsOfOpenedDay(benchmark::State& state)
{
    const CDayMeals day = MakeOpenedDay();
    for (auto _ : state) {
        CDayTotals totals = CDayTotals::Of(day);
        benchmark::DoNotOptimize(totals.m_dayTotal.m_lAmount.data());
    }
    state.SetItemsProcessed(state.iterations() * OPENED_DAY);
}
BENCHMARK(BM_DayTotalsOfOpenedDay)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
