/*
 * Checks the arithmetic on records of eight nutrient amounts, the fat warning threshold and the
 * recommended daily amounts. Scaling is held against one independent reference,
 * ExactTruncatedProduct, first for single records, then for every built-in food, and at last for
 * whole meals and a day, whose expected totals are wrapped sums of its results. Those tests share
 * a list of difficult factors and are skipped where long double has too few bits. The
 * recommendations are compared with fixed rows and, on x87 platforms, with extended-precision
 * results. Tests that touch program-wide state, the threshold and the settings path, put the old
 * value back.
 */
#include "core/DayTotals.h"
#include "core/Food.h"
#include "core/FoodAmounts.h"
#include "core/Nutrients.h"
#include "core/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Amounts = std::array<std::int32_t, NUTRIENT_COUNT>;

CNutrients Make(const Amounts& amounts)
{
    CNutrients n;
    n.m_lAmount = amounts;
    return n;
}

// Weight, energy, protein, carbohydrate, fat; the rest do not take part in the shares.
CNutrients Shares(std::int32_t energy, std::int32_t protein, std::int32_t carbohydrate, std::int32_t fat)
{
    return Make({0, energy, protein, carbohydrate, fat, 0, 0, 0});
}

TEST(Nutrients, NewRecordIsZeroAndSetAllSignExtends)
{
    CNutrients n;
    EXPECT_EQ(n.m_lAmount, Amounts{});
    // Had -1 been widened from 16 bits without its sign, the amounts would read 65535.
    n.SetAll(-1);
    EXPECT_EQ(n.m_lAmount, (Amounts{-1, -1, -1, -1, -1, -1, -1, -1}));
    n.SetAll(0);
    EXPECT_EQ(n, CNutrients());
}

TEST(Nutrients, CalorieShares)
{
    struct Case
    {
        const char* name;
        CNutrients record;
        std::uint16_t fat;
        std::uint16_t protein;
        std::int16_t carbohydrate;
    };
    // The three shares add up to 100 in each row. For the first built-in food fat is 6 * 900 / 135
    // = 40; of the remaining 60, protein takes its part of protein plus carbohydrate, 60 * 3 / 21
    // = 8 truncated, and carbohydrate gets the other 52. Fat alone may reach 100, but in the rows
    // where protein or carbohydrate is present it stops at 99. With nothing but zeros the whole
    // 100 falls to carbohydrate.
    const Case cases[] = {
        {"all zeros", Shares(0, 0, 0, 0), 0, 0, 100},
        {"fat only", Shares(45, 0, 0, 5), 100, 0, 0},
        {"fat and protein without energy", Shares(0, 3, 0, 6), 99, 1, 0},
        {"fat share above 100 is capped", Shares(200, 10, 10, 30), 99, 0, 1},
        {"first built-in food", Shares(135, 3, 18, 6), 40, 8, 52},
        {"fried egg", Shares(90, 6, 1, 7), 70, 25, 5},
        {"protein without carbohydrate", Shares(100, 10, 0, 2), 18, 82, 0},
        {"carbohydrate only", Shares(100, 0, 25, 0), 0, 0, 100},
        {"fat gram times 900 beyond 32 bits", Shares(27000000, 1, 1, 3000000), 99, 0, 1},
        {"large but in range", Shares(2000000000, 1000000, 1000000, 1000000), 0, 50, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record.FatPercent(), c.fat) << c.name;
        EXPECT_EQ(c.record.ProteinPercent(), c.protein) << c.name;
        EXPECT_EQ(c.record.CarbohydratePercent(), c.carbohydrate) << c.name;
    }
}

