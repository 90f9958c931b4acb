#include "view/ViewFormulas.h"

#include "core/NumberText.h"
#include "core/Nutrients.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

// The servings stored for a value read: not above 0 gives 1, up to 0.1 gives 0.1, 100 or more gives 100.
float ClampServings(double value)
{
    float fServings = static_cast<float>(value);
    if (!(fServings > 0.0f)) {
        fServings = 1.0f;
    } else if (!(fServings > 0.1)) {
        fServings = 0.1f;
    } else if (fServings >= 100.0f) {
        fServings = 100.0f;
    }
    return fServings;
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The digits at the start of text, taken off it.
std::string_view TakeDigits(std::string_view& text)
{
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) {
        ++n;
    }
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// Whether text is exactly one decimal number: a sign, digits with a point and fraction (either part may be
// missing, not both), an exponent.
bool IsDecimalNumber(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    std::size_t nDigits = TakeDigits(text).size();
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        nDigits += TakeDigits(text).size();
    }
    if (nDigits == 0) {
        return false;
    }
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            text.remove_prefix(1);
        }
        if (TakeDigits(text).empty()) {
            return false;
        }
    }
    return text.empty();
}

// The value of "n/d" or "w n/d" (whole numbers, d not 0), if text is one.
std::optional<double> FractionValue(std::string_view text)
{
    double whole = 0.0;
    std::string_view first = TakeDigits(text);
    if (first.empty()) {
        return std::nullopt;
    }
    if (!text.empty() && IsBlank(text.front())) {
        text = Trimmed(text);
        std::from_chars(first.data(), first.data() + first.size(), whole);
        first = TakeDigits(text);
        if (first.empty()) {
            return std::nullopt;
        }
    }
    if (text.empty() || text.front() != '/') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const std::string_view denominator = TakeDigits(text);
    if (denominator.empty() || !text.empty()) {
        return std::nullopt;
    }
    double n = 0.0;
    double d = 0.0;
    std::from_chars(first.data(), first.data() + first.size(), n);
    std::from_chars(denominator.data(), denominator.data() + denominator.size(), d);
    if (d == 0.0) {
        return std::nullopt;
    }
    return whole + n / d;
}

} // namespace

float ReadServings(std::string_view text)
{
    // Four characters at most; a character beyond ASCII ends the number anyway, so bytes serve as well.
    const std::string_view head = text.substr(0, 4);
    const char* p = head.data();
    const char* const end = p + head.size();
    while (p < end && IsBlank(*p)) {
        ++p;
    }
    // std::from_chars reads the number whatever the locale, but takes no plus sign, and it also reads "inf"
    // and "nan", which are letters here: a number starts with a digit or a point after its sign.
    bool bNegative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        bNegative = *p == '-';
        ++p;
    }
    double value = 0.0;
    if (p < end && ((*p >= '0' && *p <= '9') || *p == '.')) {
        if (std::from_chars(p, end, value, std::chars_format::general).ec != std::errc()) {
            value = 0.0;
        }
    }
    if (bNegative) {
        value = -value;
    }
    return ClampServings(value);
}

SServingsReading ReadTypedServings(std::string_view text)
{
    const std::string_view trimmed = Trimmed(text);
    if (const std::optional<double> fraction = FractionValue(trimmed)) {
        return {ClampServings(*fraction), true};
    }
    // A decimal comma, as most of the world writes it, reads as the point.
    std::string withPoint(text);
    if (trimmed.find('.') == std::string_view::npos && trimmed.find(',') == trimmed.rfind(',')) {
        if (const std::size_t comma = withPoint.find(','); comma != std::string::npos) {
            withPoint[comma] = '.';
        }
    }
    return {ReadServings(withPoint), IsDecimalNumber(Trimmed(withPoint))};
}

std::string MealEntryText(const std::string& strFoodText, float fServings)
{
    if (fServings == 1.0f) {
        return strFoodText;
    }
    // Built in one buffer: a long meal makes thousands of these.
    static constexpr std::string_view TIMES = "  \xC3\x97 "; // "×"
    const std::string number = FloatToText(fServings);
    std::string text;
    text.reserve(strFoodText.size() + TIMES.size() + number.size());
    text.append(strFoodText).append(TIMES).append(number);
    return text;
}

RdaBand RdaBandOf(int row, std::int16_t pct)
{
    switch (row) {
    case nutFat:
        if (pct < 40) {
            return RdaBand::Low;
        }
        if (pct < 90) {
            return RdaBand::Good;
        }
        return pct < 110 ? RdaBand::High : RdaBand::Excess;
    case nutCarbohydrate:
        return pct < 100 ? RdaBand::Low : RdaBand::Good;
    default:
        if (pct <= 90) {
            return RdaBand::Low;
        }
        if (pct <= 120) {
            return RdaBand::Good;
        }
        return pct <= 200 ? RdaBand::High : RdaBand::Excess;
    }
}

int RdaFloodPercent(std::int16_t pct)
{
    return std::min<int>(pct, 200) / 2;
}
