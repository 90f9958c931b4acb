#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// Searches the built-in foods 0..960 in number order (texts from builtinText), then, when nextPersonalName
// is given, the personal entries in file order: it returns the name of the next line, or std::nullopt at
// the end of the file; k counts every line read, matched or not. Each hit's unchanged text goes to add,
// which returns false when the list refuses it; the search then ends at once.
SFoodSearchResult RunFoodSearch(std::string_view pattern,
                                const std::function<std::string(std::uint16_t)>& builtinText,
                                const std::function<std::optional<std::string>()>& nextPersonalName,
                                const std::function<bool(const std::string&)>& add);
