#pragma once

#include "core/Nutrients.h"

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The scaling of eight amounts by a servings factor that CNutrients::operator*= defines: each the exact
// product truncated toward zero, beyond 32 bits saturated, 0 for a factor that is not a number. Inline, so
// that a loop over thousands of entries scales each in a few dozen instructions.

// The way for an amount of 2^29 or more and for a factor that is infinite or not a number: the factor taken
// apart into its mantissa and a shift, the products formed in 64-bit integers. in and out may be the same.
void ScaleAmountsByParts(const std::int32_t* in, float factor, std::int32_t* out);

namespace ExactScale {

// A finite factor has a mantissa of at most 24 bits, so its product with an amount below 2^29 in magnitude
// has at most 53 significant bits: a double holds it exactly, and converting it to a whole number truncates
// it toward zero.
inline constexpr std::uint32_t EXACT_IN_DOUBLE_LIMIT = std::uint32_t{1} << 29;

inline bool IsFinite(float factor)
{
    return (std::bit_cast<std::uint32_t>(factor) & 0x7F800000) != 0x7F800000;
}

using Amounts = std::array<std::int32_t, NUTRIENT_COUNT>;

// amounts x factor, for a finite factor and amounts below 2^29 in magnitude.
inline Amounts ScaleExactInDouble(const Amounts& amounts, float factor)
{
    Amounts out;
#if defined(__SSE2__)
    // Four amounts to a register. Above the 32-bit range the conversion gives its "indefinite" value
    // 0x80000000, which is the saturated result below the range, so only the top needs holding.
    const __m128d f = _mm_set1_pd(static_cast<double>(factor));
    const __m128d top = _mm_set1_pd(2147483647.0);
    for (int i = 0; i < NUTRIENT_COUNT; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(amounts.data() + i));
        const __m128d low = _mm_min_pd(_mm_mul_pd(_mm_cvtepi32_pd(four), f), top);
        const __m128d high = _mm_min_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(four, 0xEE)), f), top);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + i),
                         _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high)));
    }
#else
    const double f = factor;
    for (int i = 0; i < NUTRIENT_COUNT; ++i) {
        double product = static_cast<double>(amounts[static_cast<std::size_t>(i)]) * f;
        product = product < 2147483647.0 ? product : 2147483647.0;
        product = product > -2147483648.0 ? product : -2147483648.0;
        out[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(product);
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
    for (int i = 0; i < NUTRIENT_COUNT; ++i)
        amounts[static_cast<std::size_t>(i)] = row[i];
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
