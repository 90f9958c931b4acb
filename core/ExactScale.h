#pragma once

#include "core/Nutrients.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The scaling of eight amounts by a servings factor that CNutrients::operator*= defines: each the exact
// product truncated toward zero, beyond 32 bits saturated, 0 for a factor that is not a number. Inline, so
// that a loop over thousands of entries scales and sums each in a few dozen instructions.

// The way for an amount of 2^29 or more and for a factor that is infinite or not a number: the factor taken
// apart into its mantissa and a shift, the products formed in 64-bit integers. in and out may be the same.
void ScaleAmountsByParts(const std::int32_t* in, float factor, std::int32_t* out);

namespace ExactScale {

using Amounts = std::array<std::int32_t, NUTRIENT_COUNT>;

// A finite factor has a mantissa of at most 24 bits, so its product with an amount below 2^29 in magnitude
// has at most 53 significant bits: a double holds it exactly, and converting it to a whole number truncates
// it toward zero.
inline constexpr std::uint32_t EXACT_IN_DOUBLE_LIMIT = std::uint32_t{1} << 29;

inline bool IsFinite(float factor)
{
    return (std::bit_cast<std::uint32_t>(factor) & 0x7F800000) != 0x7F800000;
}

// Whether |factor| < 2^16 (so finite and a number): an amount of the food table has 16 bits, at most 2^15 in
// magnitude, so its exact product is below 2^31 in magnitude and truncates to a 32-bit value without holding.
inline bool IsBelowRowLimit(float factor)
{
    return (std::bit_cast<std::uint32_t>(factor) & 0x7FFFFFFF) < std::bit_cast<std::uint32_t>(65536.0f);
}

#if defined(__SSE2__)
// Four amounts x factor, for a finite factor and amounts below 2^29 in magnitude. Above the 32-bit range the
// conversion gives its "indefinite" value 0x80000000, which is the saturated result below the range, so only
// the top needs holding.
inline __m128i ScaleFour(__m128i four, __m128d factor)
{
    const __m128d top = _mm_set1_pd(2147483647.0);
    const __m128d low = _mm_min_pd(_mm_mul_pd(_mm_cvtepi32_pd(four), factor), top);
    const __m128d high = _mm_min_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(four, 0xEE)), factor), top);
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
}

// Four amounts x factor, where no product can leave the 32-bit range (see IsBelowRowLimit).
inline __m128i ScaleFourInRange(__m128i four, __m128d factor)
{
    const __m128d low = _mm_mul_pd(_mm_cvtepi32_pd(four), factor);
    const __m128d high = _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(four, 0xEE)), factor);
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
}

inline __m128i Load(const std::int32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// amounts x factor, for a finite factor and amounts below 2^29 in magnitude.
inline Amounts ScaleExactInDouble(const Amounts& amounts, float factor)
{
    Amounts out;
#if defined(__SSE2__)
    const __m128d f = _mm_set1_pd(static_cast<double>(factor));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data()), ScaleFour(Load(amounts.data()), f));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + 4), ScaleFour(Load(amounts.data() + 4), f));
#else
    const double f = factor;
    for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i) {
        double product = static_cast<double>(amounts[i]) * f;
        product = product < 2147483647.0 ? product : 2147483647.0;
        product = product > -2147483648.0 ? product : -2147483648.0;
        out[i] = static_cast<std::int32_t>(product);
    }
#endif
    return out;
}

} // namespace ExactScale

// row x factor, for a row of 16-bit amounts as the food table holds them or of 32-bit ones as a record does.
template <class T> inline ExactScale::Amounts ScaleAmounts(const T* row, float factor)
{
    static_assert(std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>);
    ExactScale::Amounts amounts;
    for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i)
        amounts[i] = row[i];
    // One serving, the usual entry, leaves every amount as it is (the exact product of 1 and an amount).
    if (factor == 1.0f)
        return amounts;
    bool bExactInDouble = ExactScale::IsFinite(factor);
    if constexpr (std::is_same_v<T, std::int32_t>) {
        // a ^ (a >> 31) is |a| for a >= 0 and |a| - 1 below: -2^29 still qualifies, as its products are
        // exact.
        std::uint32_t magnitudes = 0;
        for (const std::int32_t a : amounts)
            magnitudes |= static_cast<std::uint32_t>(a ^ (a >> 31));
        bExactInDouble = bExactInDouble && magnitudes < ExactScale::EXACT_IN_DOUBLE_LIMIT;
    }
    if (bExactInDouble) [[likely]]
        return ExactScale::ScaleExactInDouble(amounts, factor);
    ScaleAmountsByParts(amounts.data(), factor, amounts.data());
    return amounts;
}

// Wrap-around sums of eight amounts, kept in registers while thousands of scaled rows are added.
class CAmountSum
{
public:
    void Add(const ExactScale::Amounts& amounts)
    {
#if defined(__SSE2__)
        m_low = _mm_add_epi32(m_low, ExactScale::Load(amounts.data()));
        m_high = _mm_add_epi32(m_high, ExactScale::Load(amounts.data() + 4));
#else
        for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i)
            m_sum[i] += static_cast<std::uint32_t>(amounts[i]);
#endif
    }

    // Adds what other has summed.
    void Add(const CAmountSum& other)
    {
#if defined(__SSE2__)
        m_low = _mm_add_epi32(m_low, other.m_low);
        m_high = _mm_add_epi32(m_high, other.m_high);
#else
        for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i)
            m_sum[i] += other.m_sum[i];
#endif
    }

    // Adds ScaleAmounts(row, factor) for a row of the food table.
    void AddScaled(const std::int16_t* row, float factor)
    {
        // The usual factor: no product of a 16-bit amount reaches the top of the 32-bit range, so none needs
        // holding; any other (large, infinite, not a number) goes the general way.
        if (ExactScale::IsBelowRowLimit(factor)) [[likely]]
            AddScaledBelowRowLimit(row, factor);
        else
            Add(ScaleAmounts(row, factor));
    }

    // AddScaled for a factor of which IsBelowRowLimit holds.
    void AddScaledBelowRowLimit(const std::int16_t* row, float factor)
    {
#if defined(__SSE2__)
        // The row's eight amounts, each widened to 32 bits with its sign.
        const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(packed, packed), 16);
        __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(packed, packed), 16);
        if (factor != 1.0f) {
            const __m128d f = _mm_set1_pd(static_cast<double>(factor));
            low = ExactScale::ScaleFourInRange(low, f);
            high = ExactScale::ScaleFourInRange(high, f);
        }
        m_low = _mm_add_epi32(m_low, low);
        m_high = _mm_add_epi32(m_high, high);
#else
        Add(ScaleAmounts(row, factor));
#endif
    }

    ExactScale::Amounts Get() const
    {
        ExactScale::Amounts amounts;
#if defined(__SSE2__)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(amounts.data()), m_low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(amounts.data() + 4), m_high);
#else
        for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i)
            amounts[i] = static_cast<std::int32_t>(m_sum[i]);
#endif
        return amounts;
    }

private:
#if defined(__SSE2__)
    __m128i m_low = _mm_setzero_si128();
    __m128i m_high = _mm_setzero_si128();
#else
    std::array<std::uint32_t, NUTRIENT_COUNT> m_sum{};
#endif
};
