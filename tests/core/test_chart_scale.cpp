#include "core/ChartScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

TEST(ChartScale, SharesAddUpToExactlyOneHundred)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        std::vector<double> values;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{1, 1, 1}, {34, 33, 33}}, // three equal thirds: the first takes the spare point
        {{2147483647, 1, 1, 1, 1, 1}, {100, 0, 0, 0, 0, 0}},
        {{1000, 1, 1, 1, 1, 1}, {100, 0, 0, 0, 0, 0}}, // 99.50 and five 0.0995s: the big one rounds up
        {{400, 1, 1, 1, 1, 1},
         {99, 1, 0, 0, 0, 0}}, // 98.77 and 0.247 each: the two spare points go to .77 and the first .247
        {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},     // nothing to share
        {{0, 0, 250, 0, 0, 0}, {0, 0, 100, 0, 0, 0}}, // a single meal with food
        {{1, 1, 1, 1, 1, 1}, {17, 17, 17, 17, 16, 16}},
        {{12, 65, 23}, {12, 65, 23}},                 // shares that already add up are kept
        {{-50, 50, nan, inf, 50}, {0, 50, 0, 0, 50}}, // negatives and non-numbers count as 0
        {{0.5, 0.25, 0.25}, {50, 25, 25}},
        {{2147483648.0, 2147483648.0, 1}, {50, 50, 0}},
        {{1e300, 1e300}, {50, 50}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<int> shares = SharesOfSum(c.values);
        EXPECT_EQ(shares, c.expected) << "first value " << (c.values.empty() ? 0 : c.values[0]);
        const int sum = std::accumulate(shares.begin(), shares.end(), 0);
        const bool anyPositive =
            std::any_of(c.values.begin(), c.values.end(), [](double v) { return std::isfinite(v) && v > 0; });
        EXPECT_EQ(sum, anyPositive ? 100 : 0);
    }
}

TEST(ChartScale, AxisStepsAreRoundAndCoverTheLargestValue)
{
    struct Case
    {
        double maxValue;
        int maxSteps;
        std::int64_t step;
        int count;
    };
    const Case cases[] = {
        {0, 5, 1, 1},
        {-7, 5, 1, 1},
        {std::numeric_limits<double>::quiet_NaN(), 5, 1, 1},
        {0.3, 5, 1, 1},
        {1, 5, 1, 1},
        {7, 5, 2, 4},
        {10, 5, 2, 5},
        {11, 5, 5, 3},
        {100, 4, 50, 2},
        {101, 4, 50, 3},
        {32767, 5, 10000, 4},
        {32768, 5, 10000, 4},
        {2147483647, 5, 500000000, 5},
        {2147483648.0, 6, 500000000, 5},
        {-2147483648.0, 5, 1, 1},
        {1e30, 5, 20000000000000000, 5}, // held at 10^17
        {250, 0, 500, 1},                // at least one step
    };
    for (const Case& c : cases) {
        const CAxisSteps axis = ScaleAxis(c.maxValue, c.maxSteps);
        EXPECT_EQ(axis.step, c.step) << c.maxValue;
        EXPECT_EQ(axis.count, c.count) << c.maxValue;
        if (c.maxValue > 0 && c.maxValue < 1e17) {
            EXPECT_GE(static_cast<double>(axis.Top()), c.maxValue);
        }
    }
}

TEST(ChartScale, EveryTopOverTheThirtyTwoBitRangeIsTheLeastRoundOne)
{
    // Walk powers of two and their neighbours up to the full range: the top covers the value, and the next
    // smaller round step would need more steps than allowed.
    for (std::int64_t v = 1; v <= 2147483648LL; v *= 2) {
        for (std::int64_t value : {v - 1, v, v + 1}) {
            if (value <= 0)
                continue;
            const CAxisSteps axis = ScaleAxis(static_cast<double>(value), 5);
            ASSERT_GE(axis.Top(), value);
            ASSERT_LE(axis.count, 5);
            ASSERT_LT(axis.Top() - axis.step, value) << value; // no idle step above the value
            if (axis.step > 1) {
                // The round step below this one (5 below 10, 2 below 5, 1 below 2) needs too many steps.
                const std::int64_t smaller =
                    std::to_string(axis.step)[0] == '5' ? axis.step * 2 / 5 : axis.step / 2;
                ASSERT_GT((value + smaller - 1) / smaller, 5) << value;
            }
        }
    }
}

TEST(ChartScale, TextsUseTheProgramsNumberTexts)
{
    EXPECT_EQ(WholeNumberText(0), "0");
    EXPECT_EQ(WholeNumberText(-12), "-12");
    EXPECT_EQ(WholeNumberText(2147483647), "2147483647");
    EXPECT_EQ(WholeNumberText(2500000000LL), "2500000000");
    EXPECT_EQ(WholeNumberText(-4294967296LL), "-4294967296");
    EXPECT_EQ(WholeNumberText(100000000000000007LL), "100000000000000007");
    EXPECT_EQ(WholeNumberText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(AmountText(40000.0), "40000");
    EXPECT_EQ(AmountText(2147483648.0), "2147483648");
    EXPECT_EQ(AmountText(12.5), "13");
    EXPECT_EQ(AmountText(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(PercentText(34), "34%");
    EXPECT_EQ(PercentText(0), "0%");
}

} // namespace
