// The food search's scan alone, without the list: the 961 built-in foods and 1,000 personal names as the
// diet view keeps them, searched for "cheese" (44 hits), for a word no food holds, and for an empty text
// (every food); also the cost of making the kept candidates, paid once per run of the program for the
// built-in foods and once per reading of the personal file.
#include "core/Food.h"
#include "data/FoodData.h"
#include "view/FoodSearch.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> PersonalNames()
{
    std::vector<std::string> names;
    for (int k = 0; k < 1000; ++k) {
        names.push_back("Personal food number " + std::to_string(k) + " (1 portion)");
    }
    return names;
}

const CFoodSearchIndex& Builtins()
{
    static const CFoodSearchIndex s_index = CFoodSearchIndex::Builtin(FoodData::FOOD_NAME_TEXT);
    return s_index;
}

void Scan(benchmark::State& state, const char* pattern, int nExpected)
{
    const CFoodSearchIndex personal = CFoodSearchIndex::Personal(PersonalNames());
    int nHits = 0;
    for (auto _ : state) {
        const SFoodSearchResult result =
            RunFoodSearch(pattern, Builtins(), &personal, [](const std::string& text) {
                benchmark::DoNotOptimize(text.data());
                return true;
            });
        nHits = result.nHits;
    }
    if (nHits != nExpected) {
        state.SkipWithError("the scan did not find the foods expected");
    }
    state.counters["hits"] = nHits;
}

void BM_ScanForCheese(benchmark::State& state)
{
    Scan(state, "cheese", 44);
}
BENCHMARK(BM_ScanForCheese)->Unit(benchmark::kMicrosecond);

void BM_ScanForAWordNoFoodHolds(benchmark::State& state)
{
    Scan(state, "xylophone", 0);
}
BENCHMARK(BM_ScanForAWordNoFoodHolds)->Unit(benchmark::kMicrosecond);

void BM_ScanForEmptyText(benchmark::State& state)
{
    Scan(state, "", 1961);
}
BENCHMARK(BM_ScanForEmptyText)->Unit(benchmark::kMicrosecond);

void BM_MakeBuiltinCandidates(benchmark::State& state)
{
    for (auto _ : state) {
        const CFoodSearchIndex index = CFoodSearchIndex::Builtin(FoodData::FOOD_NAME_TEXT);
        benchmark::DoNotOptimize(index.GetCount());
    }
}
BENCHMARK(BM_MakeBuiltinCandidates)->Unit(benchmark::kMicrosecond);

void BM_MakePersonalCandidates(benchmark::State& state)
{
    const std::vector<std::string> names = PersonalNames();
    for (auto _ : state) {
        const CFoodSearchIndex index = CFoodSearchIndex::Personal(names);
        benchmark::DoNotOptimize(index.GetCount());
    }
}
BENCHMARK(BM_MakePersonalCandidates)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