TEST(Nutrients, SumsWrapAroundAndDifferencesSubtract)
{
    CNutrients a = Make({1, 2, 3, 4, 5, 6, 7, std::numeric_limits<std::int32_t>::max()});
    const CNutrients b = Make({10, 20, 30, 40, 50, 60, 70, 1});
    // The last amount goes from the largest 32-bit value to the smallest. Wrapping loses nothing,
    // so subtracting b afterwards restores the record exactly.
    a += b;
    EXPECT_EQ(a.m_lAmount, (Amounts{11, 22, 33, 44, 55, 66, 77, std::numeric_limits<std::int32_t>::min()}));
    a -= b;
    EXPECT_EQ(a.m_lAmount, (Amounts{1, 2, 3, 4, 5, 6, 7, std::numeric_limits<std::int32_t>::max()}));
    // Subtracting -1 from the largest value has to wrap just as adding 1 did.
    a -= Make({2, 2, 2, 2, 2, 2, 2, -1});
    EXPECT_EQ(a.m_lAmount, (Amounts{-1, 0, 1, 2, 3, 4, 5, std::numeric_limits<std::int32_t>::min()}));
}

TEST(Nutrients, DivisionTruncatesTowardZeroAndLeavesTheRecord)
{
    const CNutrients total = Make({1000, -7, 7, -1, 1, 2, 3, 5});
    // -7 / 3 is -2 and not -3: the fraction is dropped on both sides of zero, so -1 / 3 becomes 0.
    EXPECT_EQ((total / 3).m_lAmount, (Amounts{333, -2, 2, 0, 0, 0, 1, 1}));
    EXPECT_EQ((total / 2).m_lAmount, (Amounts{500, -3, 3, 0, 0, 1, 1, 2}));
    EXPECT_EQ((total / 1).m_lAmount, total.m_lAmount);
    // The operator returns a new record, so one total can be divided several times.
    EXPECT_EQ(total.m_lAmount, (Amounts{1000, -7, 7, -1, 1, 2, 3, 5}));
    // An average over no days at all is empty rather than a crash.
    EXPECT_EQ(total / 0, CNutrients());
}

TEST(Nutrients, ScalingByServingsTruncatesTheExactProduct)
{
    const Amounts serving{28, 135, 3, 18, 6, 2, 49, 1};
    struct Case
    {
        const char* name;
        Amounts amounts;
        float factor;
        Amounts expected;
    };
    // At 1.5 servings 135 becomes 202.5 and then 202, and 3 becomes 4.5 and then 4. The factor is
    // the float's exact value, not the decimal it was written as: 0.1f lies slightly above 0.1, so
    // 10 * 0.1f truncates to 1, whereas a factor a hair below would give 0.
    const Case cases[] = {
        {"1.5 servings", serving, 1.5f, {42, 202, 4, 27, 9, 3, 73, 1}},
        {"0.1 servings", serving, 0.1f, {2, 13, 0, 1, 0, 0, 4, 0}},
        {"0.3 servings: 40.5 drops its fraction", serving, 0.3f, {8, 40, 0, 5, 1, 0, 14, 0}},
        {"one serving", serving, 1.0f, serving},
        {"no servings", serving, 0.0f, {}},
        {"ten tenths are a hair above one", {10, 100, 0, 0, 0, 0, 0, 0}, 0.1f, {1, 10, 0, 0, 0, 0, 0, 0}},
        {"negative amounts truncate toward zero",
         {-135, -28, 0, 0, 0, 0, 0, 0},
         0.3f,
         {-40, -8, 0, 0, 0, 0, 0, 0}},
        // In float the product would round up to 33554432; the exact product is a hair below 33554431.
        {"product wider than a float",
         {33554433, 0, 0, 0, 0, 0, 0, 0},
         0.99999994f,
         {33554430, 0, 0, 0, 0, 0, 0, 0}},
        // Past 2^29 a double cannot hold the product either: rounded, this one would reach 1512617942.
        {"product wider than a double",
         {1491329985, 0, 0, 0, 0, 0, 0, 0},
         0x1.03a77ep+0f,
         {1512617941, 0, 0, 0, 0, 0, 0, 0}},
        // Just above 2^29 the product can need 54 bits: rounded to a double it would reach 1090518977.
        {"amount above 2^29, product one bit wider than a double",
         {545259521, 0, 0, 0, 0, 0, 0, -545259521},
         0x1.fffffep+0f,
         {1090518976, 0, 0, 0, 0, 0, 0, -1090518976}},
        {"negative product wider than a double",
         {0, -1091070399, 0, 0, 0, 0, 0, 0},
         0x1.26f382p+0f,
         {0, -1257080179, 0, 0, 0, 0, 0, 0}},
        {"beyond 32 bits saturates",
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 0, 0, 0, 0, 0,
          0},
         2.0f,
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 0, 0, 0, 0, 0,
          0}},
        {"not a number gives nothing", serving, std::numeric_limits<float>::quiet_NaN(), {}},
    };
    for (const Case& c : cases) {
        CNutrients n = Make(c.amounts);
        n *= c.factor;
        EXPECT_EQ(n.m_lAmount, c.expected) << c.name;
    }
}

