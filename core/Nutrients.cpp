#include "core/Nutrients.h"

#include "core/ExactScale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

namespace {

// Signed 32-bit addition that wraps like the hardware does, without signed-overflow undefined behaviour.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int16_t g_nFatWarning = 0;

constexpr std::int32_t INT32_MAX_VALUE = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t INT32_MIN_VALUE = std::numeric_limits<std::int32_t>::min();

// A servings factor taken apart once, so the eight amounts of an entry are each scaled by one multiplication
// and one shift: the way for an amount of 2^29 or more, and for a factor that is infinite or not a number. A
// finite float is m x 2^e with a 24-bit whole m, so m x amount (below 2^55) is an exact 64-bit integer and
// the power of two is a shift; a double product would round once the amount passes 2^29 and could truncate to
// the whole number above.
struct CScaleFactor
{
    enum class Kind
    {
        Zero, // zero or not a number: every product is 0
        Finite,
        Infinite,
    };
    Kind kind = Kind::Zero;
    bool bNegative = false;
    std::uint64_t mantissa = 0; // below 2^24
    int shift = 0;              // the factor is mantissa x 2^shift
};

CScaleFactor Decompose(float factor)
{
    CScaleFactor f;
    const auto bits = std::bit_cast<std::uint32_t>(factor);
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    f.bNegative = (bits >> 31) != 0;
    if (biased == 0xFF) {
        f.kind = fraction != 0 ? CScaleFactor::Kind::Zero : CScaleFactor::Kind::Infinite;
    } else if (biased == 0) {
        // Zero, or a subnormal: fraction x 2^-149 without the hidden bit.
        f.kind = fraction == 0 ? CScaleFactor::Kind::Zero : CScaleFactor::Kind::Finite;
        f.mantissa = fraction;
        f.shift = -149;
    } else {
        f.kind = CScaleFactor::Kind::Finite;
        f.mantissa = fraction | 0x800000;
        f.shift = static_cast<int>(biased) - 150;
    }
    return f;
}

// factor x amount truncated toward zero, from the exact product. Products beyond 32 bits saturate (a damaged
// servings value); a factor that is not a number gives 0.
std::int32_t ScaleTruncated(const CScaleFactor& factor, std::int32_t amount)
{
    if (factor.kind == CScaleFactor::Kind::Zero || amount == 0)
        return 0;
    const bool bNegative = factor.bNegative != (amount < 0);
    if (factor.kind == CScaleFactor::Kind::Infinite)
        return bNegative ? INT32_MIN_VALUE : INT32_MAX_VALUE;
    const std::uint64_t magnitude = amount < 0
                                        ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(amount))
                                        : static_cast<std::uint64_t>(amount);
    std::uint64_t product = factor.mantissa * magnitude;
    constexpr std::uint64_t LIMIT = std::uint64_t{1} << 31;
    const int shift = factor.shift;
    if (shift >= 0) {
        if (shift >= 32 || product > (LIMIT >> shift))
            return bNegative ? INT32_MIN_VALUE : INT32_MAX_VALUE;
        product <<= shift;
    } else {
        product = -shift >= 64 ? 0 : product >> -shift;
    }
    if (bNegative)
        return product >= LIMIT ? INT32_MIN_VALUE
                                : static_cast<std::int32_t>(-static_cast<std::int64_t>(product));
    return product >= LIMIT ? INT32_MAX_VALUE : static_cast<std::int32_t>(product);
}

} // namespace

void ScaleAmountsByParts(const std::int32_t* in, float factor, std::int32_t* out)
{
    const CScaleFactor f = Decompose(factor);
    for (int i = 0; i < NUTRIENT_COUNT; ++i)
        out[i] = ScaleTruncated(f, in[i]);
}

CNutrients& CNutrients::operator+=(const CNutrients& other)
{
    // Summed aside first, so that the compiler need not fear other being this record: two vector additions.
    std::array<std::int32_t, NUTRIENT_COUNT> sum;
    for (int i = 0; i < NUTRIENT_COUNT; ++i)
        sum[i] = WrapAdd(m_lAmount[i], other.m_lAmount[i]);
    m_lAmount = sum;
    return *this;
}

CNutrients& CNutrients::operator-=(const CNutrients& other)
{
    for (int i = 0; i < NUTRIENT_COUNT; ++i)
        m_lAmount[i] = WrapSub(m_lAmount[i], other.m_lAmount[i]);
    return *this;
}

CNutrients CNutrients::operator/(std::uint16_t count) const
{
    CNutrients result;
    // An average over no days has nothing in it; a division by zero would bring the program down.
    if (count == 0)
        return result;
    for (int i = 0; i < NUTRIENT_COUNT; ++i)
        result.m_lAmount[i] = m_lAmount[i] / static_cast<std::int32_t>(count);
    return result;
}

CNutrients& CNutrients::operator*=(float factor)
{
    m_lAmount = ScaleAmounts(m_lAmount.data(), factor);
    return *this;
}

CNutrients& CNutrients::SetAll(std::int16_t value)
{
    m_lAmount.fill(value);
    return *this;
}

std::uint16_t CNutrients::FatPercent() const
{
    const std::int32_t fat = m_lAmount[nutFat];
    if (fat == 0)
        return 0;
    if (m_lAmount[nutProtein] == 0 && m_lAmount[nutCarbohydrate] == 0)
        return 100;
    const std::int32_t energy = m_lAmount[nutEnergy];
    if (energy == 0)
        return 99;
    // 64-bit so that an absurd fat amount cannot overflow into a small or negative share.
    const std::int64_t q = static_cast<std::int64_t>(fat) * 900 / energy;
    if (q < 0)
        return 0;
    return q < 100 ? static_cast<std::uint16_t>(q) : 99;
}

std::uint16_t CNutrients::ProteinPercent() const
{
    const std::int64_t fatPercent = FatPercent();
    const std::int64_t protein = m_lAmount[nutProtein];
    if (protein == 0)
        return 0;
    const std::int64_t rest = 100 - fatPercent;
    const std::int64_t carbohydrate = m_lAmount[nutCarbohydrate];
    if (carbohydrate == 0)
        return static_cast<std::uint16_t>(rest);
    const std::int64_t grams = protein + carbohydrate;
    // Negative amounts can only come from a hand-made record; keep the share within what is left after fat.
    if (grams == 0)
        return static_cast<std::uint16_t>(rest);
    std::int64_t share = protein * rest / grams;
    if (share < 0)
        share = 0;
    if (share > rest)
        share = rest;
    return static_cast<std::uint16_t>(share);
}

std::int16_t CNutrients::CarbohydratePercent() const
{
    return static_cast<std::int16_t>(100 - ProteinPercent() - FatPercent());
}

void SetFatWarning(std::int16_t percent)
{
    g_nFatWarning = percent;
}

std::int16_t GetFatWarning()
{
    return g_nFatWarning;
}

std::int16_t RdaPercent(std::int32_t amount, std::int32_t reference)
{
    if (reference == 0)
        return 0; // no reference amount (age or weight 0 in the settings): nothing to compare with
    const std::int64_t pct = static_cast<std::int64_t>(amount) * 100 / reference;
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(pct, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}
