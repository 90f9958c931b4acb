#include "view/FoodSearch.h"

#include "core/Food.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// SearchLower of the n bytes at chars, in place. The bytes are read through a local pointer and count,
// which lets the compiler keep them in registers: this runs over every food name.
void LowerInPlace(char* const chars, const std::size_t n)
{
    constexpr std::uint64_t ONES = 0x0101010101010101u;
    constexpr std::uint64_t HIGH_BITS = 0x80 * ONES;
    for (std::size_t i = 0; i < n; ++i) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes at once, the same way: as signed bytes they are not negative, so the capitals
        // are those above '@' and below '['.
        while (i + 16 <= n) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
            if (_mm_movemask_epi8(bytes) != 0) {
                break;
            }
            const __m128i capitals = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)),
                                                   _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(chars + i),
                             _mm_or_si128(bytes, _mm_and_si128(capitals, _mm_set1_epi8(0x20))));
            i += 16;
        }
#endif
        // Eight ASCII bytes at once: none of them is part of a two-byte letter, and each capital gains 0x20.
        // Bytes below 0x80 plus at most 0x3F cannot carry into their neighbours.
        std::uint64_t word = 0;
        while (i + sizeof word <= n &&
               (std::memcpy(&word, chars + i, sizeof word), (word & HIGH_BITS) == 0)) {
            const std::uint64_t atLeastA = word + (0x80 - 'A') * ONES;
            const std::uint64_t beyondZ = word + (0x80 - 'Z' - 1) * ONES;
            word |= ((atLeastA ^ beyondZ) & HIGH_BITS) >> 2;
            std::memcpy(chars + i, &word, sizeof word);
            i += sizeof word;
        }
        if (i >= n) {
            break;
        }
        const auto c = static_cast<unsigned char>(chars[i]);
        if (c >= 'A' && c <= 'Z') {
            chars[i] = static_cast<char>(c - 'A' + 'a');
            continue;
        }
        if (c < 0xC0 || i + 1 >= n) {
            continue;
        }
        const auto t = static_cast<unsigned char>(chars[i + 1]);
        if ((t & 0xC0) != 0x80) {
            continue; // not a trail byte: leave broken sequences alone
        }
        if (c == 0xC3 && t >= 0x80 && t <= 0x9E &&
            t != 0x97) { // U+00C0..U+00DE without the multiplication sign
            chars[i + 1] = static_cast<char>(t + 0x20);
        } else {
            for (const SLowerPair& p : LATIN_EXTENDED_PAIRS) {
                if (c == p.lead && t == p.trail) {
                    chars[i] = static_cast<char>(p.lowLead);
                    chars[i + 1] = static_cast<char>(p.lowTrail);
                    break;
                }
            }
        }
        ++i;
    }
}

void LowerInPlace(std::string& out)
{
    LowerInPlace(out.data(), out.size());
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

// The first place in the n bytes at text where pattern (not empty) starts, as memmem finds it; null when
// there is none. Sixteen places are tried at once on the pattern's first and last byte, and only where both
// agree are the bytes between compared: a food name rarely holds both at the right distance.
const char* FindPattern(const char* const text, const std::size_t n, const std::string_view pattern)
{
    const std::size_t k = pattern.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    if (k >= 2) {
        const __m128i first = _mm_set1_epi8(pattern.front());
        const __m128i last = _mm_set1_epi8(pattern.back());
        // The 16 places from i on, with the bytes k - 1 further on: both loads lie within the text.
        for (; i + (k - 1) + 16 <= n; i += 16) {
            const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + k - 1));
            auto places = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(atFirst, first), _mm_cmpeq_epi8(atLast, last))));
            while (places != 0) {
                const auto place = static_cast<std::size_t>(__builtin_ctz(places));
                if (std::memcmp(text + i + place + 1, pattern.data() + 1, k - 2) == 0) {
                    return text + i + place;
                }
                places &= places - 1;
            }
        }
    }
#endif
    // The places left (all of them without SSE2 or for a single byte).
    return static_cast<const char*>(::memmem(text + i, n - i, pattern.data(), k));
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

CFoodSearchIndex CFoodSearchIndex::Builtin(std::span<const char* const> builtinTexts)
{
    // The names are compiled-in texts: each is measured, then copied once into its place.
    CFoodSearchIndex index;
    index.m_starts.reserve(builtinTexts.size());
    index.m_lengths.reserve(builtinTexts.size());
    std::size_t nChars = 0;
    for (const char* text : builtinTexts) {
        const std::size_t length = std::strlen(text);
        index.m_starts.push_back(nChars);
        index.m_lengths.push_back(length);
        nChars += length + 1;
    }
    index.m_texts.resize(nChars);
    char* const texts = index.m_texts.data();
    for (std::size_t i = 0; i < builtinTexts.size(); ++i) {
        std::memcpy(texts + index.m_starts[i], builtinTexts[i], index.m_lengths[i]);
        texts[index.m_starts[i] + index.m_lengths[i]] = '\n';
    }
    index.MakeCandidates();
    return index;
}

CFoodSearchIndex CFoodSearchIndex::Personal(const std::vector<std::string>& names)
{
    return Personal(
        [&](const NameVisitor& add) {
            for (const std::string& name : names) {
                add(name);
            }
        },
        names.size());
}