// Servings factors at every edge of the float format and of the 32-bit results (2^16 and 2^18: where a 16-bit
// amount and the food table's largest may first leave the 32-bit range).
const float AWKWARD_FACTORS[] = {0.0f,
                                 -0.0f,
                                 0.1f,
                                 0.3f,
                                 0.5f,
                                 0.99999994f,
                                 1.0f,
                                 1.0000001f,
                                 1.5f,
                                 2.0f,
                                 3.3f,
                                 99.99999f,
                                 100.0f,
                                 -0.3f,
                                 -1.0f,
                                 -2.5f,
                                 0x1.03a77ep+0f,
                                 0x1.26f382p+0f,
                                 0x1p-24f,
                                 0x1p-25f,
                                 0x1.fffffep+15f,
                                 0x1p+16f,
                                 -0x1.fffffep+15f,
                                 -0x1p+16f,
                                 0x1.fffffep+17f,
                                 -0x1.fffffep+17f,
                                 0x1p+18f,
                                 0x1p+31f,
                                 0x1p+32f,
                                 1e30f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 0x1.fffffcp-127f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 -std::numeric_limits<float>::quiet_NaN()};

// The exact product of a float and a 32-bit amount has at most 56 significant bits, so an extended format
// with a 64-bit mantissa holds it exactly: the reference scales one amount at a time, independently of how
// the record takes the factor apart.
std::int32_t ExactTruncatedProduct(float factor, std::int32_t amount)
{
    // Zero is settled first because infinity times 0 is not a number, and converting that to an
    // integer has no defined result.
    if (std::isnan(factor) || amount == 0)
        return 0;
    // The fraction is dropped before the range checks, and the limits convert to long double
    // exactly, so the comparisons involve no rounding. An infinite product passes through trunc
    // unchanged and ends at one of the limits.
    const long double product = std::trunc(static_cast<long double>(factor) * amount);
    if (product > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (product < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(product);
}

TEST(Nutrients, ScalingARecordMatchesScalingEachAmountAlone)
{
    // A float brings 24 significant bits and an amount up to 32, which makes the 56. Where long
    // double is no wider than a double, with 53, the reference would round too and prove nothing.
    if (std::numeric_limits<long double>::digits < 56)
        GTEST_SKIP() << "no extended format here to hold the exact products";
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    // The rows mix small amounts with ones that don't fit narrower formats: 16777217 is 2^24 + 1
    // and 33554433 is 2^25 + 1, both too wide for a float. Times a 24-bit factor, an amount up to
    // 2^29 stays within a double's 53 bits; one above it may need 54 or more.
    const Amounts records[] = {
        {28, 135, 3, 18, 6, 2, 49, 1},
        {0, 1, -1, 7, -7, 10, 100, 1000},
        {MAX, MIN, MIN + 1, MAX - 1, 33554433, -33554433, 1491329985, -1091070399},
        {(1 << 29) + 1, -(1 << 29) - 1, 1 << 30, 65535, -65536, 16777217, 3, -3},
        // Either side of 2^29, where a double stops holding every product exactly.
        {(1 << 29) - 1, -(1 << 29), -(1 << 29) + 1, 1 << 29, 536870911, -536870913, -32768, 32767},
    };
    for (const float factor : AWKWARD_FACTORS) {
        for (const Amounts& amounts : records) {
            CNutrients record = Make(amounts);
            record *= factor;
            for (int i = 0; i < NUTRIENT_COUNT; ++i) {
                // The same amount alone in a record of zeros.
                Amounts single{};
                // A large neighbour in the record must not change how this amount is scaled, so
                // the amount is also scaled with only zeros beside it and both results have to
                // agree with the reference.
                single[static_cast<std::size_t>(i)] = amounts[static_cast<std::size_t>(i)];
                CNutrients alone = Make(single);
                alone *= factor;
                const std::int32_t expected =
                    ExactTruncatedProduct(factor, amounts[static_cast<std::size_t>(i)]);
                // The factor is printed in hexadecimal because neighbouring floats can look alike
                // in decimal; the stream then goes back to its default format.
                EXPECT_EQ(record.m_lAmount[static_cast<std::size_t>(i)], expected)
                    << "factor " << std::hexfloat << factor << std::defaultfloat << ", amount "
                    << amounts[static_cast<std::size_t>(i)];
                EXPECT_EQ(alone.m_lAmount[static_cast<std::size_t>(i)], expected);
            }
        }
    }
}

// Factors of every exponent and mantissa: the awkward ones and float bit patterns drawn at random.
std::vector<float> ManyFactors()
{
    // The list comes to 438 factors: 38 awkward ones, 300 random ones and 100 typed ones. The
    // tests below index it modulo its size, so a change in length changes which food meets which
    // factor.
    std::vector<float> factors(std::begin(AWKWARD_FACTORS), std::end(AWKWARD_FACTORS));
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937 random(16);
    // Drawing raw bits rather than values spreads the factors over all exponents and can also
    // produce subnormals, infinities and not-a-number. The cast to exactly 32 bits is needed
    // because the generator's result type may be wider, and bit_cast demands equal sizes.
    for (int i = 0; i < 300; ++i)
        factors.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    // Servings as they are typed: small, with few decimals.
    for (int i = 1; i <= 100; ++i)
        factors.push_back(static_cast<float>(i) * 0.07f);
    return factors;
}

// Every built-in food, scaled as a day's totals scale its entries, gives the exact product of each amount of
// its serving; and a day of such entries totals each meal and the day as the sums of those products.
TEST(Nutrients, EveryFoodScaledByAnyFactorIsTheExactProductOfEachAmount)
{
    if (std::numeric_limits<long double>::digits < 56)
        GTEST_SKIP() << "no extended format here to hold the exact products";
    const std::vector<float> factors = ManyFactors();
    // There are more than three million comparisons here, 961 foods by 438 factors by 8 amounts.
    // Mismatches are therefore counted, and only the first five are reported in detail.
    int nWrong = 0;
    CDayMeals day;
    std::array<Amounts, MEAL_COUNT> mealSums{};
    Amounts daySum{};
    // Runs on across the foods instead of starting again at each one, so food 0 goes into meals 0
    // to 3 and food 1 into 4, 5, 0 and 1.
    std::size_t nEntry = 0;
    for (std::uint16_t nFood = 0; nFood < BUILTIN_FOOD_COUNT; ++nFood) {
        const CNutrients serving = CFood::GetServingNutrients(nFood);
        for (const float factor : factors) {
            const CNutrients scaled = CFood::GetNutrients(nFood, factor);
            // And as a meal's total adds the entry, alone.
            CAmountSum sum;
            // This is the other path to the same product: the amounts go through the accumulator
            // that totals use, started empty so that nothing but this entry is in it.
            AddEntryAmounts(sum, nFood, factor);
            const Amounts added = sum.Get();
            for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i) {
                const std::int32_t expected = ExactTruncatedProduct(factor, serving.m_lAmount[i]);
                // The count goes up on each mismatch, before it is compared with 5, so the final
                // check still sees those that were not printed.
                if ((scaled.m_lAmount[i] != expected || added[i] != expected) && ++nWrong <= 5)
                    ADD_FAILURE() << "food " << nFood << ", factor " << std::hexfloat << factor
                                  << std::defaultfloat << ", amount " << i << ": " << scaled.m_lAmount[i]
                                  << " and " << added[i] << " instead of " << expected;
            }
        }
        // Every food into the day, under a few factors and in every meal in turn.
        for (std::size_t k = 0; k < 4; ++k, ++nEntry) {
            // Neighbouring foods are 7 places apart in the list and the four entries of a food 13
            // apart, so food 100 at k = 2 takes factor 726 % 438 = 288.
            const float factor = factors[(nFood * 7 + k * 13) % factors.size()];
            const std::size_t m = nEntry % MEAL_COUNT;
            day[m].Add(std::make_unique<CFood>(nFood, factor));
            for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i) {
                const auto product =
                    static_cast<std::uint32_t>(ExactTruncatedProduct(factor, serving.m_lAmount[i]));
                // The sum is formed in unsigned arithmetic, where overflow wraps; in signed
                // arithmetic it would be undefined. Large and infinite factors saturate single
                // products at the 32-bit limits, so the sums do leave the range.
                mealSums[m][i] =
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(mealSums[m][i]) + product);
                daySum[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(daySum[i]) + product);
            }
        }
    }
    EXPECT_EQ(nWrong, 0);
    // The totals are taken twice, once for the whole day in one go and once meal by meal with
    // GetDayTotal. Both must match the same sums, and since wrapped addition doesn't depend on
    // grouping, daySum may be built straight from the entries.
    const CDayTotals totals = CDayTotals::Of(day);
    for (std::size_t m = 0; m < MEAL_COUNT; ++m) {
        EXPECT_EQ(totals.m_mealTotal[m].m_lAmount, mealSums[m]) << "meal " << m;
        EXPECT_EQ(day[m].GetTotal().m_lAmount, mealSums[m]) << "meal " << m;
    }
    EXPECT_EQ(totals.m_dayTotal.m_lAmount, daySum);
    EXPECT_EQ(GetDayTotal(day).m_lAmount, daySum);
}

