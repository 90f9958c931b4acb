#include "core/Nutrients.h"
#include "core/ProfileFile.h"
#include "core/SettingsKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The constants of the energy expression, exactly as written: 0.1111111111111111 is used as the double
// nearest to it (a hair below 1/9), not as 1/9.
constexpr double STEP_FACTOR = 8.0;
constexpr double NINTH = 0.1111111111111111;
constexpr double BASE_KCAL_PER_POUND = 12.0;

// True where long double is the x87 80-bit format with its 64-bit mantissa (x86 and x86-64 with GCC
// and Clang). Elsewhere (long double equal to double, or a 113-bit quad) evaluating the expression in
// long double would give other results: with a 53-bit mantissa about a fifth of realistic inputs come
// out one kcal higher, because products that should land a hair below a whole number round up onto it.
// Those platforms use the integer evaluation below, which gives the x87 results bit for bit.
constexpr bool NATIVE_EXTENDED = std::numeric_limits<long double>::radix == 2 &&
                                 std::numeric_limits<long double>::digits == 64 &&
                                 std::numeric_limits<long double>::max_exponent == 16384;

__extension__ typedef unsigned __int128 UInt128;

int BitLength(UInt128 v)
{
    int n = 0;
    while (v != 0) {
        v >>= 1;
        ++n;
    }
    return n;
}

// ±m × 2^e with m below 2^64 after every operation, as an x87 register holds it.
struct CExtended
{
    bool bNegative = false;
    UInt128 m = 0;
    int e = 0;
};

// Rounds an exact value to a 64-bit mantissa, to nearest with ties to even (the x87 default).
CExtended Round64(bool bNegative, UInt128 m, int e)
{
    const int length = BitLength(m);
    if (length > 64) {
        const int shift = length - 64;
        const UInt128 rest = m & ((UInt128(1) << shift) - 1);
        const UInt128 half = UInt128(1) << (shift - 1);
        m >>= shift;
        e += shift;
        if (rest > half || (rest == half && (m & 1) != 0)) {
            ++m;
            if (BitLength(m) > 64) {
                m >>= 1;
                ++e;
            }
        }
    }
    return {bNegative && m != 0, m, e};
}

CExtended FromInteger(std::int64_t n)
{
    const bool bNegative = n < 0;
    const std::uint64_t magnitude =
        bNegative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    return Round64(bNegative, magnitude, 0);
}

CExtended FromDouble(double x)
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(x), &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53)); // exact: 53 bits
    return Round64(x < 0, mantissa, exponent - 53);
}

CExtended Multiply(const CExtended& a, const CExtended& b)
{
    // Both mantissas are below 2^64, so the exact product fits in 128 bits.
    return Round64(a.bNegative != b.bNegative, a.m * b.m, a.e + b.e);
}

CExtended Add(const CExtended& a, const CExtended& b)
{
    if (a.m == 0)
        return b;
    if (b.m == 0)
        return a;
    // Align on the smaller exponent. For 16-bit inputs the operands of this expression lie within 2^-66 and
    // 2^31 of each other's scale, so the aligned sum needs at most about 90 bits: it stays exact.
    const CExtended& low = a.e <= b.e ? a : b;
    const CExtended& high = a.e <= b.e ? b : a;
    const UInt128 highAligned = high.m << (high.e - low.e);
    if (low.bNegative == high.bNegative)
        return Round64(low.bNegative, low.m + highAligned, low.e);
    if (low.m >= highAligned)
        return Round64(low.bNegative, low.m - highAligned, low.e);
    return Round64(high.bNegative, highAligned - low.m, low.e);
}

std::int64_t TruncateToInteger(const CExtended& x)
{
    UInt128 whole = 0;
    if (x.e >= 0)
        whole = x.m << x.e;
    else if (x.e > -128)
        whole = x.m >> -x.e;
    const auto magnitude = static_cast<std::int64_t>(whole);
    return x.bNegative ? -magnitude : magnitude;
}

std::int64_t CalcEnergyNeedNative(std::int16_t age, std::int16_t weight, std::int16_t activity)
{
    const long double perPound = static_cast<long double>(activity - 1) *
                                     static_cast<long double>(STEP_FACTOR) * static_cast<long double>(NINTH) +
                                 static_cast<long double>(BASE_KCAL_PER_POUND);
    const long double energy =
        perPound * static_cast<long double>(weight) - static_cast<long double>(10 * age - 250);
    return static_cast<std::int64_t>(energy); // |energy| < 2^31 for any 16-bit inputs
}

} // namespace