CFoodSearchIndex CFoodSearchIndex::Personal(const std::function<void(const NameVisitor&)>& forEachName,
                                            std::size_t nNamesHint)
{
    CFoodSearchIndex index;
    index.m_bPersonal = true;
    // Room for names of the usual length; more is made as needed.
    index.m_texts.reserve(nNamesHint * 48);
    index.m_starts.reserve(nNamesHint);
    index.m_lengths.reserve(nNamesHint);
    forEachName([&](std::string_view name) { index.Add(name); });
    index.MakeCandidates();
    return index;
}

std::string CFoodSearchIndex::GetText(std::size_t i) const
{
    const std::string_view text = std::string_view(m_texts).substr(m_starts[i], m_lengths[i]);
    return m_bPersonal ? PersonalFoodText(static_cast<int>(i), text) : std::string(text);
}

void CFoodSearchIndex::Add(std::string_view text)
{
    m_starts.push_back(m_texts.size());
    m_lengths.push_back(text.size());
    m_texts += text;
    // Texts are single lines, so a pattern without a line end never runs from one candidate into the next;
    // the kept lengths decide all the same.
    m_texts += '\n';
}

void CFoodSearchIndex::MakeCandidates()
{
    m_candidates = m_texts;
    if (!m_bPersonal) {
        // Up to and with the first ";", as SearchCandidate does; a text without one keeps all its characters.
        // The number is a few digits, so a plain loop finds the ";" soonest.
        for (std::size_t i = 0; i < m_starts.size(); ++i) {
            char* const text = m_candidates.data() + m_starts[i];
            const std::size_t length = m_lengths[i];
            std::size_t semicolon = 0;
            while (semicolon < length && text[semicolon] != ';') {
                ++semicolon;
            }
            if (semicolon < length) {
                std::fill(text, text + semicolon + 1, ' ');
            }
        }
    }
    // A line end is no part of any two-byte letter, so lowering the candidates laid end to end lowers each
    // of them as SearchLower alone would.
    LowerInPlace(m_candidates.data(), m_candidates.size());
}

bool CFoodSearchIndex::ForEachMatch(std::string_view loweredPattern,
                                    const std::function<bool(std::size_t)>& hit) const
{
    const std::size_t nCount = m_starts.size();
    if (loweredPattern.empty()) {
        for (std::size_t i = 0; i < nCount; ++i) {
            if (!hit(i)) {
                return false;
            }
        }
        return true;
    }
    const char* const all = m_candidates.data();
    const std::size_t size = m_candidates.size();
    std::size_t i = 0;    // the candidate that position from lies in
    std::size_t from = 0; // where the rest of the search starts
    while (i < nCount) {
        const char* const found = FindPattern(all + from, size - from, loweredPattern);
        if (found == nullptr) {
            break;
        }
        const auto at = static_cast<std::size_t>(found - all);
        i = static_cast<std::size_t>(
                std::upper_bound(m_starts.begin() + static_cast<std::ptrdiff_t>(i), m_starts.end(), at) -
                m_starts.begin()) -
            1;
        if (at + loweredPattern.size() > m_starts[i] + m_lengths[i]) {
            from = at + 1; // runs past the end of its candidate: no hit there, look on
            continue;
        }
        if (!hit(i)) {
            return false;
        }
        if (++i < nCount) {
            from = m_starts[i];
        }
    }
    return true;
}

SFoodSearchResult RunFoodSearch(std::string_view pattern, const CFoodSearchIndex& builtins,
                                const CFoodSearchIndex* personal,
                                const std::function<bool(const std::string&)>& add)
{
    SFoodSearchResult result;
    const std::string lowered = SearchLower(pattern);
    const auto addHits = [&](const CFoodSearchIndex& index) {
        return index.ForEachMatch(lowered, [&](std::size_t i) {
            if (!add(index.GetText(i))) {
                result.bListFull = true;
                return false;
            }
            ++result.nHits;
            return true;
        });
    };
    if (addHits(builtins) && personal != nullptr) {
        addHits(*personal);
    }
    return result;
}

SFoodSearchResult RunFoodSearch(std::string_view pattern,
                                const std::function<std::string(std::uint16_t)>& builtinText,
                                const std::function<std::optional<std::string>()>& nextPersonalName,
                                const std::function<bool(const std::string&)>& add)
{
    std::vector<std::string> names;
    if (nextPersonalName) {
        for (std::optional<std::string> name = nextPersonalName(); name; name = nextPersonalName()) {
            names.push_back(std::move(*name));
        }
    }
    const CFoodSearchIndex personal = CFoodSearchIndex::Personal(names);
    std::vector<std::string> builtinTexts;
    std::vector<const char*> builtinChars;
    builtinTexts.reserve(BUILTIN_FOOD_COUNT);
    for (std::uint16_t n = 0; n < BUILTIN_FOOD_COUNT; ++n) {
        builtinTexts.push_back(builtinText(n));
        builtinChars.push_back(builtinTexts.back().c_str());
    }
    return RunFoodSearch(pattern, CFoodSearchIndex::Builtin(builtinChars),
                         nextPersonalName ? &personal : nullptr, add);
}