// A meal's total is the wrap-around sum of the exact products of its entries whichever way the runs of usual
// entries are added, at every edge of a run: each built-in food under every factor in one meal (the large,
// infinite and not-a-number factors end a run and the next entry starts one), each alone under each awkward
// factor, and runs broken by personal foods and unusual servings at their start, among them and at their end.
TEST(Nutrients, MealTotalsAreTheExactSumsWhicheverWayTheRunsAreAdded)
{
    if (std::numeric_limits<long double>::digits < 56)
        GTEST_SKIP() << "no extended format here to hold the exact products";
    // Adds the entries one at a time with no notion of runs. The serving of a personal food comes
    // from the same lookup as the others, so the expectation needs no special case for food
    // numbers outside the table.
    const auto exactSum = [](const CMeal& meal) {
        Amounts sum{};
        for (int e = 0; e < meal.GetSize(); ++e) {
            const CFood& entry = *meal.GetAt(e);
            const CNutrients serving = CFood::GetServingNutrients(entry.m_nFood);
            for (std::size_t i = 0; i < NUTRIENT_COUNT; ++i)
                sum[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum[i]) +
                                                   static_cast<std::uint32_t>(ExactTruncatedProduct(
                                                       entry.m_fServings, serving.m_lAmount[i])));
        }
        return sum;
    };
    std::vector<CMeal> meals;
    const std::vector<float> factors = ManyFactors();
    for (std::uint16_t nFood = 0; nFood < BUILTIN_FOOD_COUNT; ++nFood) {
        // One meal with each factor exactly once: 7 has no common divisor with the 438 factors, so
        // k * 7 + nFood visits them all before it repeats. The food's number shifts the starting
        // point, which moves the places where a run ends.
        CMeal& meal = meals.emplace_back();
        for (std::size_t k = 0; k < factors.size(); ++k)
            meal.Add(std::make_unique<CFood>(nFood, factors[(k * 7 + nFood) % factors.size()]));
        // The reference to the long meal is finished with by now. Each emplace_back may move the
        // vector's elements, so using it after this would read freed memory.
        for (const float factor : AWKWARD_FACTORS)
            meals.emplace_back().Add(std::make_unique<CFood>(nFood, factor));
    }
    // Runs of 1 to 9 usual entries between breaks of every kind.
    const std::pair<std::uint16_t, float> breaks[] = {
        {FIRST_USER_FOOD, 1.0f},
        {FIRST_USER_FOOD + 7, 2.5f},
        {9999, 1.0f},
        {3, 0x1p+16f},
        {900, -0x1p+16f},
        {17, 1e30f},
        {960, std::numeric_limits<float>::quiet_NaN()},
        {5, -std::numeric_limits<float>::infinity()},
    };
    // The two lowest bits of shape choose the ends: odd shapes begin with a break, and those with
    // shape % 4 of 2 or 3 also finish with one. Across the 64 shapes the four combinations meet
    // different run lengths and different breaks.
    for (int shape = 0; shape < 64; ++shape) {
        CMeal& meal = meals.emplace_back();
        if (shape % 2 == 1)
            meal.Add(std::make_unique<CFood>(breaks[shape % 8].first, breaks[shape % 8].second));
        for (int run = 0; run < 4; ++run) {
            // The bound is inclusive, so a run has at least one entry: shape 0 gives runs of 1, 4,
            // 7 and 1, and the remainder of 8 gives the longest, 9.
            for (int e = 0; e <= (shape + run * 3) % 9; ++e)
                meal.Add(std::make_unique<CFood>(
                    static_cast<std::uint16_t>((shape * 31 + run * 17 + e * 5) % 961),
                    factors[static_cast<std::size_t>(shape * 5 + e) % factors.size()]));
            // The first three runs are always followed by a break, which keeps them apart; after
            // the fourth it depends on the shape.
            if (run < 3 || shape % 4 >= 2)
                meal.Add(std::make_unique<CFood>(breaks[(shape + run) % 8].first,
                                                 breaks[(shape + run) % 8].second));
        }
    }
    // Ways that can't be used are skipped in the loop below, so without this the comparison could
    // pass having compared nothing.
    ASSERT_TRUE(CanTotalWith(ETotalsWay::Portable));
    int nWrong = 0;
    for (const CMeal& meal : meals) {
        const Amounts expected = exactSum(meal);
        for (const ETotalsWay way : {ETotalsWay::Portable, ETotalsWay::Avx2}) {
            if (!CanTotalWith(way))
                continue;
            int nPersonal = 0;
            // The failure text reads the first entry, which is there because each meal built above
            // received at least one.
            if (meal.GetTotal(nPersonal, way).m_lAmount != expected && ++nWrong <= 5)
                ADD_FAILURE() << (way == ETotalsWay::Avx2 ? "AVX2" : "portable") << " way, a meal of "
                              << meal.GetSize() << " entries, the first food " << meal.GetAt(0)->m_nFood
                              << " under " << std::hexfloat << meal.GetAt(0)->m_fServings;
        }
        // The call without a way has to give the same total, whichever way it picks.
        EXPECT_EQ(meal.GetTotal().m_lAmount, expected);
    }
    EXPECT_EQ(nWrong, 0);
}

