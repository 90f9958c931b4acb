#include "view/ViewFormulas.h"

#include "core/Nutrients.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

float ReadServings(std::string_view text)
{
    // Four characters at most; a character beyond ASCII ends the number anyway, so bytes serve as well.
    const std::string_view head = text.substr(0, 4);
    const char* p = head.data();
    const char* const end = p + head.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) {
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