std::int64_t CalcEnergyNeedPortable(std::int16_t age, std::int16_t weight, std::int16_t activity)
{
    CExtended perPound = Multiply(FromInteger(activity - 1), FromDouble(STEP_FACTOR));
    perPound = Multiply(perPound, FromDouble(NINTH));
    perPound = Add(perPound, FromDouble(BASE_KCAL_PER_POUND));
    const CExtended energy = Add(Multiply(perPound, FromInteger(weight)), FromInteger(-(10 * age - 250)));
    return TruncateToInteger(energy);
}

std::int64_t CalcEnergyNeed(std::int16_t age, std::int16_t weight, std::int16_t activity)
{
    if constexpr (NATIVE_EXTENDED)
        return CalcEnergyNeedNative(age, weight, activity);
    else
        return CalcEnergyNeedPortable(age, weight, activity);
}

float PoundsToKilograms(std::uint16_t pounds)
{
    // In double: for every 16-bit number of pounds this gives the same float as the extended evaluation.
    return static_cast<float>(static_cast<double>(pounds) * 453.592 * 0.001);
}

CNutrients CalcRecommended(std::int16_t age, std::int16_t weight, std::int16_t activity,
                           std::int16_t pregnant, std::int16_t lactating)
{
    // The need is a 16-bit unsigned amount; inputs no dialog produces (a negative activity, say) clamp to its
    // range instead of wrapping around.
    std::int64_t energy = std::clamp<std::int64_t>(CalcEnergyNeed(age, weight, activity), 0, 65535);
    // Double again gives the extended result for every 16-bit weight.
    std::int64_t protein = static_cast<std::int64_t>(
        static_cast<double>(PoundsToKilograms(static_cast<std::uint16_t>(weight))) * 0.8);
    std::int32_t vitaminA = 800;
    std::int32_t calcium = 800;
    std::int32_t iron = 15;
    if (pregnant != 0) {
        energy += 300;
        protein += 10;
        iron = 30;
        calcium = 1200;
    } else if (lactating != 0) {
        energy += 500;
        protein += 13;
        vitaminA = 1250;
        calcium = 1200;
    }
    energy = std::min<std::int64_t>(energy, 65535);

    CNutrients recommended;
    recommended.m_lAmount[nutWeight] = 1;
    recommended.m_lAmount[nutEnergy] = static_cast<std::int32_t>(energy);
    recommended.m_lAmount[nutProtein] = static_cast<std::int32_t>(protein);
    recommended.m_lAmount[nutCarbohydrate] = static_cast<std::int32_t>(energy / 8);
    recommended.m_lAmount[nutFat] = static_cast<std::int32_t>(energy / 30);
    recommended.m_lAmount[nutVitaminA] = vitaminA;
    recommended.m_lAmount[nutCalcium] = calcium;
    recommended.m_lAmount[nutIron] = iron;
    return recommended;
}

CMotherData LoadMotherData(const CProfileSnapshot& profile)
{
    CMotherData mother;
    mother.nAge = static_cast<std::int16_t>(
        profile.GetProfileInt(SECTION_CALORIC_NEED, KEY_AGE, DEFAULT_RECOMMENDED_AGE));
    mother.nWeight = static_cast<std::int16_t>(
        profile.GetProfileInt(SECTION_CALORIC_NEED, KEY_WEIGHT, DEFAULT_RECOMMENDED_WEIGHT));
    mother.nActivity = static_cast<std::int16_t>(
        profile.GetProfileInt(SECTION_CALORIC_NEED, KEY_ACTIVITY, DEFAULT_ACTIVITY));
    mother.nPregnant = static_cast<std::int16_t>(
        profile.GetProfileInt(SECTION_CALORIC_NEED, KEY_PREGNANT, DEFAULT_PREGNANT));
    mother.nLactating = static_cast<std::int16_t>(
        profile.GetProfileInt(SECTION_CALORIC_NEED, KEY_LACTATING, DEFAULT_LACTATING));
    return mother;
}

CNutrients RecommendedFor(const CMotherData& mother)
{
    // A hand-edited negative age or weight is as unusable as a zero one; an activity outside the
    // dialog's 1..10 is taken as the nearest level.
    if (mother.nAge <= 0 || mother.nWeight <= 0)
        return CNutrients();
    return CalcRecommended(mother.nAge, mother.nWeight, std::clamp<std::int16_t>(mother.nActivity, 1, 10),
                           mother.nPregnant, mother.nLactating);
}

CNutrients LoadRecommended()
{
    // One reading of the file for all five keys.
    return RecommendedFor(LoadMotherData(AppProfile().Snapshot()));
}

bool HasMotherData(const CProfileSnapshot& profile)
{
    for (const char* key : {KEY_AGE, KEY_WEIGHT, KEY_ACTIVITY, KEY_PREGNANT, KEY_LACTATING})
        if (profile.GetProfileString(SECTION_CALORIC_NEED, key))
            return true;
    return false;
}
