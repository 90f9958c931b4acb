#include "core/NumberText.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// A double written with 17 significant decimal digits: the magnitude is 0.d0d1...d16 × 10^(exponent + 1),
// so digit i stands for 10^(exponent - i). Rounding is done on these decimal digits, half up, so that a
// value whose 17-digit form ends in 5 rounds up even if the binary value lies a hair below.
struct CDecimal17
{
    bool bNegative = false;
    std::array<int, 17> digits{};
    int exponent = 0;
};

CDecimal17 ToDecimal17(double x)
{
    CDecimal17 d;
    char text[40];
    std::snprintf(text, sizeof text, "%.16e", x);
    const char* p = text;
    if (*p == '-') {
        d.bNegative = true;
        ++p;
    }
    int i = 0;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && i < 17)
            d.digits[i++] = *p - '0';
    }
    if (*p == 'e')
        d.exponent = std::atoi(p + 1);
    return d;
}

// round(|x| × 10^place), half up on the 17 digits, saturating at 10^18.
std::uint64_t RoundScaled(const CDecimal17& d, int place)
{
    constexpr std::uint64_t LIMIT = 1000000000000000000ULL;
    const int kept = d.exponent + place + 1; // digits 0..kept-1 form the integer part
    if (kept > 18)
        return LIMIT;
    std::uint64_t value = 0;
    for (int i = 0; i < kept; ++i)
        value = value * 10 + static_cast<std::uint64_t>(i < 17 ? d.digits[i] : 0);
    const int next = (kept >= 0 && kept < 17) ? d.digits[kept] : 0;
    if (next >= 5)
        ++value;
    return value;
}

} // namespace

std::string IntToText(std::int16_t n)
{
    return std::to_string(n);
}

std::string LongToText(std::int32_t n)
{
    return std::to_string(n);
}

std::string FloatToText(float x)
{
    if (!std::isfinite(x) || x == 0.0f)
        return "0";
    // The servings most entries have, whole ones and quarters, are exact in a float and within four digits
    // their own text, so they skip the decimal conversion below.
    if (std::fabs(x) < 10000.0f && x == std::trunc(x))
        return LongToText(static_cast<std::int32_t>(x));
    if (const float quarters = x * 4.0f; std::fabs(x) < 100.0f && quarters == std::trunc(quarters)) {
        static constexpr const char* QUARTERS[] = {"", ".25", ".5", ".75"};
        const int n = std::abs(static_cast<int>(quarters));
        return (x < 0.0f ? "-" : "") + std::to_string(n / 4) + QUARTERS[n % 4];
    }
    const CDecimal17 d = ToDecimal17(static_cast<double>(x));
    int place = 3 - d.exponent;
    std::uint64_t digits = RoundScaled(d, place);
    if (digits >= 10000) {
        // 9999.5 and the like carried into a fifth digit.
        digits /= 10;
        --place;
    }
    std::string text = std::to_string(digits);
    if (place <= 0) {
        text.append(static_cast<std::size_t>(-place), '0');
    } else {
        if (text.size() <= static_cast<std::size_t>(place))
            text.insert(0, static_cast<std::size_t>(place) + 1 - text.size(), '0');
        text.insert(text.size() - static_cast<std::size_t>(place), ".");
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return d.bNegative ? "-" + text : text;
}

std::string DoubleToText(double x)
{
    if (std::isnan(x))
        return "0.0";
    if (std::isinf(x))
        return LongToText(x > 0 ? std::numeric_limits<std::int32_t>::max()
                                : std::numeric_limits<std::int32_t>::min());
    const std::uint64_t tenths = x == 0.0 ? 0 : RoundScaled(ToDecimal17(x), 1);
    if (x != 0.0 && tenths == 0)
        return ".0";
    if (tenths < 100) {
        const char units = static_cast<char>('0' + tenths / 10);
        const char tenth = static_cast<char>('0' + tenths % 10);
        return std::string{units, '.', tenth};
    }
    const double whole = std::trunc(x);
    if (whole >= 2147483647.0)
        return LongToText(std::numeric_limits<std::int32_t>::max());
    if (whole <= -2147483648.0)
        return LongToText(std::numeric_limits<std::int32_t>::min());
    return LongToText(static_cast<std::int32_t>(whole));
}

std::string InchesToFeetText(std::uint16_t inches)
{
    const unsigned feet = inches / 12u;
    const unsigned rest = inches - 12u * feet;
    return IntToText(static_cast<std::int16_t>(feet)) + "'" + IntToText(static_cast<std::int16_t>(rest)) +
           "\"";
}