TEST(Nutrients, FatWarningThresholdIsKept)
{
    // The threshold outlives this test, so it is put back at the end. The checks use EXPECT, which
    // lets a failing one go on to that line.
    const std::int16_t saved = GetFatWarning();
    // Zero, negative and full percentages come back as they were set; the setter doesn't clamp
    // them.
    for (const std::int16_t percent :
         {std::int16_t{30}, std::int16_t{0}, std::int16_t{-5}, std::int16_t{100}}) {
        SetFatWarning(percent);
        EXPECT_EQ(GetFatWarning(), percent);
    }
    SetFatWarning(saved);
}

TEST(Recommended, PoundsToKilograms)
{
    // 130 * 0.453592 is 58.96696. The comparison is exact, to the last bit of the float, because
    // later steps truncate and a small difference could move a result by one.
    EXPECT_EQ(PoundsToKilograms(130), 58.9669609f);
    EXPECT_EQ(PoundsToKilograms(0), 0.0f);
    EXPECT_EQ(PoundsToKilograms(1), 0.453592f);
}

TEST(Recommended, DailyAmounts)
{
    struct Case
    {
        const char* name;
        std::int16_t age, weight, activity, pregnant, lactating;
        Amounts expected;
    };
    // In each row carbohydrate is energy / 8 and fat is energy / 30, both truncated: 1972 gives
    // 246 and 65. Protein is 0.8 per kilogram, 58.97 * 0.8 = 47 for 130 pounds. Pregnancy adds 300
    // to the energy and 10 to the protein, nursing 500 and 13. At 12 kcal per pound 130 pounds
    // come to 1560, of which 1510 remain at age 30, while at 25 nothing is taken off.
    const Case cases[] = {
        {"not pregnant, not nursing", 30, 130, 5, 0, 0, {1, 1972, 47, 246, 65, 800, 800, 15}},
        {"pregnant", 30, 130, 5, 1, 0, {1, 2272, 57, 284, 75, 800, 1200, 30}},
        {"nursing", 30, 130, 5, 0, 1, {1, 2472, 60, 309, 82, 1250, 1200, 15}},
        {"pregnant takes precedence", 30, 130, 5, 1, 1, {1, 2272, 57, 284, 75, 800, 1200, 30}},
        {"sedentary: 12 kcal per pound", 30, 130, 1, 0, 0, {1, 1510, 47, 188, 50, 800, 800, 15}},
        // With the extended mantissa 20 kcal per pound stays a hair below 20, so 2600 truncates to 2599.
        {"strenuous at 25", 25, 130, 10, 0, 0, {1, 2599, 47, 324, 86, 800, 800, 15}},
        {"young mother, a product a hair below 826", 12, 54, 2, 0, 0, {1, 825, 19, 103, 27, 800, 800, 15}},
        {"need below zero clamps to 0", 200, 1, 1, 0, 0, {1, 0, 0, 0, 0, 800, 800, 15}},
        {"need above 16 bits clamps", 30, 32767, 10, 1, 0, {1, 65535, 11900, 8191, 2184, 800, 1200, 30}},
    };
    for (const Case& c : cases) {
        const CNutrients r = CalcRecommended(c.age, c.weight, c.activity, c.pregnant, c.lactating);
        EXPECT_EQ(r.m_lAmount, c.expected) << c.name;
    }
}

