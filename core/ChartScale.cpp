/*
 * Turns raw chart values into what a chart shows: whole percentages, a round axis step with its
 * count, and number labels. The functions keep no state between calls. Every text ends up in
 * LongToText, which is given 32-bit numbers only, so larger ones are split first.
 */
#include "core/ChartScale.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Values are compared in exact integers: each is scaled by one power of two so that the largest sits near
// 2^40, then rounded. Sums of many such values and their hundredfold still fit in 64 bits.
constexpr int SHARE_BITS = 40;

} // namespace

std::vector<int> SharesOfSum(std::span<const double> values)
{
    std::vector<int> shares(values.size(), 0);
    double largest = 0;
    for (double v : values) {
        if (std::isfinite(v) && v > largest)
            largest = v;
    }
    if (largest <= 0)
        return shares;

    // The largest value lands between 2^39 and 2^40: for 3.0 ilogb gives 1, the exponent is 38 and
    // the result is three quarters of 2^40.
    const int exponent = SHARE_BITS - 1 - std::ilogb(largest);
    std::vector<std::int64_t> scaled(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (std::isfinite(v) && v > 0)
            scaled[i] = std::llround(std::ldexp(v, exponent));
    }
    const std::int64_t sum = std::accumulate(scaled.begin(), scaled.end(), std::int64_t{0});
    if (sum <= 0)
        return shares;

    std::vector<std::int64_t> remainder(values.size(), 0);
    int given = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::int64_t hundredfold = scaled[i] * 100;
        shares[i] = static_cast<int>(hundredfold / sum);
        remainder[i] = hundredfold % sum;
        given += shares[i];
    }
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
    // Each remainder is below sum, so fewer points are missing than there are nonzero remainders:
    // one pass is enough and a zero value gains nothing. Values 1, 1, 1 get 33 each, then the
    // first becomes 34.
    for (std::size_t k = 0; given < 100 && k < order.size(); ++k) {
        ++shares[order[k]];
        ++given;
    }
    return shares;
}

CAxisSteps ScaleAxis(double maxValue, int maxSteps)
{
    constexpr std::int64_t LIMIT = 100'000'000'000'000'000; // 10^17
    const int steps = std::max(maxSteps, 1);
    if (!(maxValue > 0))
        return {};
    const std::int64_t top =
        maxValue >= static_cast<double>(LIMIT) ? LIMIT : static_cast<std::int64_t>(std::ceil(maxValue));
    // Steps are tried in rising order, so the first that fits is the smallest: for 37 and at most
    // 5 steps, 1, 2 and 5 need 37, 19 and 8, while 10 needs 4. The limit on top ends the loop at
    // 10^17 at the latest.
    for (std::int64_t power = 1;; power *= 10) {
        for (std::int64_t multiple : {1, 2, 5}) {
            const std::int64_t step = multiple * power;
            const std::int64_t count = (top + step - 1) / step;
            if (count <= steps)
                return {step, static_cast<int>(count)};
        }
    }
}

std::string WholeNumberText(std::int64_t n)
{
    constexpr std::int64_t CHUNK = 1'000'000'000;
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
        return LongToText(static_cast<std::int32_t>(n));
    // Beyond 32 bits: the leading digits, then each lower group of nine digits padded with zeros.
    const std::int64_t low = n % CHUNK;
    std::string lowText = LongToText(static_cast<std::int32_t>(low < 0 ? -low : low));
    lowText.insert(0, 9 - lowText.size(), '0');
    // Past 32 bits high is never 0, so it carries the sign: -5000000012 gives -5, then 000000012.
    const std::int64_t high = n / CHUNK;
    return WholeNumberText(high) + lowText;
}

std::string AmountText(double value)
{
    if (std::isnan(value))
        return WholeNumberText(0);
    // Just below 2^63, so llround stays in range. NaN would pass through clamp, hence the test
    // above.
    constexpr double BOUND = 9.0e18;
    return WholeNumberText(std::llround(std::clamp(value, -BOUND, BOUND)));
}

std::string PercentText(int percent)
{
    return LongToText(percent) + "%";
}
