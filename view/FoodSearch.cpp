#include "view/FoodSearch.h"

#include "core/Food.h"

namespace {

// Two-byte UTF-8 capitals and their small letters: lead byte, trail byte of the capital, then of the small.
struct SLowerPair
{
    unsigned char lead, trail, lowLead, lowTrail;
};
constexpr SLowerPair LATIN_EXTENDED_PAIRS[] = {
    {0xC5, 0xA0, 0xC5, 0xA1}, // S with caron
    {0xC5, 0x92, 0xC5, 0x93}, // OE ligature
    {0xC5, 0xBD, 0xC5, 0xBE}, // Z with caron
    {0xC5, 0xB8, 0xC3, 0xBF}, // Y with diaeresis
};

// SearchLower of out, in place.
void LowerInPlace(std::string& out)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
            continue;
        }
        if (c < 0xC0 || i + 1 >= out.size()) {
            continue;
        }
        const auto t = static_cast<unsigned char>(out[i + 1]);
        if ((t & 0xC0) != 0x80) {
            continue; // not a trail byte: leave broken sequences alone
        }
        if (c == 0xC3 && t >= 0x80 && t <= 0x9E &&
            t != 0x97) { // U+00C0..U+00DE without the multiplication sign
            out[i + 1] = static_cast<char>(t + 0x20);
        } else {
            for (const SLowerPair& p : LATIN_EXTENDED_PAIRS) {
                if (c == p.lead && t == p.trail) {
                    out[i] = static_cast<char>(p.lowLead);
                    out[i + 1] = static_cast<char>(p.lowTrail);
                    break;
                }
            }
        }
        ++i;
    }
}

// SearchCandidate of foodText into out, reusing out's storage.
void CandidateInto(std::string& out, std::string_view foodText)
{
    out.assign(foodText);
    const std::size_t semicolon = out.find(';');
    if (semicolon != std::string::npos) {
        out.replace(0, semicolon + 1, semicolon + 1, ' ');
    }
    LowerInPlace(out);
}

} // namespace

std::string SearchLower(std::string_view text)
{
    std::string out(text);
    LowerInPlace(out);
    return out;
}

std::string SearchCandidate(std::string_view foodText)
{
    std::string out;
    CandidateInto(out, foodText);
    return out;
}

bool SearchMatches(std::string_view loweredPattern, std::string_view candidate)
{
    return candidate.find(loweredPattern) != std::string_view::npos;
}

std::string PersonalFoodText(int k, std::string_view name)
{
    std::string text = std::to_string(FIRST_USER_FOOD + k);
    text += ';';
    text += name;
    return text;
}

std::uint16_t ParseFoodNumber(std::string_view foodText)
{
    std::size_t i = 0;
    while (i < foodText.size() && (foodText[i] == ' ' || foodText[i] == '\t')) {
        ++i;
    }
    bool bNegative = false;
    if (i < foodText.size() && (foodText[i] == '-' || foodText[i] == '+')) {
        bNegative = foodText[i] == '-';
        ++i;
    }
    // Only the low 16 bits count, so the number can be accumulated modulo 2^16 without overflow.
    std::uint32_t value = 0;
    for (; i < foodText.size() && foodText[i] >= '0' && foodText[i] <= '9'; ++i) {
        value = (value * 10 + static_cast<std::uint32_t>(foodText[i] - '0')) & 0xFFFFu;
    }
    if (bNegative) {
        value = (0x10000u - value) & 0xFFFFu;
    }
    return static_cast<std::uint16_t>(value);
}

SFoodSearchResult RunFoodSearch(std::string_view pattern,
                                const std::function<std::string(std::uint16_t)>& builtinText,
                                const std::function<std::optional<std::string>()>& nextPersonalName,
                                const std::function<bool(const std::string&)>& add)
{
    SFoodSearchResult result;
    const std::string lowered = SearchLower(pattern);
    std::string candidate; // one buffer for every candidate: no allocation per food once it is large enough
    for (std::uint16_t n = 0; n < BUILTIN_FOOD_COUNT; ++n) {
        const std::string text = builtinText(n);
        CandidateInto(candidate, text);
        if (!SearchMatches(lowered, candidate)) {
            continue;
        }
        if (!add(text)) {
            result.bListFull = true;
            return result;
        }
        ++result.nHits;
    }
    if (!nextPersonalName) {
        return result;
    }
    for (int k = 0;; ++k) {
        const std::optional<std::string> name = nextPersonalName();
        if (!name) {
            break;
        }
        candidate.assign(*name);
        LowerInPlace(candidate);
        if (!SearchMatches(lowered, candidate)) {
            continue;
        }
        if (!add(PersonalFoodText(k, *name))) {
            result.bListFull = true;
            return result;
        }
        ++result.nHits;
    }
    return result;
}