TEST(Recommended, PortableEnergyMatchesTheExtendedFormat)
{
    // Only a 64-bit mantissa makes CalcEnergyNeed a meaningful reference for the portable version,
    // so on other formats the body isn't compiled at all.
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "no x87 extended format to compare with on this platform";
    } else {
        // Every realistic input, and a margin of unrealistic ones around it.
        int compared = 0;
        for (int activity = -3; activity <= 14; ++activity) {
            for (int weight = 0; weight <= 600; ++weight) {
                for (int age = 0; age <= 120; age += 3) {
                    const auto a = static_cast<std::int16_t>(age);
                    const auto w = static_cast<std::int16_t>(weight);
                    const auto l = static_cast<std::int16_t>(activity);
                    // ASSERT ends the test at the first difference; with 18 * 601 * 41 = 443538
                    // combinations a systematic error would otherwise flood the log.
                    ASSERT_EQ(CalcEnergyNeedPortable(a, w, l), CalcEnergyNeed(a, w, l))
                        << "age " << age << " weight " << weight << " activity " << activity;
                    ++compared;
                }
            }
        }
        // The corners of the 16-bit range.
        const std::int16_t corners[] = {-32768, -32767, -1, 0, 1, 9, 255, 32766, 32767};
        // 9 values in three places give 729 combinations, among them negative weights and ages,
        // for which the two versions must still agree.
        for (const std::int16_t a : corners)
            for (const std::int16_t w : corners)
                for (const std::int16_t l : corners)
                    ASSERT_EQ(CalcEnergyNeedPortable(a, w, l), CalcEnergyNeed(a, w, l))
                        << "age " << a << " weight " << w << " activity " << l;
        // Guards the test itself: if the loops were narrowed by mistake, it would otherwise pass
        // with little compared.
        EXPECT_GT(compared, 100000);
    }
}

