#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Food texts and the name search of the diet view, kept free of any window code.
// A food text is "n;name (portion)": the food number in decimal, ";", the name.

// Lower-cases text as the food search compares it: ASCII A-Z and the accented capitals of the Western
// character set (Latin-1 letters, and the capitals of S, Z and OE with caron or ligature, Y with diaeresis)
// in their UTF-8 form. Every other byte, including broken UTF-8, is kept as it is.
std::string SearchLower(std::string_view text);

// The searchable form of a built-in food text: every character before the first ";" and the ";" itself
// become blanks, so digits of the number never match; the rest is lower-cased. A text without ";" is
// only lower-cased.
std::string SearchCandidate(std::string_view foodText);

// Whether the lower-cased pattern occurs anywhere in the candidate; an empty pattern occurs everywhere.
bool SearchMatches(std::string_view loweredPattern, std::string_view candidate);

// The list text of personal food entry k (k = 0 for the file's first line): "1961+k;name".
std::string PersonalFoodText(int k, std::string_view name);

// The food number at the start of a food text: leading blanks and tabs skipped, an optional sign,
// decimal digits up to the first other character; the low 16 bits of that number, 0 without digits.
std::uint16_t ParseFoodNumber(std::string_view foodText);

struct SFoodSearchResult
{
    int nHits = 0;          // texts handed to the list
    bool bListFull = false; // the list refused a text and the search ended there
};

// The candidates of one run of foods (built-in foods in number order, or personal entries in file order),
// each kept with its list text, lowered once and laid end to end, so that a search is one pass of a
// substring search over all of them rather than a lowering and a search per food.
class CFoodSearchIndex
{
public:
    // The built-in foods 0..960: SearchCandidate of each text builtinTexts[n], which is also its list text.
    // The texts are copied; none may be null.
    static CFoodSearchIndex Builtin(std::span<const char* const> builtinTexts);
    // Personal entries k = 0, 1, ... of names: SearchLower of each name; the list text is PersonalFoodText.
    static CFoodSearchIndex Personal(const std::vector<std::string>& names);
    // The same for names handed over by forEachName, which calls its argument with each name in file order
    // (the text need last only for that call); about nNamesHint of them.
    using NameVisitor = std::function<void(std::string_view)>;
    static CFoodSearchIndex Personal(const std::function<void(const NameVisitor&)>& forEachName,
                                     std::size_t nNamesHint);

    std::size_t GetCount() const { return m_starts.size(); }
    // The list text of entry i.
    std::string GetText(std::size_t i) const;
    // Calls hit(i) for every entry i whose candidate holds the lower-cased pattern (SearchMatches), in
    // order; when hit returns false it stops at once and returns false.
    bool ForEachMatch(std::string_view loweredPattern, const std::function<bool(std::size_t)>& hit) const;

private:
    // Appends the next entry's text, as the list shows it.
    void Add(std::string_view text);
    // Keeps the texts as appended, then makes the candidates from them: for built-in foods the number and
    // its ";" become blanks; every candidate is lowered.
    void MakeCandidates();

    bool m_bPersonal = false;
    // The texts end to end, each followed by a line end: built-in foods' list texts, personal names. A
    // candidate has its text's length and place, so both are found by the same start and length.
    std::string m_texts;
    std::string m_candidates;           // every candidate, each followed by a line end
    std::vector<std::size_t> m_starts;  // where candidate i starts in m_candidates
    std::vector<std::size_t> m_lengths; // its length, without the line end
};

// Searches the built-in foods, then, when personal is given, the personal entries: each hit's unchanged
// text goes to add, which returns false when the list refuses it; the search then ends at once.
SFoodSearchResult RunFoodSearch(std::string_view pattern, const CFoodSearchIndex& builtins,
                                const CFoodSearchIndex* personal,
                                const std::function<bool(const std::string&)>& add);

// Searches the built-in foods 0..960 in number order (texts from builtinText), then, when nextPersonalName
// is given, the personal entries in file order: it returns the name of the next line, or std::nullopt at
// the end of the file; k counts every line read, matched or not. Each hit's unchanged text goes to add,
// which returns false when the list refuses it; the search then ends at once.
SFoodSearchResult RunFoodSearch(std::string_view pattern,
                                const std::function<std::string(std::uint16_t)>& builtinText,
                                const std::function<std::optional<std::string>()>& nextPersonalName,
                                const std::function<bool(const std::string&)>& add);
