#include "core/Meal.h"

#include "core/FoodAmounts.h"
#include "core/UserFoodFile.h"

#if defined(__x86_64__) && defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define GRAVIDEL_TOTALS_AVX2 1
#include <immintrin.h>
#endif

namespace {

using EntryIt = std::vector<std::unique_ptr<CFood>>::const_iterator;

// Adds the entries from entry on while they are usual ones, in a loop without calls that keeps its sum in
// registers; returns the first entry that is not.
EntryIt AddUsualRun(EntryIt entry, EntryIt end, CAmountSum& run)
{
    for (; entry != end && IsUsualEntry((*entry)->m_nFood, (*entry)->m_fServings); ++entry)
        AddUsualEntryAmounts(run, (*entry)->m_nFood, (*entry)->m_fServings);
    return entry;
}

#if defined(GRAVIDEL_TOTALS_AVX2)
// AddUsualRun four amounts to an instruction: each amount widened, multiplied by the factor in a double and
// truncated toward zero as the portable way does, so the products are the same exact ones (a 16-bit amount
// under a factor below 2^16 stays inside the 32-bit range; see IsBelowRowLimit).
[[gnu::target("avx2")]] EntryIt AddUsualRunAvx2(EntryIt entry, EntryIt end, CAmountSum& run)
{
    __m128i low = _mm_setzero_si128();
    __m128i high = _mm_setzero_si128();
    for (; entry != end; ++entry) {
        const std::uint16_t nFood = (*entry)->m_nFood;
        const float fServings = (*entry)->m_fServings;
        if (!IsUsualEntry(nFood, fServings))
            break;
        const std::int16_t* row = FoodData::FOOD_NUTRIENTS[nFood].data();
        const __m256d factor = _mm256_set1_pd(static_cast<double>(fServings));
        const __m256d first =
            _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row))));
        const __m256d second = _mm256_cvtepi32_pd(
            _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 4))));
        low = _mm_add_epi32(low, _mm256_cvttpd_epi32(_mm256_mul_pd(first, factor)));
        high = _mm_add_epi32(high, _mm256_cvttpd_epi32(_mm256_mul_pd(second, factor)));
    }
    ExactScale::Amounts sum;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum.data()), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum.data() + 4), high);
    run.Add(sum);
    return entry;
}

bool HasAvx2()
{
    static const bool bHas = __builtin_cpu_supports("avx2");
    return bHas;
}
#endif

} // namespace

bool CanTotalWith(ETotalsWay way)
{
#if defined(GRAVIDEL_TOTALS_AVX2)
    return way == ETotalsWay::Portable || HasAvx2();
#else
    return way == ETotalsWay::Portable;
#endif
}

CNutrients CMeal::GetTotal(int& nPersonal) const
{
    return GetTotal(nPersonal, CanTotalWith(ETotalsWay::Avx2) ? ETotalsWay::Avx2 : ETotalsWay::Portable);
}

CNutrients CMeal::GetTotal(int& nPersonal, [[maybe_unused]] ETotalsWay way) const
{
    const CUserFoodBatch batch; // one check of the personal file for the whole meal
    CAmountSum sum;
    // Runs of usual entries are summed apart; the sums wrap around, so the order of adding does not change
    // them.
    auto entry = m_entries.begin();
    const auto end = m_entries.end();
    while (entry != end) {
        CAmountSum run;
#if defined(GRAVIDEL_TOTALS_AVX2)
        entry = way == ETotalsWay::Avx2 ? AddUsualRunAvx2(entry, end, run) : AddUsualRun(entry, end, run);
#else
        entry = AddUsualRun(entry, end, run);
#endif
        sum.Add(run);
        if (entry != end) {
            nPersonal += (*entry)->m_nFood >= FIRST_USER_FOOD;
            AddEntryAmounts(sum, (*entry)->m_nFood, (*entry)->m_fServings);
            ++entry;
        }
    }
    CNutrients total;
    total.m_lAmount = sum.Get();
    return total;
}

CNutrients GetDayTotal(const CDayMeals& meals)
{
    const CUserFoodBatch batch; // and one for the whole day
    CNutrients total;
    for (const CMeal& meal : meals)
        total += meal.GetTotal();
    return total;
}