TEST(Recommended, ProteinNeedsNoExtendedPrecision)
{
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "no x87 extended format to compare with on this platform";
    } else {
        // PoundsToKilograms and the protein step are done in double; for every 16-bit weight that must give
        // what the extended evaluation gives.
        for (long pounds = 0; pounds <= 65535; ++pounds) {
            // The whole product is kept in extended precision and rounded to float once, at the
            // end. Rounding in between could yield a neighbouring float.
            const float extended =
                static_cast<float>(static_cast<long double>(pounds) * static_cast<long double>(453.592) *
                                   static_cast<long double>(0.001));
            const float kilograms = PoundsToKilograms(static_cast<std::uint16_t>(pounds));
            ASSERT_EQ(kilograms, extended) << pounds;
            const auto protein =
                static_cast<std::int64_t>(static_cast<long double>(extended) * static_cast<long double>(0.8));
            // The cast turns weights above 32767 negative, so 65535 arrives as -1, yet the
            // expected protein is that of 65535 pounds: the weight's 16 bits have to be read as
            // unsigned. Neither flag is set, so nothing is added to the protein.
            ASSERT_EQ(CalcRecommended(0, static_cast<std::int16_t>(pounds), 1, 0, 0).m_lAmount[nutProtein],
                      protein)
                << pounds;
        }
    }
}

// Points the program's settings at a file in the test's own directory, so the tests neither read
// nor change the real settings.
class LoadRecommendedTest : public testsupport::TempDirTest
{
protected:
    void SetUp() override
    {
        // The base goes first because m_dir is used right after it. TearDown runs in the opposite
        // order, so the profile has left the directory before the base is torn down.
        TempDirTest::SetUp();
        m_saved = AppProfile().GetPath();
        SetAppProfilePath(m_dir / "VYT.INI");
    }
    void TearDown() override
    {
        SetAppProfilePath(m_saved);
        TempDirTest::TearDown();
    }
    void Settings(const std::string& text) const
    {
        // Replaces the whole file, so no key survives from an earlier text. The temporary stream
        // is closed at the end of the statement, which means the text is on file before the next
        // read.
        std::ofstream(m_dir / "VYT.INI", std::ios::binary) << text;
    }

    fs::path m_saved;
};

TEST_F(LoadRecommendedTest, ReadsTheMothersDataWithItsOwnDefaults)
{
    // The same amounts as for age 30, 130 pounds and activity 5 with neither flag set, which are
    // therefore the defaults for absent keys.
    const Amounts defaults{1, 1972, 47, 246, 65, 800, 800, 15};
    struct Case
    {
        const char* name;
        const char* settings; // nullptr: no settings file at all
        Amounts expected;
    };
    // Section and key names match in any letter case. A weight or age that is zero, or a negative
    // weight, empties the whole record instead of falling back to the default, while activity 0 is
    // raised to 1. With every key given, nursing adds 500 to the 2599 of a strenuous day at 25,
    // which makes 3099.
    const Case cases[] = {
        {"no settings file", nullptr, defaults},
        {"other sections only", "[Fat Warning]\nPercent=20\n", defaults},
        {"pregnant", "[caloric need]\npregnant=1\n", {1, 2272, 57, 284, 75, 800, 1200, 30}},
        {"every key",
         "[Caloric Need]\nAge=25\nWeight=130\nActivity=10\nLactating=1\n",
         {1, 3099, 60, 387, 103, 1250, 1200, 15}},
        {"weight 0", "[Caloric Need]\nWeight=0\n", {}},
        {"age 0", "[Caloric Need]\nAge=0\nWeight=150\n", {}},
        {"negative weight", "[Caloric Need]\nWeight=-130\n", {}},
        {"activity 0 reads as 1", "[Caloric Need]\nActivity=0\n", {1, 1510, 47, 188, 50, 800, 800, 15}},
        {"damaged number keeps the default", "[Caloric Need]\nWeight=13O\n", defaults},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Clears away the previous case's settings, so that a case without any really has no file.
        // The error code keeps a file that isn't there from throwing.
        fs::remove(m_dir / "VYT.INI", ec);
        if (c.settings)
            Settings(c.settings);
        EXPECT_EQ(LoadRecommended().m_lAmount, c.expected) << c.name;
    }
}

TEST_F(LoadRecommendedTest, SeesWhatTheDialogWroteAtOnce)
{
    // This first read matters: had LoadRecommended kept its values from here, the second read
    // would still give 1972 and not the 1510 that belongs to activity 1.
    EXPECT_EQ(LoadRecommended().m_lAmount[nutEnergy], 1972);
    ASSERT_TRUE(AppProfile().WriteProfileInt("Caloric Need", "Activity", 1));
    EXPECT_EQ(LoadRecommended().m_lAmount[nutEnergy], 1510);
}

} // namespace
